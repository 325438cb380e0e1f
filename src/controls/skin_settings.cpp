/*
 * Button settings travel between a map of text values and a typed struct. Reading goes through
 * KeyReader, which looks a key up by its upper-case form and hands the text to parseStoredBool,
 * parseStoredInt or parseFont; these write their result only on success, so a failed parse leaves
 * the fallback in force. Writing produces an ordered list of pairs whose text the same parsers
 * accept.
 */
#include "controls/skin_settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace vv::controls {

namespace {

std::string upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // UTF-8 bytes can be where char is signed.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Returns at least one part, even for empty text, so parseFont may use parts[0] unchecked. Empty
// fields are kept: "a,,b" gives three parts.
std::vector<std::string> splitComma(const std::string& s) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = s.find(',', start);
        parts.push_back(s.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

const char* boolText(bool b) { return b ? "True" : "False"; }

std::string intText(std::int64_t v) { return std::to_string(v); }

// Colours are written as the signed 32-bit integers the layouts hold.
std::string colorText(OleColor c) { return intText(static_cast<std::int32_t>(c)); }

// Case-insensitive view of the stored keys, first spelling wins.
class KeyReader {
public:
    explicit KeyReader(const std::map<std::string, std::string>& keys) {
        // Map order decides between spellings: "BCOL" sorts before "bcol" in ASCII, and emplace
        // keeps the first. The stored pointers refer into the caller's map, which must outlive the
        // reader.
        for (const auto& [k, v] : keys) byUpper_.emplace(upper(k), &v);
    }
    // The key must be given in upper case, since only the stored side is converted.
    const std::string* find(const char* key) const {
        auto it = byUpper_.find(key);
        return it == byUpper_.end() ? nullptr : it->second;
    }
    bool boolean(const char* key, bool fallback) const {
        bool v = fallback;
        if (const std::string* t = find(key); !t || !parseStoredBool(*t, v)) return fallback;
        return v;
    }
    std::int64_t integer(const char* key, std::int64_t min, std::int64_t max, std::int64_t fallback) const {
        std::int64_t v = fallback;
        if (const std::string* t = find(key); !t || !parseStoredInt(*t, min, max, v)) return fallback;
        return v;
    }
    OleColor color(const char* key, OleColor fallback) const {
        // The range spans both signed and unsigned spellings: -2147483633 and 2147483663 both
        // become 0x8000000F, the button face reference.
        return static_cast<OleColor>(integer(key, INT32_MIN, UINT32_MAX, fallback));
    }
    std::string text(const char* key) const {
        const std::string* t = find(key);
        return t ? *t : std::string();
    }

private:
    std::map<std::string, const std::string*> byUpper_;
};

}  // namespace

std::string formatFont(const SkinFontSpec& font) {
    char size[32];
    std::snprintf(size, sizeof size, "%g", font.size);
    return font.name + "," + size + "," + (font.bold ? "1" : "0") + "," +
           (font.italic ? "1" : "0") + "," + (font.underline ? "1" : "0");
}

// Fields are collected in a local copy, so a bad later field cannot leave half a font in the
// output. "Tahoma" alone is valid and keeps size 8.25 with no styles.
bool parseFont(const std::string& text, SkinFontSpec& out) {
    std::vector<std::string> parts = splitComma(text);
    SkinFontSpec f;
    f.name = trim(parts[0]);
    if (f.name.empty() || parts.size() > 5) return false;
    if (parts.size() > 1) {
        std::string s = trim(parts[1]);
        char* end = nullptr;
        f.size = std::strtod(s.c_str(), &end);
        // Written as a negated range so that NaN, which fails every comparison, is refused too.
        if (s.empty() || *end != '\0' || !(f.size > 0 && f.size < 2048)) return false;
    }
    // The order matches fields three to five of the text; the five-part limit above keeps the
    // index within these three pointers.
    bool* flags[] = {&f.bold, &f.italic, &f.underline};
    for (std::size_t i = 2; i < parts.size(); ++i)
        if (!parseStoredBool(trim(parts[i]), *flags[i - 2])) return false;
    out = f;
    return true;
}

bool parseStoredBool(const std::string& text, bool& out) {
    std::string t = upper(trim(text));
    if (t == "TRUE") return out = true, true;
    if (t == "FALSE") return out = false, true;
    std::int64_t n = 0;
    // Numbers come through here, so "-1" reads as true and "0" as false.
    if (!parseStoredInt(t, INT32_MIN, INT32_MAX, n)) return false;
    out = n != 0;
    return true;
}

bool parseStoredInt(const std::string& text, std::int64_t min, std::int64_t max, std::int64_t& out) {
    std::string t = trim(text);
    std::int64_t v = 0;
    const char* first = t.data();
    const char* last = t.data() + t.size();
    int base = 10;
    if (t.size() > 2 && (t[0] == '&') && (t[1] == 'H' || t[1] == 'h')) {
        first += 2;
        // A closing '&' is optional: "&H8000000F&" leaves the digits 8000000F, or 2147483663.
        // "&H&" leaves no digits and is refused below.
        if (last[-1] == '&') --last;
        base = 16;
    }
    if (first == last) return false;
    auto [ptr, ec] = std::from_chars(first, last, v, base);
    // Requiring ptr to reach the end refuses trailing characters such as "12x"; overflow arrives
    // as an error code.
    if (ec != std::errc() || ptr != last || v < min || v > max) return false;
    out = v;
    return true;
}

const std::vector<std::string>& storedKeyOrder() {
    static const std::vector<std::string> order = {
        "BTYPE", "TX",   "ENAB",  "FONT",  "COLTYPE", "FOCUSR", "BCOL", "BCOLO",
        "FCOL",  "FCOLO", "MCOL", "MPTR",  "MICON",   "PICN",   "PICH", "UMCOL",
        "SOFT",  "PICPOS", "NGREY", "FX",  "HAND",    "CHECK",  "VALUE"};
    return order;
}

SkinButtonSettings readStoredSettings(const std::map<std::string, std::string>& keys,
                                      const SkinButtonSettings& current) {
    KeyReader r(keys);
    SkinButtonSettings s;
    // A number out of range is replaced, not clamped: a stored 20 gives type 2, not 14.
    s.buttonType = static_cast<int>(r.integer("BTYPE", 1, 14, 2));
    s.caption = r.text("TX");
    s.enabled = r.boolean("ENAB", true);
    s.font = current.font;
    // The result can be ignored because a failed parse leaves the current font in place.
    if (const std::string* f = r.find("FONT")) parseFont(*f, s.font);
    s.colorScheme = static_cast<int>(r.integer("COLTYPE", INT32_MIN, INT32_MAX, 1));
    s.showFocusRect = r.boolean("FOCUSR", true);
    s.backColor = r.color("BCOL", systemColorRef(kSysButtonFace));
    // The hover colour falls back to the colour just read, so the normal colour has to be read
    // first; the text colours below follow the same rule.
    s.backOver = r.color("BCOLO", s.backColor);
    s.foreColor = r.color("FCOL", systemColorRef(kSysButtonText));
    s.foreOver = r.color("FCOLO", s.foreColor);
    // 12632256 is 0xC0C0C0, the struct's own default mask.
    s.maskColor = r.color("MCOL", 12632256);
    s.mousePointer = static_cast<int>(r.integer("MPTR", INT16_MIN, INT16_MAX, 0));
    s.mouseIcon = r.text("MICON");
    s.pictureNormal = r.text("PICN");
    s.pictureOver = r.text("PICH");
    s.useMaskColor = r.boolean("UMCOL", true);
    s.softBevel = r.boolean("SOFT", false);
    s.picturePosition = static_cast<int>(r.integer("PICPOS", 0, 4, 0));
    s.useGreyscale = r.boolean("NGREY", false);
    s.specialEffect = static_cast<int>(r.integer("FX", 0, 3, 0));
    s.handPointer = r.boolean("HAND", false);
    s.checkBoxBehaviour = r.boolean("CHECK", false);
    s.value = r.boolean("VALUE", false);
    return s;
}

std::vector<std::pair<std::string, std::string>> writeStoredSettings(const SkinButtonSettings& s) {
    // The sequence has to stay in step with storedKeyOrder. MPTR is narrowed to 16 bits so that
    // the written number lies in the range the reader accepts.
    return {
        {"BTYPE", intText(s.buttonType)},
        {"TX", s.caption},
        {"ENAB", boolText(s.enabled)},
        {"FONT", formatFont(s.font)},
        {"COLTYPE", intText(s.colorScheme)},
        {"FOCUSR", boolText(s.showFocusRect)},
        {"BCOL", colorText(s.backColor)},
        {"BCOLO", colorText(s.backOver)},
        {"FCOL", colorText(s.foreColor)},
        {"FCOLO", colorText(s.foreOver)},
        {"MCOL", colorText(s.maskColor)},
        {"MPTR", intText(static_cast<std::int16_t>(s.mousePointer))},
        {"MICON", s.mouseIcon},
        {"PICN", s.pictureNormal},
        {"PICH", s.pictureOver},
        {"UMCOL", boolText(s.useMaskColor)},
        {"SOFT", boolText(s.softBevel)},
        {"PICPOS", intText(s.picturePosition)},
        {"NGREY", boolText(s.useGreyscale)},
        {"FX", intText(s.specialEffect)},
        {"HAND", boolText(s.handPointer)},
        {"CHECK", boolText(s.checkBoxBehaviour)},
        {"VALUE", boolText(s.value)},
    };
}

}  // namespace vv::controls
