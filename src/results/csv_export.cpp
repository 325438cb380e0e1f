#include "results/csv_export.h"

#include "platform/regional_formats.h"

#include "platform/files.h"

#include <cstdio>
#include <ctime>

namespace vv::results {

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when the byte there does
// not start one (overlong forms, surrogates and values past U+10FFFF are not
// valid).
size_t utf8Length(std::string_view s, size_t i) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    size_t n = 0;
    char32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF) n = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, cp = c & 0x07;
    else return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    if ((n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    return n;
}

// A spreadsheet takes a cell that begins with one of these for a formula and
// runs it; anyone can name a file in /tmp "=cmd|' /C calc'!A0".
bool startsFormula(std::string_view s) {
    return !s.empty() && (s[0] == '=' || s[0] == '+' || s[0] == '-' || s[0] == '@' || s[0] == '\t' || s[0] == '\r');
}

// Whether a field gets a leading apostrophe: a formula start, or apostrophes
// before one (so that a name that really begins with "'=" keeps its own
// apostrophe when read back, and the mark stays unambiguous).
bool needsFormulaGuard(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == '\'') ++i;
    return startsFormula(s.substr(i));
}

}  // namespace

std::string csvField(std::string_view bytes) {
    static const char hex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size());
    bool quote = false;
    if (needsFormulaGuard(bytes)) text += '\'';
    for (size_t i = 0; i < bytes.size();) {
        const size_t n = utf8Length(bytes, i);
        if (n == 0) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            text += "\\x";
            text += hex[c >> 4];
            text += hex[c & 15];
            ++i;
            continue;
        }
        const char c = bytes[i];
        if (c == '\\') text += "\\\\";
        else if (c == '"') text += "\"\"";
        else text.append(bytes.substr(i, n));
        if (c == ',' || c == '"' || c == '\r' || c == '\n') quote = true;
        i += n;
    }
    return quote ? "\"" + text + "\"" : text;
}

std::string csvUnescape(std::string_view field) {
    if (!field.empty() && field[0] == '\'' && needsFormulaGuard(field.substr(1))) field.remove_prefix(1);
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 1 < field.size()) {
            if (field[i + 1] == '\\') {
                out += '\\';
                ++i;
                continue;
            }
            if (field[i + 1] == 'x' && i + 3 < field.size()) {
                unsigned value = 0;
                if (std::sscanf(std::string(field.substr(i + 2, 2)).c_str(), "%2X", &value) == 1) {
                    out += char(value);
                    i += 3;
                    continue;
                }
            }
        }
        out += field[i];
    }
    return out;
}

std::string isoLocalTime(std::optional<std::int64_t> seconds) {
    if (!seconds) return {};
    std::tm local {};
    long offset = 0;
    if (!platform::toLocalTime(*seconds, local, &offset)) return {};
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    const long minutes = (offset < 0 ? -offset : offset) / 60;
    char zone[48];
    std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return std::string(text) + zone;
}

std::string csvHeader() { return "Name,Folder,Size,Last change,Listed because\r\n"; }

std::string csvLine(const scan::FoundFile& file, std::optional<std::int64_t> lastChange, std::string_view reason) {
    return csvField(file.name) + ',' + csvField(file.folder) + ',' + std::to_string(file.size) + ',' +
           isoLocalTime(lastChange) + ',' + csvField(reason) + "\r\n";
}

std::optional<std::int64_t> lastChangeOf(const scan::FoundFile& file) {
    const auto info = platform::statPath(platform::joinPath(file.folder, file.name));
    if (!info || !info->lastWrite.valid) return std::nullopt;
    return info->lastWrite.seconds;
}

}  // namespace vv::results
