// A decoded frame picture: 32-bit pixels 0xAARRGGBB, row by row, with every
// pixel either fully transparent (0) or fully opaque (alpha FF).
#pragma once

#include <cstdint>
#include <vector>

namespace vv::controls {

struct GifPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline constexpr std::uint32_t kGifOpaque = 0xFF000000u;

// Largest logical screen and frame we accept; anything larger is a hostile
// or broken header, and honouring it would cost gigabytes.
inline constexpr int kGifMaxSide = 4096;

}  // namespace vv::controls
