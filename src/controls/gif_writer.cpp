/*
 * Encodes a whole GIF89a file into a string. WriteGif writes the header, the optional global table
 * and the loop extension, then for each frame an optional control extension, the descriptor, an
 * optional local table and the output of GifImageData. That function runs the LZW loop, packs its
 * codes through BitWriter and cuts the bytes into sub-blocks.
 */
#include "controls/gif_writer.h"

#include <algorithm>
#include <unordered_map>

namespace vv::controls {

namespace {

void putWord(std::string& out, int value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// Smallest k with 2^(k+1) >= colours (k from 0 to 7).
int tableSizeField(std::size_t colours) {
    // Five colours give k = 2, a table of 8; more than 256 colours still give 7.
    int k = 0;
    while ((std::size_t{2} << k) < colours && k < 7) ++k;
    return k;
}

void putPalette(std::string& out, const std::vector<std::uint32_t>& palette, int k) {
    const std::size_t entries = std::size_t{2} << k;
    for (std::size_t i = 0; i < entries; ++i) {
        // The table must hold as many entries as its size field declares, so a short palette is
        // padded with black and entries past the declared size are dropped.
        const std::uint32_t rgb = i < palette.size() ? palette[i] : 0;
        out += static_cast<char>((rgb >> 16) & 0xFF);
        out += static_cast<char>((rgb >> 8) & 0xFF);
        out += static_cast<char>(rgb & 0xFF);
    }
}

class BitWriter {
public:
    void put(unsigned code, int width) {
        // Codes are packed low bit first. Fewer than 8 bits stay pending between calls, so a
        // 12-bit code fits the 64-bit store easily.
        bits_ |= static_cast<std::uint64_t>(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            bytes_ += static_cast<char>(bits_ & 0xFF);
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    std::string finish() {
        if (count_ > 0) bytes_ += static_cast<char>(bits_ & 0xFF);
        return bytes_;
    }

private:
    std::uint64_t bits_ = 0;
    int count_ = 0;
    std::string bytes_;
};

}  // namespace

// Each index must be below 1 << minCodeSize; a larger one would read as the clear code, the end
// code or a table entry.
std::string GifImageData(const std::vector<std::uint8_t>& indices, int minCodeSize) {
    const unsigned clear = 1u << minCodeSize, end = clear + 1;
    BitWriter bits;
    int width = minCodeSize + 1;
    unsigned lastCode = end;
    std::unordered_map<std::uint32_t, unsigned> table;
    bits.put(clear, width);
    long prefix = -1;
    for (std::uint8_t pixel : indices) {
        if (prefix < 0) {
            prefix = pixel;
            continue;
        }
        // The key joins the prefix code (12 bits at most) and the next pixel, so one integer names
        // the extended string.
        const std::uint32_t key = static_cast<std::uint32_t>(prefix) << 8 | pixel;
        if (auto found = table.find(key); found != table.end()) {
            prefix = found->second;
            continue;
        }
        bits.put(static_cast<unsigned>(prefix), width);
        table[key] = ++lastCode;
        // With minCodeSize 2 the first new code is 6 and the width starts at 3; assigning code 8
        // moves it to 4.
        if (lastCode >= (1u << width)) ++width;
        // GIF codes stop at 12 bits, so the table is cleared before a code would need 13.
        if (lastCode == 4095) {
            bits.put(clear, width);
            table.clear();
            width = minCodeSize + 1;
            lastCode = end;
        }
        prefix = pixel;
    }
    // Writes the string still being matched; without pixels the prefix is still -1 and there is
    // none.
    if (prefix >= 0) bits.put(static_cast<unsigned>(prefix), width);
    // A clear before the end code lets every decoder read the end code at
    // the starting width, whatever it thinks of the last width change.
    bits.put(clear, width);
    bits.put(end, minCodeSize + 1);

    const std::string data = bits.finish();
    std::string out(1, static_cast<char>(minCodeSize));
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t length = std::min<std::size_t>(255, data.size() - at);
        out += static_cast<char>(length);
        out.append(data, at, length);
    }
    out += '\0';
    return out;
}

std::string WriteGif(const GifWriterImage& image) {
    std::string out = "GIF89a";
    putWord(out, image.width);
    putWord(out, image.height);
    const int globalK = tableSizeField(image.globalPalette.size());
    out += static_cast<char>(image.globalPalette.empty() ? 0 : 0x80 | 0x70 | globalK);
    out += '\0';  // background colour index
    out += '\0';  // aspect ratio
    if (!image.globalPalette.empty()) putPalette(out, image.globalPalette, globalK);
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    if (image.loop) out += std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);

    for (const GifWriterFrame& frame : image.frames) {
        if (frame.withControl) {
            out += "\x21\xF9\x04";
            // Disposal 2 with a transparent index gives 2 << 2 | 1 = 9.
            out += static_cast<char>((frame.disposal & 7) << 2 | (frame.transparentIndex >= 0 ? 1 : 0));
            putWord(out, frame.delayCs);
            out += static_cast<char>(frame.transparentIndex >= 0 ? frame.transparentIndex : 0);
            out += '\0';
        }
        out += '\x2C';
        putWord(out, frame.left);
        putWord(out, frame.top);
        putWord(out, frame.width);
        putWord(out, frame.height);
        const auto& palette = frame.localPalette.empty() ? image.globalPalette : frame.localPalette;
        const int k = tableSizeField(palette.size());
        if (!frame.localPalette.empty()) {
            out += static_cast<char>(0x80 | k);
            putPalette(out, frame.localPalette, k);
        } else {
            out += '\0';
        }
        // The code size covers every index of the declared table, 8 bits for 256 colours, but GIF
        // wants at least 2 even for two colours.
        out += GifImageData(frame.indices, std::max(2, k + 1));
    }
    out += ';';
    return out;
}

}  // namespace vv::controls
