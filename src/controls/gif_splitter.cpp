/*
 * Cuts a GIF into byte ranges at its graphic control markers and reads the few fields playback
 * needs. SplitGif checks the header and then walks from marker to marker; ReadGifControl and
 * FindGifImageDescriptor each take the bytes of a single chunk. Field reads go through byteAt,
 * which gives 0 past the end, so truncated input reads as zeros instead of overrunning the view.
 */
#include "controls/gif_splitter.h"

#include <algorithm>

namespace vv::controls {

namespace {

unsigned byteAt(std::string_view bytes, std::size_t offset) {
    return offset < bytes.size() ? static_cast<unsigned char>(bytes[offset]) : 0u;
}

unsigned word(std::string_view bytes, std::size_t offset) {
    return byteAt(bytes, offset) | (byteAt(bytes, offset + 1) << 8);
}

// Offset of the first 00 21 F9 at or after `from`, or npos.
std::size_t findMarker(std::string_view file, std::size_t from) {
    const std::string_view marker(reinterpret_cast<const char*>(kGifFrameMarker), 3);
    return from >= file.size() ? std::string_view::npos : file.find(marker, from);
}

}  // namespace

GifLayout SplitGif(std::string_view file) {
    GifLayout layout;
    if (file.size() < 13) return layout;
    std::size_t headerLength = 13;
    const unsigned flags = byteAt(file, 10);
    // The low three bits n stand for 2^(n+1) table entries of 3 bytes: with n = 7 that is 256
    // entries, 768 bytes, and a header of 781.
    if (flags & 0x80) headerLength += 3u * (2u << (flags & 0x07));
    if (file.size() < headerLength || file.substr(0, 3) != "GIF") return layout;

    layout.isGif = true;
    layout.headerLength = headerLength;
    layout.width = static_cast<int>(word(file, 6));
    layout.height = static_cast<int>(word(file, 8));

    // The last chunk stops before the file's final byte, the trailer of a
    // well-formed file.
    const std::size_t lastEnd = file.size() - 1;
    std::size_t marker = findMarker(file, headerLength);
    if (marker == std::string_view::npos) {
        // A file that ends right after its header has lastEnd one below headerLength; the max
        // turns that into an empty chunk.
        layout.chunks.push_back({headerLength, std::max(headerLength, lastEnd), false, true});
        return layout;
    }
    // The marker's 00 stays with the chunk before it, so the next chunk starts on the 21 that
    // ReadGifControl expects.
    layout.chunks.push_back({headerLength, marker + 1, true, false});
    std::size_t start = marker + 1;
    for (;;) {
        const std::size_t next = findMarker(file, start + 1);
        if (next == std::string_view::npos) {
            layout.chunks.push_back({start, std::max(start, lastEnd), false, true});
            return layout;
        }
        layout.chunks.push_back({start, next + 1, false, false});
        start = next + 1;
    }
}

int GifDelayMs(unsigned hundredths) {
    // A delay of 10 becomes 100 ms; the largest word, 65535, would be 655350 ms and is cut to
    // 65535.
    const unsigned long ms = static_cast<unsigned long>(hundredths) * 10ul;
    if (ms == 0) return 1;
    return static_cast<int>(std::min(ms, 65535ul));
}

GifControl ReadGifControl(std::string_view chunk) {
    GifControl control;
    if (byteAt(chunk, 0) != 0x21 || byteAt(chunk, 1) != 0xF9 || chunk.size() < 2) return control;
    // Disposal sits in bits 2 to 4: a flags byte of 0x09 gives 0x08 / 4 = 2.
    control.disposal = static_cast<int>((byteAt(chunk, 3) & 0x1C) / 4);
    control.delayMs = GifDelayMs(word(chunk, 4));
    return control;
}

std::optional<GifImageDescriptor> FindGifImageDescriptor(std::string_view chunk) {
    std::size_t at = 0;
    while (at < chunk.size()) {
        const unsigned introducer = byteAt(chunk, at);
        if (introducer == 0x2C) {
            // A descriptor is ten bytes: the 2C, four words and a flags byte.
            if (at + 10 > chunk.size()) return std::nullopt;
            GifImageDescriptor d;
            d.offset = at;
            d.left = static_cast<int>(word(chunk, at + 1));
            d.top = static_cast<int>(word(chunk, at + 3));
            d.width = static_cast<int>(word(chunk, at + 5));
            d.height = static_cast<int>(word(chunk, at + 7));
            return d;
        }
        if (introducer != 0x21) return std::nullopt;
        // Extension: introducer, label, then sub-blocks up to a zero length.
        at += 2;
        for (;;) {
            if (at >= chunk.size()) return std::nullopt;
            const unsigned length = byteAt(chunk, at);
            // With 21 F9 04, four data bytes and 00, `at` goes 2, 7, 8 and lands on the next
            // block.
            at += 1 + length;
            if (length == 0) break;
        }
    }
    return std::nullopt;
}

}  // namespace vv::controls
