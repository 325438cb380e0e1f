// Cutting a GIF file into per-frame chunks at the byte level, without
// decoding any image data. A chunk begins at the "21 F9" of a graphic control
// extension found by searching for the bytes 00 21 F9; that search also hits
// the same bytes met by chance inside image data, and such hits are taken as
// frame starts like any other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vv::controls {

// The bytes that open a frame: block terminator, extension introducer,
// graphic control label.
inline constexpr unsigned char kGifFrameMarker[3] = {0x00, 0x21, 0xF9};
inline constexpr unsigned char kGifTrailer = 0x3B;

// One chunk: bytes [begin, end) of the file.
struct GifChunk {
    std::size_t begin = 0;
    std::size_t end = 0;
    // The bytes between the header and the first marker (with that marker's
    // 00 byte); they stand for a first image without a control extension.
    bool leading = false;
    // The chunk that runs to the byte before the end of the file.
    bool last = false;
};

struct GifLayout {
    bool isGif = false;             // false: no frame at all
    std::size_t headerLength = 0;   // 13, plus the global colour table when flagged
    int width = 0;                  // logical screen size
    int height = 0;
    std::vector<GifChunk> chunks;   // in file order
};

// Splits `file`. A file shorter than its header or not starting with "GIF"
// gives isGif == false and no chunks.
GifLayout SplitGif(std::string_view file);

// What the graphic control extension at the start of a chunk says.
struct GifControl {
    int disposal = 0;   // 0 to 7
    int delayMs = 10;   // 1 to 65535
};

// Reads disposal and delay from a chunk that starts with 21 F9; bytes past
// the end of the chunk count as 0. A chunk that does not start with a control
// extension (a leading chunk, or the one chunk of a file without markers)
// gets disposal 0 and 10 ms.
GifControl ReadGifControl(std::string_view chunk);

// Turns a delay in hundredths of a second into milliseconds: 0 becomes 1,
// anything above 65535 ms becomes 65535.
int GifDelayMs(unsigned hundredths);

// The first image descriptor of a chunk, found by walking the blocks that
// precede it (control, application, comment extensions), so that an
// extension between the control extension and the image does not shift it.
struct GifImageDescriptor {
    std::size_t offset = 0;   // of the 2C byte, within the chunk
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
std::optional<GifImageDescriptor> FindGifImageDescriptor(std::string_view chunk);

}  // namespace vv::controls
