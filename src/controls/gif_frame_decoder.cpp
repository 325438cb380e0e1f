/*
 * Turns one chunk of a GIF into a picture whose pixels are either transparent or opaque. The sizes
 * are checked first, then a one-frame GIF is assembled in memory and read by Qt, and each
 * resulting pixel passes through the mask rule. A failure at any step returns the same empty
 * picture.
 */
#include "controls/gif_frame_decoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cstring>

namespace vv::controls {

namespace {

// GIF words are stored low byte first: 300 is written as 2C 01. The caller must make sure both
// bytes exist.
void putWord(QByteArray& bytes, qsizetype offset, int value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

QByteArray standaloneGif(std::string_view header, std::string_view chunk,
                         const GifImageDescriptor& d) {
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(header.size() + chunk.size() + 1));
    bytes.append(header.data(), static_cast<qsizetype>(header.size()));
    bytes.append(chunk.data(), static_cast<qsizetype>(chunk.size()));
    bytes.append(static_cast<char>(kGifTrailer));
    // The screen size follows the six signature bytes. A 20 x 10 frame at (5, 3) becomes a 20 x 10
    // screen with the frame at (0, 0).
    putWord(bytes, 6, d.width);
    putWord(bytes, 8, d.height);
    const auto descriptor = static_cast<qsizetype>(header.size() + d.offset);
    putWord(bytes, descriptor + 1, 0);
    putWord(bytes, descriptor + 3, 0);
    return bytes;
}

// Integer division rounds down: black at alpha 128 over white gives 255 * 127 / 255 = 127.
std::uint8_t over(unsigned channel, unsigned alpha, unsigned background) {
    return static_cast<std::uint8_t>((channel * alpha + background * (255 - alpha)) / 255);
}

}  // namespace

std::uint32_t GifMaskPixel(std::uint32_t argb) {
    const unsigned a = argb >> 24;
    const unsigned r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    // Both tests are needed: opaque white passes the first and opaque black the second, but only
    // alpha 0 passes both. Half-transparent red 80FF0000 fails them and comes out as FF800000.
    const bool whiteOnWhite = over(r, a, 255) == 255 && over(g, a, 255) == 255 && over(b, a, 255) == 255;
    const bool blackOnBlack = over(r, a, 0) == 0 && over(g, a, 0) == 0 && over(b, a, 0) == 0;
    if (whiteOnWhite && blackOnBlack) return 0;
    return kGifOpaque | (std::uint32_t{over(r, a, 0)} << 16) | (std::uint32_t{over(g, a, 0)} << 8) |
           over(b, a, 0);
}

GifPicture DecodeGifFrame(std::string_view header, std::string_view chunk,
                          const GifImageDescriptor& descriptor) {
    GifPicture picture;
    // 13 bytes cover the signature and screen descriptor, 10 the image descriptor, so the words
    // patched later lie inside the buffer.
    if (header.size() < 13 || descriptor.offset + 10 > chunk.size()) return picture;
    if (descriptor.width <= 0 || descriptor.height <= 0 || descriptor.width > kGifMaxSide ||
        descriptor.height > kGifMaxSide)
        return picture;

    QByteArray bytes = standaloneGif(header, chunk, descriptor);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    reader.setDecideFormatFromContent(false);
    QImage image;
    if (!reader.read(&image) || image.isNull()) return picture;
    // ARGB32 holds straight, not premultiplied, alpha in 0xAARRGGBB words, which is what
    // GifMaskPixel takes apart.
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.width() != descriptor.width || image.height() != descriptor.height) return picture;

    picture.width = image.width();
    picture.height = image.height();
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        std::uint32_t* out = picture.pixels.data() + static_cast<std::size_t>(y) * picture.width;
        for (int x = 0; x < picture.width; ++x) out[x] = GifMaskPixel(row[x]);
    }
    return picture;
}

}  // namespace vv::controls
