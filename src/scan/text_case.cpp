/*
 * Breaks byte-string names into characters, changes their case and writes them back as bytes. Pure
 * ASCII text is mapped byte by byte; other text goes through decodeChar, a table lookup and
 * encodeChar for each character. Bytes that are not valid UTF-8 pass through as marked code points
 * that no case mapping touches, so a broken name keeps those bytes.
 */
#include "scan/text_case.h"

#include "scan/case_table.h"

#include <algorithm>
#include <iterator>

namespace vv::scan {

// i must be below s.size(), since s[i] is read unchecked. Every path consumes at least one byte,
// so a loop over i ends.
char32_t decodeChar(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    }
    // A sequence cut off by the end of the text gives up its lead byte alone; the bytes after it
    // are decoded on their own by the next calls.
    if (len == 0 || i + len > s.size()) {
        ++i;
        return kInvalidByteBase + b0;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kInvalidByteBase + b0;
        }
        // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kInvalidByteBase + b0;
    }
    i += len;
    return cp;
}

void encodeChar(char32_t c, std::string& out) {
    // Must come before the length tests, or a marked byte would be written as a four-byte
    // sequence.
    if (c >= kInvalidByteBase) {
        out += char(c - kInvalidByteBase);
    } else if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

namespace {
// The table holds Qt's casing, so both platforms (and the window) agree on
// every character; the core itself builds without Qt.
template <std::size_t N>
char32_t mapped(const CaseMapping (&table)[N], char32_t c) {
    // The binary search needs the table sorted by `from`; a character it does not list maps to
    // itself.
    const auto it = std::lower_bound(std::begin(table), std::end(table), c,
                                     [](const CaseMapping& m, char32_t v) { return m.from < v; });
    return it != std::end(table) && it->from == c ? it->to : c;
}
}  // namespace

char32_t upperChar(char32_t c) {
    if (c < 0x80) return char32_t(asciiUpper(char(c)));
    if (c >= kInvalidByteBase) return c;
    return mapped(kUpperCase, c);
}

char32_t lowerChar(char32_t c) {
    if (c < 0x80) return char32_t(asciiLower(char(c)));
    if (c >= kInvalidByteBase) return c;
    return mapped(kLowerCase, c);
}

namespace {
template <typename Map, typename AsciiMap>
std::string mapText(std::string_view s, Map map, AsciiMap asciiMap) {
    std::string out;
    out.reserve(s.size());
    if (isAscii(s)) {
        for (char c : s) out += asciiMap(c);
        return out;
    }
    for (std::size_t i = 0; i < s.size();) encodeChar(map(decodeChar(s, i)), out);
    return out;
}
}  // namespace

std::string toUpperText(std::string_view s) { return mapText(s, upperChar, asciiUpper); }
std::string toLowerText(std::string_view s) { return mapText(s, lowerChar, asciiLower); }

}  // namespace vv::scan
