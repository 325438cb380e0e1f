#include "language/language_file.h"

#include "language/text_decoding.h"
#include "platform/files.h"

#include <cstdint>
#include <utility>

namespace vv::language {

namespace {

constexpr std::size_t kNumberWidth = 3;
constexpr std::size_t kTextStart = 4;  // characters before the text

// The file's bytes; `complete` is false when a read failed part-way.
struct FileBytes {
    bool opened = false;
    bool complete = false;
    std::string bytes;
};

// Anything but a regular file counts as no file: a folder cannot be read as
// one, and opening a pipe would wait for a writer. A file past the limit is
// not read at all: it is no translation, and reading it whole (and its
// decoded copy) could take more memory than there is, at every start when
// it is the default.
FileBytes readRegularFile(const std::string& path) {
    platform::LimitedRead read = platform::readFileUpTo(path, kMaxLanguageFileBytes);
    FileBytes result;
    result.opened = read.opened;
    result.complete = read.complete;
    result.bytes = std::move(read.bytes);
    return result;
}

// A failed read may stop in the middle of a line; only whole lines count.
void dropUnfinishedLine(std::string& bytes) {
    auto lastEnd = bytes.find_last_of("\r\n");
    bytes.resize(lastEnd == std::string::npos ? 0 : lastEnd + 1);
}

}  // namespace

LineKind classifyLine(std::string_view line) {
    if (!line.empty() && line.front() == ';') return LineKind::Comment;
    if (line.find_first_not_of(' ') == std::string_view::npos) return LineKind::Blank;
    return LineKind::Entry;
}

long long parseEntryNumber(std::string_view line) {
    std::string_view field = line.substr(0, offsetOfCodePoint(line, kNumberWidth));
    long long value = 0;
    bool negative = false;
    bool signSeen = false;
    bool digitSeen = false;
    for (char c : field) {
        if (c == ' ' || c == '\t') continue;
        if (!signSeen && !digitSeen && (c == '-' || c == '+')) {
            signSeen = true;
            negative = c == '-';
            continue;
        }
        if (c < '0' || c > '9') break;
        digitSeen = true;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

std::string entryText(std::string_view line) {
    std::string text(line.substr(offsetOfCodePoint(line, kTextStart)));
    for (char& c : text)
        if (c == '_') c = '\r';
    return text;
}

ReadOutcome readLanguageText(std::string_view text, LanguageTable& table) {
    ReadOutcome outcome;
    outcome.opened = true;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        if (end == std::string_view::npos) pos = text.size();
        else pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);

        if (classifyLine(line) != LineKind::Entry) continue;
        long long number = parseEntryNumber(line);
        if (!LanguageTable::inRange(number)) {
            outcome.badLine = true;
            continue;
        }
        table.set(int(number), entryText(line));
    }
    return outcome;
}

ReadOutcome readLanguageFile(const std::string& path, LanguageTable& table) {
    FileBytes file = readRegularFile(path);
    if (!file.opened) return {};
    if (!file.complete) dropUnfinishedLine(file.bytes);
    ReadOutcome outcome = readLanguageText(decodeLanguageBytes(file.bytes), table);
    outcome.readError = !file.complete;
    return outcome;
}

}  // namespace vv::language
