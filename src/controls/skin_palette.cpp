/*
 * Resolves colour settings into the full set of colours a button is drawn with. buildPalette()
 * picks face and text colours by scheme, then either derives the bevel shades from the face with
 * shade() or takes them from fixed values and the system table. toRgb() lets a configured colour
 * refer to that table by index. The table is constant, so results do not follow the user's desktop
 * theme.
 */
#include "controls/skin_palette.h"

#include <algorithm>
#include <array>

namespace vv::controls {

namespace {

// Classic desktop scheme, indices 0-30 of the system colour table.
constexpr std::array<Rgb, 31> kClassic = {
    rgb(212, 208, 200),  // 0 scroll bar
    rgb(58, 110, 165),   // 1 desktop
    rgb(10, 36, 106),    // 2 active caption
    rgb(128, 128, 128),  // 3 inactive caption
    rgb(212, 208, 200),  // 4 menu
    rgb(255, 255, 255),  // 5 window
    rgb(0, 0, 0),        // 6 window frame
    rgb(0, 0, 0),        // 7 menu text
    rgb(0, 0, 0),        // 8 window text
    rgb(255, 255, 255),  // 9 caption text
    rgb(212, 208, 200),  // 10 active border
    rgb(212, 208, 200),  // 11 inactive border
    rgb(128, 128, 128),  // 12 application workspace
    rgb(10, 36, 106),    // 13 selection highlight
    rgb(255, 255, 255),  // 14 selection text
    rgb(212, 208, 200),  // 15 button face
    rgb(128, 128, 128),  // 16 button shadow
    rgb(128, 128, 128),  // 17 grey text
    rgb(0, 0, 0),        // 18 button text
    rgb(212, 208, 200),  // 19 inactive caption text
    rgb(255, 255, 255),  // 20 button highlight
    rgb(64, 64, 64),     // 21 3-D dark shadow
    rgb(212, 208, 200),  // 22 3-D light
    rgb(0, 0, 0),        // 23 tooltip text
    rgb(255, 255, 225),  // 24 tooltip background
    rgb(181, 181, 181),  // 25 unused
    rgb(0, 0, 128),      // 26 hot-tracked item
    rgb(166, 202, 240),  // 27 active caption gradient
    rgb(192, 192, 192),  // 28 inactive caption gradient
    rgb(10, 36, 106),    // 29 menu highlight
    rgb(212, 208, 200),  // 30 menu bar
};

// Checks only the end that d can push past: a channel starts within 0..255, so adding can exceed
// only the top and subtracting only the bottom.
int clampChannel(int v, int d) {
    if (d > 0) return std::min(v, 255);
    if (d < 0) return std::max(v, 0);
    return v;
}

}  // namespace

Rgb systemColor(int index) {
    if (index < 0 || index >= static_cast<int>(kClassic.size())) return 0;
    return kClassic[static_cast<std::size_t>(index)];
}

Rgb toRgb(OleColor color) {
    // The high bit marks a system colour whose index is in the low 16 bits: 0x8000000F gives entry
    // 15, the button face. An index beyond the table yields black.
    if (color & 0x80000000u) return systemColor(static_cast<int>(color & 0xFFFFu));
    return color & 0x00FFFFFFu;
}

Rgb shade(Rgb c, int d, bool proportional, bool soft) {
    if (soft) d /= 2;  // integer division truncates toward zero
    int r = redOf(c) + d;
    int g = greenOf(c) + d;
    int b = blueOf(c);
    // In proportional mode blue moves by a share of its own value: with d 48, blue 200 gains 50
    // but blue 20 only 5.
    b += proportional ? (b * d / 192) : d;
    return rgb(clampChannel(r, d), clampChannel(g, d), clampChannel(b, d));
}

Rgb lighten(Rgb c, int f) {
    // Maps 0 to f and keeps 255, scaling the rest between. With f 176, the highlight (10, 36, 106)
    // becomes (179, 187, 208).
    auto ch = [f](int x) { return std::min(255, f + (255 - f) * x / 255); };
    return rgb(ch(redOf(c)), ch(greenOf(c)), ch(blueOf(c)));
}

SkinPalette buildPalette(const PaletteInput& in) {
    SkinPalette p;
    p.soft = in.softBevel;
    auto sh = [&](Rgb c, int d) { return shade(c, d, false, in.softBevel); };
    switch (in.colorScheme) {
    case 2:
        // The face must be set first, because the shades below are computed from it.
        p.face = toRgb(in.backColor);
        p.faceOver = toRgb(in.backOver);
        p.text = toRgb(in.foreColor);
        p.textOver = toRgb(in.foreOver);
        p.shadow = sh(p.face, -64);
        p.light = sh(p.face, 31);
        p.highlight = sh(p.face, 47);
        p.darkShadow = sh(p.face, -192);
        p.selection = sh(p.face, -128);
        p.selectionFill = p.face;
        break;
    case 3:
        p.face = p.faceOver = rgb(192, 192, 192);
        p.text = p.textOver = rgb(0, 0, 0);
        p.shadow = rgb(128, 128, 128);
        p.light = rgb(223, 223, 223);
        p.highlight = rgb(255, 255, 255);
        p.darkShadow = rgb(0, 0, 0);
        p.selection = rgb(0, 0, 128);
        p.selectionFill = rgb(173, 173, 209);
        break;
    case 4:
        // The parent's colours are taken as plain RGB: the mask drops the high byte and no system
        // index is looked up.
        p.face = p.faceOver = in.parentBack & 0xFFFFFFu;
        p.text = p.textOver = in.parentText & 0xFFFFFFu;
        p.shadow = sh(p.face, -64);
        p.light = sh(p.face, 31);
        p.highlight = sh(p.face, 47);
        p.darkShadow = sh(p.face, -192);
        p.selection = systemColor(kSysHighlight);
        p.selectionFill = lighten(p.selection, 176);
        break;
    // Scheme 1 and any unlisted number end up here.
    default:
        p.face = p.faceOver = systemColor(kSysButtonFace);
        p.text = p.textOver = systemColor(kSysButtonText);
        p.shadow = systemColor(kSysButtonShadow);
        p.light = systemColor(kSys3DLight);
        p.highlight = systemColor(kSysButtonHighlight);
        p.darkShadow = systemColor(kSys3DDarkShadow);
        p.selection = systemColor(kSysHighlight);
        p.selectionFill = lighten(p.selection, 176);
        break;
    }
    p.mask = toRgb(in.maskColor);
    // Needs the face chosen above, so it follows the switch. Without soft bevels, the default face
    // (212, 208, 200) becomes (255, 255, 250) for look 3 and (255, 255, 248) for the others.
    p.gradientFace = shade(p.face, 48, in.buttonType == 3, in.softBevel);
    return p;
}

}  // namespace vv::controls
