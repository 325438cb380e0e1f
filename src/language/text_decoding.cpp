/*
 * Chooses one encoding for a whole file: decodeLanguageBytes copies the bytes when the strict
 * check in isValidUtf8 passes, and otherwise has windows1252ToUtf8 re-encode them one by one. A
 * single bad sequence anywhere therefore sends the entire file down the Windows-1252 path.
 * offsetOfCodePoint stands apart and relies on its text being valid already.
 */
#include "language/text_decoding.h"

#include <cstdint>

namespace vv::language {

namespace {

// Code points of the bytes 0x80-0x9F in Windows-1252.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Writes at most three bytes, enough for the callers here, whose values stay below 0x10000. 0x20AC
// becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        int length;
        char32_t cp;
        // 0xC0 and 0xC1 could only begin overlong forms, so starting at 0xC2 spares length 2 a
        // check below.
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            cp = b & 0x07;
        } else {
            return false;
        }
        // Rejects a sequence cut off by the end of the input, and keeps p[i] inside the buffer.
        if (end - p < length) return false;
        for (int i = 1; i < length; ++i) {
            if (!isContinuation(p[i])) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += length;
    }
    return true;
}

std::string windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x80) out += c;
        else if (b < 0xA0) appendUtf8(out, kHighControls[b - 0x80]);
        else appendUtf8(out, b);  // 0xA0-0xFF are Latin-1
    }
    return out;
}

std::string decodeLanguageBytes(std::string_view bytes) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (isValidUtf8(bytes)) {
        // The mark is itself valid UTF-8, so a file that starts with it but fails the check later
        // keeps those three bytes as Windows-1252 characters.
        if (bytes.substr(0, kBom.size()) == kBom) bytes.remove_prefix(kBom.size());
        return std::string(bytes);
    }
    return windows1252ToUtf8(bytes);
}

std::size_t offsetOfCodePoint(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    while (count > 0 && i < text.size()) {
        // Passes the lead byte, then its continuation bytes, so the offset lands between
        // characters: in C3 A9 61 a count of 1 gives 2.
        ++i;
        while (i < text.size() && isContinuation(static_cast<unsigned char>(text[i]))) ++i;
        --count;
    }
    return i;
}

}  // namespace vv::language
