// The stored settings of one skinnable button: the short keys a window layout
// keeps for each instance ("BTYPE", "TX", ...), read without regard to letter
// case with a fallback for every missing key, and written all of them, in
// their fixed order.
#pragma once

#include "controls/skin_palette.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vv::controls {

// The font as its stored text "Name,Size,Bold,Italic,Underline", e.g.
// "Tahoma,8.25,0,0,0"; trailing fields may be left off.
struct SkinFontSpec {
    std::string name;
    double size = 8.25;
    bool bold = false, italic = false, underline = false;
    bool operator==(const SkinFontSpec&) const = default;
};
std::string formatFont(const SkinFontSpec& font);
// False (and `out` untouched) when the text is not a font.
bool parseFont(const std::string& text, SkinFontSpec& out);

struct SkinButtonSettings {
    int buttonType = 2;
    std::string caption;  // UTF-8
    bool enabled = true;
    SkinFontSpec font;
    int colorScheme = 1;
    bool showFocusRect = true;
    OleColor backColor = systemColorRef(kSysButtonFace);
    OleColor backOver = systemColorRef(kSysButtonFace);
    OleColor foreColor = systemColorRef(kSysButtonText);
    OleColor foreOver = systemColorRef(kSysButtonText);
    OleColor maskColor = 0xC0C0C0;
    int mousePointer = 0;
    // Pictures as their stored text: empty for none, a "data:image/png;base64,"
    // URL, or the byte path of an image file.
    std::string mouseIcon, pictureNormal, pictureOver;
    bool useMaskColor = true;
    bool softBevel = false;
    int picturePosition = 0;
    bool useGreyscale = false;
    int specialEffect = 0;
    bool handPointer = false;
    bool checkBoxBehaviour = false;
    bool value = false;
    bool operator==(const SkinButtonSettings&) const = default;
};

// The keys in the order they are written and read.
const std::vector<std::string>& storedKeyOrder();

// Reads every key (any letter case) over `current`: a missing or unreadable
// key takes its fallback, except "FONT", which keeps current.font.
SkinButtonSettings readStoredSettings(const std::map<std::string, std::string>& keys,
                                      const SkinButtonSettings& current);
std::vector<std::pair<std::string, std::string>> writeStoredSettings(const SkinButtonSettings& s);

// "True"/"False" (any case), or a number (non-zero is true).
bool parseStoredBool(const std::string& text, bool& out);
// A 32-bit integer in decimal (signed or unsigned) or "&H" hex form.
bool parseStoredInt(const std::string& text, std::int64_t min, std::int64_t max, std::int64_t& out);

}  // namespace vv::controls
