#include "controls/gif_frames.h"

#include "controls/gif_frame_decoder.h"
#include "controls/gif_splitter.h"
#include "platform/files.h"

#include <limits>

namespace vv::controls {

namespace {

std::size_t areaOf(int width, int height) {
    return width > 0 && height > 0 ? std::size_t(width) * std::size_t(height) : 0;
}

// Decodes one chunk after taking its declared area from `areaLeft`; a frame
// that does not fit is not decoded and sets `overBudget`.
GifFrame decodeChunk(std::string_view header, std::string_view chunk, std::size_t& areaLeft, bool& overBudget) {
    GifFrame frame;
    const GifControl control = ReadGifControl(chunk);
    frame.delayMs = control.delayMs;
    frame.disposal = control.disposal;
    if (const auto descriptor = FindGifImageDescriptor(chunk)) {
        // A side past kGifMaxSide is refused by the decoder before it
        // allocates anything, so only frames it would decode cost budget.
        if (descriptor->width <= kGifMaxSide && descriptor->height <= kGifMaxSide) {
            const std::size_t area = areaOf(descriptor->width, descriptor->height);
            if (area > areaLeft) {
                overBudget = true;
                return frame;
            }
            areaLeft -= area;
        }
        // The picture has the frame's own size, so it goes where its image
        // descriptor puts it, frame 1 included; a picture of the whole screen
        // drawn at that position would apply the offset twice.
        frame.picture = DecodeGifFrame(header, chunk, *descriptor);
        frame.left = descriptor->left;
        frame.top = descriptor->top;
    }
    return frame;
}

}  // namespace

GifFrameSet DecodeGifFrames(std::string_view file, const GifLoadBudget& budget) {
    GifFrameSet set;
    const GifLayout layout = SplitGif(file);
    if (!layout.isGif || layout.width > kGifMaxSide || layout.height > kGifMaxSide ||
        areaOf(layout.width, layout.height) > budget.frameArea)
        return set;

    const std::string_view header = file.substr(0, layout.headerLength);
    const auto deadline = std::chrono::steady_clock::now() + budget.time;
    std::size_t areaLeft = budget.frameArea;
    for (const GifChunk& chunk : layout.chunks) {
        if (set.frames.size() >= kGifMaxFrames || std::chrono::steady_clock::now() >= deadline) break;
        bool overBudget = false;
        GifFrame frame = decodeChunk(header, file.substr(chunk.begin, chunk.end - chunk.begin), areaLeft, overBudget);
        if (overBudget) break;
        if (frame.picture.empty() && (chunk.leading || chunk.last)) continue;
        set.frames.push_back(std::move(frame));
    }
    if (!set.frames.empty()) {
        set.width = layout.width;
        set.height = layout.height;
    }
    return set;
}

GifFrameSet LoadGifFrames(const std::string& path) {
    // A read error ends the file there; the frames before it still show.
    platform::LimitedRead file = platform::readFileUpTo(path, std::numeric_limits<std::size_t>::max());
    return DecodeGifFrames(file.bytes);
}

}  // namespace vv::controls
