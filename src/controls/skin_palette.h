// Colours of the skinnable button: 32-bit colour values (00BBGGRR, red in the
// low byte, or a system-colour reference), the shading arithmetic and the
// palette each colour scheme derives from the button's colour properties.
#pragma once

#include <cstdint>

namespace vv::controls {

// A colour as stored: 00BBGGRR, or 0x80000000 | index for a system colour.
using OleColor = std::uint32_t;
// A resolved colour, always 00BBGGRR.
using Rgb = std::uint32_t;

constexpr Rgb rgb(int r, int g, int b) {
    return static_cast<Rgb>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int redOf(Rgb c) { return static_cast<int>(c & 0xFF); }
constexpr int greenOf(Rgb c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blueOf(Rgb c) { return static_cast<int>((c >> 16) & 0xFF); }

// The system colours the stored layouts refer to.
enum SystemColor : int {
    kSysHighlight = 13,
    kSysButtonFace = 15,
    kSysButtonShadow = 16,
    kSysButtonText = 18,
    kSysButtonHighlight = 20,
    kSys3DDarkShadow = 21,
    kSys3DLight = 22,
};
constexpr OleColor systemColorRef(int index) { return 0x80000000u | static_cast<std::uint32_t>(index); }

// The fixed RGB of a system colour (the classic desktop scheme, so that the
// pixel layout is the same on every machine); unknown indices give black.
Rgb systemColor(int index);
// A stored colour turned into RGB: system references resolved, the unused
// high byte of a plain colour dropped.
Rgb toRgb(OleColor color);

// Adds d to red and green, and to blue either d or, when proportional,
// blue * d / 192; with `soft` d is halved first. Channels saturate at 0/255.
Rgb shade(Rgb c, int d, bool proportional = false, bool soft = false);
// Moves each channel toward white: f + (255 - f) * x / 255.
Rgb lighten(Rgb c, int f);

struct SkinPalette {
    Rgb face = 0, faceOver = 0, text = 0, textOver = 0;
    Rgb shadow = 0, light = 0, highlight = 0, darkShadow = 0;
    Rgb selection = 0, selectionFill = 0, mask = 0, gradientFace = 0;
    bool soft = false;  // SoftBevel: every shading step of the painting is halved

    // The painting's own shading steps honour SoftBevel too.
    Rgb shade(Rgb c, int d, bool proportional = false) const {
        return vv::controls::shade(c, d, proportional, soft);
    }
};

struct PaletteInput {
    int colorScheme = 1;
    OleColor backColor = systemColorRef(kSysButtonFace);
    OleColor backOver = systemColorRef(kSysButtonFace);
    OleColor foreColor = systemColorRef(kSysButtonText);
    OleColor foreOver = systemColorRef(kSysButtonText);
    OleColor maskColor = 0xC0C0C0;
    int buttonType = 2;
    bool softBevel = false;
    Rgb parentBack = 0;  // scheme 4: the parent window's background
    Rgb parentText = 0;  // scheme 4: the parent window's text colour
};

SkinPalette buildPalette(const PaletteInput& in);

}  // namespace vv::controls
