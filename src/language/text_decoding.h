// Turns the bytes of a language file into UTF-8 text. Translations made on
// Windows are 8-bit Windows-1252 files; newer ones are UTF-8. A file that is
// valid UTF-8 is taken as UTF-8, any other file as Windows-1252.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vv::language {

bool isValidUtf8(std::string_view bytes);

// Every byte becomes its Windows-1252 character in UTF-8. The five bytes
// that code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the
// control characters of the same value, as Windows itself maps them.
std::string windows1252ToUtf8(std::string_view bytes);

// The whole file as UTF-8: a leading UTF-8 byte-order mark is dropped (an
// editor's marker, not text of the first line).
std::string decodeLanguageBytes(std::string_view bytes);

// Byte offset of the code point `count` code points into valid UTF-8 `text`;
// text.size() when the text is shorter.
std::size_t offsetOfCodePoint(std::string_view text, std::size_t count);

}  // namespace vv::language
