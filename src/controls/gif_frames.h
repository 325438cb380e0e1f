// The frames of one GIF file, cut and decoded once at load time, so that
// the animation itself never reads a file.
#pragma once

#include "controls/gif_picture.h"

#include <string>
#include <string_view>
#include <vector>

namespace vv::controls {

struct GifFrame {
    GifPicture picture;   // may be empty: a chunk in the middle that did not decode
    int left = 0;         // where the picture goes on the display
    int top = 0;
    int delayMs = 10;     // 1 to 65535
    int disposal = 0;     // 0 to 7
};

struct GifFrameSet {
    int width = 0;   // logical screen size; 0 x 0 when there is no frame
    int height = 0;
    std::vector<GifFrame> frames;
};

// `Picture` reports the frame count as a 16-bit number; a file claiming more
// frames is cut there rather than overflowing it.
inline constexpr std::size_t kGifMaxFrames = 32767;
// All pictures of one load together stay below this many pixels (256 MiB);
// the frames after the one that would pass it are not loaded.
inline constexpr std::size_t kGifMaxTotalPixels = std::size_t{64} << 20;

// Cuts `file` into frames and decodes each one. No frames for a file that is
// empty, not a GIF, or whose logical screen exceeds kGifMaxSide on a side.
// The leading chunk and the last chunk are dropped when they decode to
// nothing; other chunks that decode to nothing stay as empty frames.
GifFrameSet DecodeGifFrames(std::string_view file);

// Reads the whole file at `path` and decodes it; no frames when it cannot be
// read.
GifFrameSet LoadGifFrames(const std::string& path);

}  // namespace vv::controls
