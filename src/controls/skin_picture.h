// Pixel-by-pixel drawing of a button picture onto what is already painted:
// the mask colour is skipped, and a pixel is drawn in its own colour, in grey,
// blended with the background, or as a (dark) silhouette in one colour.
#pragma once

#include "controls/skin_palette.h"

#include <cstdint>

namespace vv::controls {

// A 32-bit pixel buffer laid out 0xAARRGGBB per pixel (the toolkit's RGB32),
// `stride` in pixels.
struct PixelView {
    std::uint32_t* data = nullptr;
    int width = 0, height = 0, stride = 0;
};
struct ConstPixelView {
    const std::uint32_t* data = nullptr;
    int width = 0, height = 0, stride = 0;
};

enum class PictureMode { Own, Silhouette, DarkSilhouette };

constexpr Rgb fromPixel(std::uint32_t px) {
    return rgb(static_cast<int>((px >> 16) & 0xFF), static_cast<int>((px >> 8) & 0xFF),
               static_cast<int>(px & 0xFF));
}
constexpr std::uint32_t toPixel(Rgb c) {
    return 0xFF000000u | (static_cast<std::uint32_t>(redOf(c)) << 16) |
           (static_cast<std::uint32_t>(greenOf(c)) << 8) | static_cast<std::uint32_t>(blueOf(c));
}

// round(0.59 g + round(0.3 r) + 0.11 b), ties to even as the original runtime rounds.
int greyLevel(int r, int g, int b);
// (2 * picture + background) / 3 per channel.
Rgb blendPixel(Rgb picture, Rgb background);
// The dark silhouette takes only pixels with r + g + b <= 384.
constexpr bool isDarkPixel(Rgb c) { return redOf(c) + greenOf(c) + blueOf(c) <= 384; }

struct PictureDraw {
    PictureMode mode = PictureMode::Own;
    bool greyscale = false;  // own colours only: grey, then blend if asked
    bool blend = false;
    Rgb color = 0;  // silhouette colour
    bool useMask = true;
    Rgb mask = 0xC0C0C0;
};

// Draws `src` with its top-left corner at (x, y) of `dst`, clipped to `dst`.
void drawPicture(PixelView dst, ConstPixelView src, int x, int y, const PictureDraw& how);

}  // namespace vv::controls
