// The frames of one GIF file, cut and decoded once at load time, so that
// the animation itself never reads a file.
#pragma once

#include "controls/gif_picture.h"

#include <chrono>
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
// What one load may cost. Every frame is decoded into a picture of its own
// size, so a few hundred bytes of headers can ask for gigabytes and minutes:
// the frame areas of a load together (the frames that decoded to nothing
// included, their cost is paid all the same) stay within kGifMaxFrameArea
// pixels (32 MiB of pictures), and no frame starts decoding once
// kGifMaxLoadTime has passed. The frames up to that point are kept. A
// logical screen larger than the frame budget gives no frames.
inline constexpr std::size_t kGifMaxFrameArea = std::size_t{8} << 20;
inline constexpr std::chrono::milliseconds kGifMaxLoadTime{1000};

struct GifLoadBudget {
    std::size_t frameArea = kGifMaxFrameArea;
    std::chrono::milliseconds time = kGifMaxLoadTime;
};

// Cuts `file` into frames and decodes each one, within the budget above. No
// frames for a file that is empty, not a GIF, or whose logical screen exceeds
// kGifMaxSide on a side or kGifMaxFrameArea in all.
// The leading chunk and the last chunk are dropped when they decode to
// nothing; other chunks that decode to nothing stay as empty frames.
GifFrameSet DecodeGifFrames(std::string_view file, const GifLoadBudget& budget = {});

// Reads the whole file at `path` and decodes it; no frames when it cannot be
// read.
GifFrameSet LoadGifFrames(const std::string& path);

}  // namespace vv::controls
