/*
 * Feeds hand-built byte strings to the functions that cut a GIF into chunks and read its control
 * and image blocks. SplitGif measures the header and then cuts wherever the bytes 00 21 F9 turn
 * up, without following the block structure, so a match inside compressed data also starts a
 * chunk. ReadGifControl and FindGifImageDescriptor then work on single chunks. Chunk offsets count
 * from the start of the file, with the end exclusive, and the last byte of the file belongs to no
 * chunk.
 */
#include "controls/gif_fixtures.h"
#include "controls/gif_splitter.h"

#include <gtest/gtest.h>

#include <random>

using namespace vv::controls;

namespace {

// Takes ints so that values above 0x7F and zero bytes can be listed freely. Zeros stay in the
// string, since each value is appended as one char.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

// A 13-byte header: "GIF89a", screen size, flags byte.
std::string header(int width, int height, int flags) {
    // Width and height go low byte first: 300 is written as 2C 01. Six signature bytes and seven
    // more make 13.
    return "GIF89a" + bytes({width & 0xFF, width >> 8, height & 0xFF, height >> 8, flags, 0, 0});
}

// With the top flag bit set, the low three bits n give a table of 2^(n+1) colours of 3 bytes: 0x81
// has n = 1, so 4 colours and 12 bytes, and 0xF7 has n = 7, so 256 colours and 768 bytes.
TEST(GifSplitter, HeaderLengthFollowsTheGlobalTableFlag) {
    struct Case {
        int flags;
        std::size_t expected;
    } cases[] = {
        {0x00, 13}, {0x07, 13},  // flag clear: the size bits do not count
        {0x80, 13 + 6}, {0x81, 13 + 12}, {0xF7, 13 + 768},
    };
    for (const auto& c : cases) {
        // 800 filler bytes are enough for the largest table of 768, and a run of 0x11 holds no
        // marker, so one chunk is left after the header.
        std::string file = header(4, 3, c.flags) + std::string(800, '\x11') + ";";
        const GifLayout layout = SplitGif(file);
        ASSERT_TRUE(layout.isGif) << c.flags;
        EXPECT_EQ(layout.headerLength, c.expected) << "flags " << c.flags;
        EXPECT_EQ(layout.width, 4);
        EXPECT_EQ(layout.height, 3);
        ASSERT_EQ(layout.chunks.size(), 1u);
        EXPECT_EQ(layout.chunks[0].begin, c.expected);
        EXPECT_EQ(layout.chunks[0].end, file.size() - 1) << "the last byte is left out";
    }
}

TEST(GifSplitter, RejectsWhatIsNotAGifHeader) {
    const std::string cases[] = {
        "", "GIF89a", header(1, 1, 0).substr(0, 12),     // shorter than 13 bytes
        "PNG89a" + header(1, 1, 0).substr(6) + ";",       // wrong signature
        header(1, 1, 0xF7) + std::string(100, '\0'),       // global table cut short
    };
    // The last case declares a 768-byte table but has only 100 bytes after its header. The printed
    // size tells which case failed.
    for (const auto& file : cases) EXPECT_FALSE(SplitGif(file).isGif) << file.size();
    // The version digits are not checked.
    EXPECT_TRUE(SplitGif("GIFxyz" + header(2, 2, 0).substr(6) + ";").isGif);
}

TEST(GifSplitter, CutsAtEveryMarkerKeepingTheMarkersZeroByteWithTheChunkBefore) {
    // A width of 300 puts a 2C byte inside the header, which must not be taken for the start of an
    // image.
    const std::string h = header(300, 2, 0);
    // leading part, marker, body, marker, body, trailer
    const std::string file = h + bytes({0x2C, 0x00}) + bytes({0x21, 0xF9, 0x04, 0x08, 0x05, 0x00, 0, 0x00}) +
                             bytes({0x2C, 0x00}) + bytes({0x21, 0xF9, 0x04, 0x00, 0x01, 0x00, 0, 0x00}) + ";";
    const GifLayout layout = SplitGif(file);
    ASSERT_EQ(layout.chunks.size(), 3u);
    EXPECT_TRUE(layout.chunks[0].leading);
    EXPECT_EQ(layout.chunks[0].begin, 13u);
    EXPECT_EQ(layout.chunks[0].end, 15u);  // "2C 00": the marker's 00 included
    EXPECT_EQ(file[layout.chunks[1].begin], '\x21');
    EXPECT_EQ(layout.chunks[1].begin, 15u);
    // The chunk takes 8 control bytes from 15 and the two bytes 2C 00 after them, which gives 25.
    // That 00 also opens the next marker.
    EXPECT_EQ(layout.chunks[1].end, 25u);
    EXPECT_FALSE(layout.chunks[1].last);
    EXPECT_EQ(layout.chunks[2].begin, 25u);
    EXPECT_EQ(layout.chunks[2].end, file.size() - 1);
    EXPECT_TRUE(layout.chunks[2].last);
}

TEST(GifSplitter, ControlExtensionRightAfterTheHeaderIsNotAMarker) {
    // The marker's 00 would be the header's last byte, before where the search starts.
    const std::string file = header(1, 1, 0) + bytes({0x21, 0xF9, 0x04, 0x00, 0x05, 0x00, 0, 0x00, 0x2C}) + ";";
    const GifLayout layout = SplitGif(file);
    ASSERT_EQ(layout.chunks.size(), 1u);
    EXPECT_EQ(layout.chunks[0].begin, 13u);
    EXPECT_TRUE(layout.chunks[0].last);
}

constexpr unsigned kFirstSeed = 2123;

// Shows that the cut goes by bytes alone: the same three bytes inside pixel data split the frame
// in two.
TEST(GifSplitter, MarkerMetByChanceInsideImageDataStartsAFrame) {
    // Look for pixel data whose compressed form holds 00 21 F9.
    const std::string marker = bytes({0x00, 0x21, 0xF9});
    // The search starts at a seed known to hit at once with this encoder.
    std::vector<std::uint8_t> pixels(64 * 64);
    std::string data;
    unsigned seed = kFirstSeed;
    // If no seed hits, data keeps the last attempt, the search below finds nothing and the
    // assertion fails instead of the loop running on.
    for (; seed < kFirstSeed + 100000; ++seed) {
        // The output of std::mt19937 is fixed by the standard for a given seed, so the same pixels
        // come out on every platform. Masking the raw value avoids the library distributions,
        // whose results may differ.
        std::mt19937 random(seed);
        for (auto& p : pixels) p = static_cast<std::uint8_t>(random() & 0xFF);
        data = GifImageData(pixels, 8);
        if (data.find(marker) != std::string::npos) break;
    }
    const std::size_t inData = data.find(marker);
    ASSERT_NE(inData, std::string::npos);

    const std::string h = header(64, 64, 0);
    const std::string control = bytes({0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00});
    const std::string image = bytes({0x2C, 0, 0, 0, 0, 64, 0, 64, 0, 0}) + data;
    // The five-byte comment extension comes first so that its closing 00 completes the marker of
    // the first control. That chunk therefore begins at 18, and the leading part is not empty.
    const std::string file = h + bytes({0x21, 0xFE, 0x01, 'c', 0x00}) + control + image + control + image + ";";
    const GifLayout layout = SplitGif(file);
    // leading, regular, then the chance hit, then the second control, then its chance hit
    ASSERT_EQ(layout.chunks.size(), 5u);
    const std::size_t firstImageData = 13 + 5 + control.size() + 10;
    // The image data begins at 13 + 5 + 8 + 10 = 36. inData points at the marker's 00, which stays
    // with the chunk before, hence the extra 1.
    EXPECT_EQ(layout.chunks[2].begin, firstImageData + inData + 1);
    EXPECT_EQ(file.substr(layout.chunks[2].begin, 2), bytes({0x21, 0xF9}));
}

// Hundredths are multiplied by 10 and held within 1 to 65535: 6553 gives 65530, while 6554 would
// give 65540 and is cut to 65535. A delay of 0 becomes 1.
TEST(GifSplitter, DelayBecomesMillisecondsBetweenOneAnd65535) {
    struct Case {
        unsigned hundredths;
        int ms;
    } cases[] = {{0, 1}, {1, 10}, {700, 7000}, {6553, 65530}, {6554, 65535}, {65535, 65535}};
    for (const auto& c : cases) {
        EXPECT_EQ(GifDelayMs(c.hundredths), c.ms) << c.hundredths;
        const std::string chunk =
            bytes({0x21, 0xF9, 0x04, 0x00, static_cast<int>(c.hundredths & 0xFF), static_cast<int>(c.hundredths >> 8)});
        EXPECT_EQ(ReadGifControl(chunk).delayMs, c.ms) << c.hundredths;
    }
}

TEST(GifSplitter, DisposalIsBitsTwoToFourAndChunksWithoutControlGetDefaults) {
    for (int disposal = 0; disposal < 8; ++disposal) {
        // The bits around the field are set on purpose. Disposal 5 gives 0x14 | 0x01 | 0xE0 =
        // 0xF5, which a shift without a mask would read as 61.
        const std::string chunk = bytes({0x21, 0xF9, 0x04, disposal << 2 | 0x01 | 0xE0, 0x02, 0x00, 0, 0});
        EXPECT_EQ(ReadGifControl(chunk).disposal, disposal);
    }
    // This chunk does not begin with 21 F9, so it gets the defaults, 10 ms among them. The cut-off
    // control below does begin so: its missing delay reads as 0 and is raised to 1.
    const GifControl none = ReadGifControl(bytes({0x2C, 0x00, 0x1C, 0x50}));
    EXPECT_EQ(none.disposal, 0);
    EXPECT_EQ(none.delayMs, 10);
    EXPECT_EQ(ReadGifControl(bytes({0x21, 0xF9})).delayMs, 1) << "missing bytes count as 0";
}

TEST(GifSplitter, FindsTheImageDescriptorPastExtensions) {
    const std::string descriptor = bytes({0x2C, 5, 0, 7, 1, 3, 0, 2, 0, 0});
    const std::string control = bytes({0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00});
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end: 3 + 11 + 5 = 19.
    const std::string loop = std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    auto found = FindGifImageDescriptor(control + loop + descriptor);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->offset, control.size() + loop.size());
    EXPECT_EQ(found->left, 5);
    EXPECT_EQ(found->top, 7 + 256);
    EXPECT_EQ(found->width, 3);
    EXPECT_EQ(found->height, 2);

    // The extension announces 11 bytes but only 7 follow, so the walk has to stop at the end of
    // the data and report nothing.
    EXPECT_FALSE(FindGifImageDescriptor(control + loop.substr(0, 10)));  // cut inside an extension
    // A descriptor needs its full 10 bytes, and 9 are not read as a partial one.
    EXPECT_FALSE(FindGifImageDescriptor(control + descriptor.substr(0, 9)));
    EXPECT_FALSE(FindGifImageDescriptor(bytes({0x00, 0x2C})));  // not a block start
}

}  // namespace
