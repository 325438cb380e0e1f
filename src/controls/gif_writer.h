// A small GIF encoder (LZW, one palette per file or per frame). It makes the
// scanning animation and the test fixtures; the control itself never writes
// GIF files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vv::controls {

struct GifWriterFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices;       // width * height palette indices
    std::vector<std::uint32_t> localPalette;  // 0xRRGGBB; empty: use the global one
    bool withControl = true;                  // write a graphic control extension
    int delayCs = 0;                          // hundredths of a second
    int disposal = 0;
    int transparentIndex = -1;                // -1: none
};

struct GifWriterImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> globalPalette;  // 0xRRGGBB; empty: no global table
    bool loop = false;                         // write the looping application extension
    std::vector<GifWriterFrame> frames;
};

// The whole file, trailer included.
std::string WriteGif(const GifWriterImage& image);

// The LZW-compressed image data of one frame: minimum code size byte, data
// sub-blocks, block terminator.
std::string GifImageData(const std::vector<std::uint8_t>& indices, int minCodeSize);

}  // namespace vv::controls
