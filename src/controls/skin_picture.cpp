/*
 * Pictures are composed onto a buffer that has to be painted already, because blending reads the
 * destination pixel it is about to replace. drawPicture clips once, then takes each source pixel
 * through mask test, mode and optional grey and blend steps. The two helpers work on Rgb values,
 * so pixels are converted on the way in and out.
 */
#include "controls/skin_picture.h"

#include <algorithm>
#include <cmath>

namespace vv::controls {

int greyLevel(int r, int g, int b) {
    // nearbyint rounds ties to even in the default rounding mode.
    double inner = std::nearbyint(0.3 * r);
    int grey = static_cast<int>(std::nearbyint(0.59 * g + inner + 0.11 * b));
    return std::clamp(grey, 0, 255);
}

Rgb blendPixel(Rgb picture, Rgb background) {
    auto ch = [](int p, int b) { return (2 * p + b) / 3; };
    return rgb(ch(redOf(picture), redOf(background)), ch(greenOf(picture), greenOf(background)),
               ch(blueOf(picture), blueOf(background)));
}

void drawPicture(PixelView dst, ConstPixelView src, int x, int y, const PictureDraw& how) {
    // The bounds are in source coordinates: with x = -3, x0 is 3 and source column 3 lands on
    // destination column 0. A picture wholly outside gives an empty range.
    int y0 = std::max(0, -y), y1 = std::min(src.height, dst.height - y);
    int x0 = std::max(0, -x), x1 = std::min(src.width, dst.width - x);
    for (int sy = y0; sy < y1; ++sy) {
        const std::uint32_t* in = src.data + static_cast<std::ptrdiff_t>(sy) * src.stride;
        std::uint32_t* out = dst.data + static_cast<std::ptrdiff_t>(sy + y) * dst.stride + x;
        for (int sx = x0; sx < x1; ++sx) {
            Rgb c = fromPixel(in[sx]);
            // The mask is compared with the picture's own colour, before grey or blending can
            // change it.
            if (how.useMask && c == how.mask) continue;
            switch (how.mode) {
            case PictureMode::Own:
                if (how.greyscale) {
                    int g = greyLevel(redOf(c), greenOf(c), blueOf(c));
                    c = rgb(g, g, g);
                }
                if (how.blend) c = blendPixel(c, fromPixel(out[sx]));
                break;
            case PictureMode::Silhouette: c = how.color; break;
            case PictureMode::DarkSilhouette:
                if (!isDarkPixel(c)) continue;
                c = how.color;
                break;
            }
            out[sx] = toPixel(c);
        }
    }
}

}  // namespace vv::controls
