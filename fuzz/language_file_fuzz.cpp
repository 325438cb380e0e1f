// libFuzzer target: a language file's bytes through the loader's decoding
// and line reading into a table, as LoadLanguage reads a file.
#include "language/language_file.h"
#include "language/language_table.h"
#include "language/text_decoding.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vv::language;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = decodeLanguageBytes(bytes);
    // Whatever the file held, the text that reaches the captions is UTF-8.
    if (!isValidUtf8(text)) std::abort();

    LanguageTable table;
    const ReadOutcome outcome = readLanguageText(text, table);
    if (!outcome.opened) std::abort();
    for (int n = 0; n < kEntryCount; ++n) {
        const std::string& entry = table.text(n);
        if (entry.empty()) continue;  // most of the thousand; nothing to hold against them
        // An entry is one line: no line end survives but the "_" turned
        // into CR, and no "_" is left.
        if (entry.find('\n') != std::string::npos || entry.find('_') != std::string::npos) std::abort();
        if (!isValidUtf8(entry)) std::abort();
    }
    // A second read of the same text changes nothing: later lines win
    // the same way every time.
    LanguageTable again = table;
    readLanguageText(text, again);
    for (int n = 0; n < kEntryCount; ++n)
        if (again.text(n) != table.text(n)) std::abort();
    return 0;
}
