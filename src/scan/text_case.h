// Characters and letter case of byte-string names. A character is one valid
// UTF-8 sequence; a byte that does not begin one is a character of its own.
// Such bytes decode to code points above the Unicode range
// (kInvalidByteBase + byte) so they never equal a real character and encode
// back to the very same byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vv::scan {

inline constexpr char32_t kInvalidByteBase = 0x110000;

// Decodes the character at s[i] and advances i past it.
char32_t decodeChar(std::string_view s, std::size_t& i);
// Appends the bytes of one decoded character.
void encodeChar(char32_t c, std::string& out);

// Unicode simple upper- and lower-casing; invalid-byte characters unchanged.
char32_t upperChar(char32_t c);
char32_t lowerChar(char32_t c);

inline bool isAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

inline char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
inline char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

// The whole text upper- or lower-cased, byte-exact where nothing changes.
std::string toUpperText(std::string_view s);
std::string toLowerText(std::string_view s);

}  // namespace vv::scan
