// Draws the animation shown while a scan runs and writes it as a GIF:
// a row of dots with a bright head sweeping across and a fading tail, on a
// transparent background, sized for the scanning panel.
//
//   make-loading-gif <output.gif> [SCALE]
//
// SCALE 2 draws the same picture at twice the size, for screens with two
// device pixels to the logical one (data/loading@2x.gif): the dots are drawn
// anew at that size, not enlarged, so their edges stay round.
#include "controls/gif_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

namespace {

using vv::controls::GifWriterFrame;
using vv::controls::GifWriterImage;

constexpr int kWidth = 128;
constexpr int kHeight = 32;
constexpr int kDots = 8;
constexpr int kShades = 6;  // palette 1..6, from faint to the bright head

// Index 0 is the transparent background; 1 to kShades go from a pale to a
// strong blue; 7 is the dots' dark rim, which keeps them readable on any
// panel colour.
std::vector<std::uint32_t> palette() {
    return {0xFFFFFF, 0xD6E4F5, 0xB0CBEE, 0x86AEE4, 0x5B90D9, 0x3474CF, 0x0F56BC, 0x1B3A66};
}

// Shade of dot `dot` when the head is on `head`: the head is brightest,
// the three dots behind it fade, the rest rest at the faintest shade.
int shadeOf(int dot, int head) {
    static constexpr int kTail[] = {kShades, 4, 3, 2};
    const int behind = (head - dot + kDots) % kDots;
    return behind < 4 ? kTail[behind] : 1;
}

GifWriterFrame drawFrame(int head, int scale) {
    const int width = kWidth * scale, height = kHeight * scale;
    GifWriterFrame frame;
    frame.width = width;
    frame.height = height;
    frame.indices.assign(static_cast<std::size_t>(width) * height, 0);
    frame.transparentIndex = 0;
    frame.disposal = 2;  // each frame redraws every dot on a clean background
    frame.delayCs = 9;
    const double spacing = static_cast<double>(width) / kDots;
    for (int dot = 0; dot < kDots; ++dot) {
        const double cx = spacing * (dot + 0.5), cy = height / 2.0;
        const double radius = (dot == head ? 6.5 : 5.0) * scale;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                if (d > radius) continue;
                frame.indices[static_cast<std::size_t>(y) * width + x] = d > radius - 1.2 * scale ? 7 : shadeOf(dot, head);
            }
    }
    return frame;
}

}  // namespace

int main(int argc, char** argv) {
    const int scale = argc == 3 ? std::atoi(argv[2]) : 1;
    if (argc < 2 || argc > 3 || scale < 1 || scale > 4) {
        std::cerr << "usage: make-loading-gif <output.gif> [SCALE 1-4]\n";
        return 2;
    }
    GifWriterImage image;
    image.width = kWidth * scale;
    image.height = kHeight * scale;
    image.globalPalette = palette();
    image.loop = true;
    for (int head = 0; head < kDots; ++head) image.frames.push_back(drawFrame(head, scale));

    std::ofstream out(argv[1], std::ios::binary);
    const std::string bytes = vv::controls::WriteGif(image);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::cerr << "make-loading-gif: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
