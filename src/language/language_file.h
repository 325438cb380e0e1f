// Reading a language file into the language table.
//
// A file is read line by line (a line ends at CR LF, a lone CR or a lone
// LF). A line whose very first character is ";" is a comment; an empty line
// or one of nothing but spaces is blank; every other line is an entry line:
// characters 1-3 give the entry number, character 4 is a separator that is
// never looked at, and the rest is the entry's text, taken unchanged except
// that each "_" becomes one carriage return. Characters are code points of
// the decoded text (see text_decoding.h).
#pragma once

#include "language/language_table.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vv::language {

enum class LineKind { Comment, Blank, Entry };

LineKind classifyLine(std::string_view line);

// The number in an entry line's three-character field, read as a decimal
// number: blanks and tabs anywhere are skipped, one leading "-" or "+" sets
// the sign, reading stops at the first character that cannot continue the
// number, and a field without digits reads as 0.
long long parseEntryNumber(std::string_view line);

// The entry text of a line: from its fifth character on (empty for a line of
// four characters or fewer), each "_" turned into '\r'.
std::string entryText(std::string_view line);

// The largest language file that is read. A full translation is a few tens
// of KiB; anything past this is not a language file, and its load fails as
// one that cannot be read, with the table untouched.
inline constexpr std::uint64_t kMaxLanguageFileBytes = std::uint64_t{4} << 20;

struct ReadOutcome {
    bool badLine = false;    // a line numbered outside 0-999 was left out
    bool readError = false;  // the file could not be read to its end, or is over kMaxLanguageFileBytes
    bool opened = false;     // false: no regular file under the path, or it could not be opened
};

// Stores every entry line of decoded `text` in `table`, later lines over
// earlier ones. Entries the text does not define keep their texts.
ReadOutcome readLanguageText(std::string_view text, LanguageTable& table);

// Reads the file at `path` into `table`. Only a regular file (or a link to
// one) is read; anything else, a folder or a pipe, counts as no file and
// leaves the table untouched, so a load never waits on a file. On a read
// error the lines read completely before it are stored; a file over
// kMaxLanguageFileBytes is a read error that stores nothing.
ReadOutcome readLanguageFile(const std::string& path, LanguageTable& table);

}  // namespace vv::language
