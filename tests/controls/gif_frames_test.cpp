/*
 * Checks the decoder by encoding small images with the project's own writer, decoding the bytes
 * and comparing frame count, delay, disposal, position and pixels. Where the writer would not
 * produce the wanted input, a test patches the encoded bytes or assembles a file by hand, so these
 * cases depend on the exact GIF block layout. Frame counts are mostly asserted before the frames
 * are indexed, which ends a failing test before it reads past the vector.
 */
#include "controls/gif_fixtures.h"
#include "controls/gif_frame_decoder.h"
#include "controls/gif_frames.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace vv::controls;
using namespace vv::test;

namespace {

// Every pixel of `picture` is `argb`.
bool allPixels(const GifPicture& picture, std::uint32_t argb) {
    // Without this check an undecoded picture would pass, because the loop finds no pixel to
    // reject.
    if (picture.empty()) return false;
    for (auto p : picture.pixels)
        if (p != argb) return false;
    return true;
}

TEST(GifFrames, FramesWithControlExtensionsCarryDelayDisposalAndPosition) {
    // Delays are written in centiseconds and read back in milliseconds. The outer two probe the
    // limits: 0 becomes 1, and 6554 would be 65540 but is held at 65535, while 700 converts
    // plainly to 7000.
    auto image = fixtureImage(20, 10, {solidFrame(0, 0, 20, 10, 2, 0, 1), solidFrame(3, 4, 5, 2, 3, 700, 2),
                                       solidFrame(15, 8, 5, 2, 4, 6554, 0)});
    const GifFrameSet set = DecodeGifFrames(WriteGif(image));
    EXPECT_EQ(set.width, 20);
    EXPECT_EQ(set.height, 10);
    ASSERT_EQ(set.frames.size(), 3u) << "the leading loop extension decodes to nothing and is dropped";
    const int delays[] = {1, 7000, 65535}, disposals[] = {1, 2, 0}, lefts[] = {0, 3, 15}, tops[] = {0, 4, 8};
    const std::uint32_t colours[] = {kRed, kGreen, kBlue};
    for (int i = 0; i < 3; ++i) {
        const GifFrame& f = set.frames[i];
        EXPECT_EQ(f.delayMs, delays[i]) << i;
        EXPECT_EQ(f.disposal, disposals[i]) << i;
        EXPECT_EQ(f.left, lefts[i]) << i;
        EXPECT_EQ(f.top, tops[i]) << i;
        EXPECT_TRUE(allPixels(f.picture, colours[i])) << "frame " << i << " has its own size and colour";
        EXPECT_EQ(f.picture.width, image.frames[i].width);
    }
}

TEST(GifFrames, GlobalTableOfAllSizesAndLocalTables) {
    for (int colours : {2, 4, 256}) {
        auto image = fixtureImage(4, 4, {solidFrame(0, 0, 4, 4, 1)});
        // Sizes 2 and 4 cut the eight fixture colours short and 256 pads them with a filler
        // colour. Index 1 stays black in each case, so one expectation serves all three.
        image.globalPalette.resize(colours, 0x123456);
        const GifFrameSet set = DecodeGifFrames(WriteGif(image));
        ASSERT_EQ(set.frames.size(), 1u) << colours;
        EXPECT_TRUE(allPixels(set.frames[0].picture, kBlack)) << colours;
    }
    // No global table at all: the frame brings its own.
    auto image = fixtureImage(4, 4, {solidFrame(0, 0, 4, 4, 1)});
    // Index 1 is black in the fixture palette but green in the local one, so a green result shows
    // that the frame's own table was used.
    image.globalPalette.clear();
    image.frames[0].localPalette = {0x000000, 0x00FF00};
    const std::string file = WriteGif(image);
    // Byte 10 follows the 6-byte signature and the two 2-byte screen sizes. Its top bit announces
    // a global colour table, so this confirms that the file really has none before decoding is
    // judged.
    EXPECT_EQ(static_cast<unsigned char>(file[10]) & 0x80, 0);
    const GifFrameSet set = DecodeGifFrames(file);
    ASSERT_EQ(set.frames.size(), 1u);
    EXPECT_TRUE(allPixels(set.frames[0].picture, kGreen));
}

TEST(GifFrames, FileWithoutAnyControlExtensionIsOneFrame) {
    auto image = fixtureImage(6, 6, {solidFrame(0, 0, 6, 6, 5)});
    // With looping off as well as the frame's control block, no extension stands before the image.
    image.loop = false;
    image.frames[0].withControl = false;
    const GifFrameSet set = DecodeGifFrames(WriteGif(image));
    ASSERT_EQ(set.frames.size(), 1u);
    EXPECT_TRUE(allPixels(set.frames[0].picture, kYellow));
    EXPECT_EQ(set.frames[0].disposal, 0);
}

TEST(GifFrames, OnlyControlExtensionBeforeTheOnlyImageGivesOneFrameWithItsValues) {
    auto image = fixtureImage(6, 6, {solidFrame(0, 0, 6, 6, 2, 50, 2)});
    image.loop = false;
    const GifFrameSet set = DecodeGifFrames(WriteGif(image));
    ASSERT_EQ(set.frames.size(), 1u);
    EXPECT_EQ(set.frames[0].delayMs, 500);
    EXPECT_EQ(set.frames[0].disposal, 2);
}

TEST(GifFrames, FirstImageWithoutControlExtensionBecomesFrameOneAtTenMilliseconds) {
    // The first frame carries solidFrame's default delay of 10 centiseconds, which would read back
    // as 100 ms. Its control block is left out below, so the 10 ms expected later is the decoder's
    // own default and not this value.
    auto image = fixtureImage(8, 8, {solidFrame(0, 0, 8, 8, 2), solidFrame(0, 0, 8, 8, 3, 20, 0),
                                     solidFrame(2, 2, 4, 4, 4, 30, 0)});
    image.loop = false;
    image.frames[0].withControl = false;
    const GifFrameSet set = DecodeGifFrames(WriteGif(image));
    ASSERT_EQ(set.frames.size(), 3u);
    EXPECT_TRUE(allPixels(set.frames[0].picture, kRed));
    EXPECT_EQ(set.frames[0].delayMs, 10);
    EXPECT_EQ(set.frames[0].disposal, 0);
    EXPECT_EQ(set.frames[1].delayMs, 200);
    EXPECT_EQ(set.frames[2].delayMs, 300);
    EXPECT_EQ(set.frames[2].left, 2);
}

TEST(GifFrames, ChunkThatDoesNotDecodeStaysEmptyInTheMiddleAndIsDroppedAtTheEnd) {
    auto image = fixtureImage(8, 8, {solidFrame(0, 0, 8, 8, 2, 10), solidFrame(0, 0, 8, 8, 3, 10)});
    std::string file = WriteGif(image);
    // A control extension followed by no image, in the middle...
    const std::string stray("\x21\xF9\x04\x00\x05\x00\x00\x00", 8);
    // The zero byte ends the block before a control extension, and rfind picks the last such
    // place, which is the second frame's. Inserting at second + 1 keeps that terminator with the
    // first image and puts the stray block between the frames. The explicit lengths are needed
    // because the literals contain zero bytes.
    const std::size_t second = file.rfind(std::string("\x00\x21\xF9", 3));
    std::string middle = file;
    middle.insert(second + 1, stray);
    GifFrameSet set = DecodeGifFrames(middle);
    ASSERT_EQ(set.frames.size(), 3u);
    EXPECT_TRUE(set.frames[1].picture.empty());
    // The stray block stores its delay low byte first as 05 00, so 5 centiseconds become 50 ms
    // even though the chunk has no picture.
    EXPECT_EQ(set.frames[1].delayMs, 50);
    EXPECT_TRUE(allPixels(set.frames[2].picture, kGreen));
    // ...and at the end.
    std::string end = file;
    // The last byte is the file's trailer, so the stray block goes just before it and is still
    // inside the stream.
    end.insert(end.size() - 1, std::string("\x21\xF9\x04\x00\x05\x00\x00\x00", 8));
    set = DecodeGifFrames(end);
    ASSERT_EQ(set.frames.size(), 2u);
    EXPECT_FALSE(set.frames[1].picture.empty());
}

TEST(GifFrames, BadFilesGiveNoFrame) {
    TempDir dir;
    const std::string good = WriteGif(fixtureImage(8, 8, {solidFrame(0, 0, 8, 8, 2, 10), solidFrame(0, 0, 8, 8, 3, 10)}));
    EXPECT_TRUE(LoadGifFrames(dir / "missing.gif").frames.empty());
    EXPECT_TRUE(LoadGifFrames(dir.path()).frames.empty()) << "a folder";
    EXPECT_TRUE(LoadGifFrames(writeGif(dir.path(), "empty.gif", "")).frames.empty());
    EXPECT_TRUE(LoadGifFrames(writeGif(dir.path(), "text.gif", "hello, this is no picture\n")).frames.empty());
    // The signature and screen descriptor take 13 bytes and the eight-colour table another 24, so
    // a cut at 20 falls inside the palette.
    EXPECT_TRUE(LoadGifFrames(writeGif(dir.path(), "header.gif", good.substr(0, 20))).frames.empty());
    // The uncut bytes load through the same path, so the empty results above come from the input
    // and not from the way files are written or opened.
    EXPECT_EQ(LoadGifFrames(writeGif(dir.path(), "good.gif", good)).frames.size(), 2u);
    // Cut anywhere: never more frames than the whole file, never a crash.
    for (std::size_t n = 0; n < good.size(); ++n) EXPECT_LE(DecodeGifFrames(good.substr(0, n)).frames.size(), 2u) << n;
}

TEST(GifFrames, HostileSizesAreRefusedWithoutHugeAllocations) {
    // A screen beyond 4096 on a side: no frame at all.
    for (auto [w, h] : {std::pair{65535, 65535}, std::pair{4097, 10}, std::pair{10, 4097}}) {
        auto image = fixtureImage(w, h, {solidFrame(0, 0, 4, 4, 2), solidFrame(0, 0, 4, 4, 3)});
        EXPECT_TRUE(DecodeGifFrames(WriteGif(image)).frames.empty()) << w << "x" << h;
    }
    // The side limit is inclusive: 4096 still loads where 4097 was refused.
    EXPECT_EQ(DecodeGifFrames(WriteGif(fixtureImage(4096, 1, {solidFrame(0, 0, 4, 1, 2)}))).frames.size(), 1u);

    // A frame claiming 65535 x 65535 inside a small screen decodes to nothing.
    auto image = fixtureImage(8, 8, {solidFrame(0, 0, 8, 8, 2, 10), solidFrame(0, 0, 2, 2, 3, 10),
                                     solidFrame(0, 0, 8, 8, 4, 10)});
    std::string file = WriteGif(image);
    // An image descriptor: the 2C marker, left 0, top 0, width 2 and height 2, each low byte
    // first. Only the middle frame is 2 x 2, so the search finds that one. The replacement has the
    // same length and leaves the other bytes in place.
    const std::string small("\x2C\x00\x00\x00\x00\x02\x00\x02\x00", 9);
    file.replace(file.find(small), small.size(), std::string("\x2C\x00\x00\x00\x00\xFF\xFF\xFF\xFF", 9));
    const GifFrameSet set = DecodeGifFrames(file);
    ASSERT_EQ(set.frames.size(), 3u);
    EXPECT_TRUE(set.frames[1].picture.empty());
}

// About a kilobyte of headers: a small screen and 40 frames that each claim
// `side` x `side` pixels, with image data that holds nothing but a clear
// code and the end code.
std::string framesClaimingSquares(int side, int frames) {
    // GIF stores 16-bit numbers low byte first, so 2048 becomes 00 08.
    auto word = [](int v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; };
    std::string file = "GIF89a" + word(64) + word(64) + std::string("\x80\x00\x00", 3) +
                       std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    for (int i = 0; i < frames; ++i) {
        file += std::string("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);
        file += "\x2C" + word(0) + word(0) + word(side) + word(side) + std::string(1, '\0');
        // Minimum code size 2, one data byte, then the terminator. Codes are 3 bits wide and read
        // from the low end: 2C is 00101100 in binary, giving 100 (4, clear) and then 101 (5, end).
        file += std::string("\x02\x01\x2C\x00", 4);
    }
    return file + "\x3B";
}

TEST(GifFrames, AHostileFileStopsDecodingAtTheLoadBudget) {
    // Each frame costs 8 + 10 + 4 = 22 bytes, so 40 frames with a 19-byte header and the trailer
    // make 900 bytes that claim 160 Mi pixels.
    const std::string hostile = framesClaimingSquares(2048, 40);
    ASSERT_LT(hostile.size(), 1200u);
    // 4 Mi pixels a frame: two fit the budget, the third stops the load.
    GifFrameSet set = DecodeGifFrames(hostile);
    // This is an upper bound and not an exact count, so a load that ends sooner, for instance on
    // its time budget, passes too.
    EXPECT_LE(set.frames.size(), 2u);
    std::size_t area = 0;
    for (const GifFrame& f : set.frames) area += f.picture.pixels.size();
    EXPECT_LE(area, kGifMaxFrameArea);

    // Small frames of the same kind all load; the budget only bites at size.
    EXPECT_EQ(DecodeGifFrames(framesClaimingSquares(16, 40)).frames.size(), 40u);
    // A spent time budget decodes nothing more.
    EXPECT_TRUE(DecodeGifFrames(framesClaimingSquares(16, 40), {kGifMaxFrameArea, std::chrono::milliseconds(0)})
                    .frames.empty());
    // A screen larger than the budget is refused as a whole.
    auto image = fixtureImage(4096, 4096, {solidFrame(0, 0, 4, 4, 2)});
    // 4096 passes the limit on a side, so it is the area of 16 Mi pixels that gets this screen
    // refused. The 2048 x 2048 screen below needs 4 Mi and loads.
    EXPECT_TRUE(DecodeGifFrames(WriteGif(image)).frames.empty());
    EXPECT_EQ(DecodeGifFrames(WriteGif(fixtureImage(2048, 2048, {solidFrame(0, 0, 4, 4, 2)}))).frames.size(), 1u);
}

TEST(GifFrames, TransparentPixelsAreThoseThatShowTheBackgroundOnBothWhiteAndBlack) {
    // A zero top byte gives 0 whatever colour lies beneath it, while a pixel with FF there comes
    // back unchanged.
    EXPECT_EQ(GifMaskPixel(0x00000000), 0u);
    EXPECT_EQ(GifMaskPixel(0x00FFFFFF), 0u);
    EXPECT_EQ(GifMaskPixel(0x00123456), 0u);
    EXPECT_EQ(GifMaskPixel(0xFFFFFFFF), kWhite) << "really white stays";
    EXPECT_EQ(GifMaskPixel(0xFF000000), kBlack) << "really black stays";
    EXPECT_EQ(GifMaskPixel(0xFF123456), 0xFF123456u);

    // Decoded: the transparent index becomes 0, white and black stay opaque.
    GifWriterFrame frame = solidFrame(0, 0, 3, 1, 6);
    // Replaces the uniform fill, and must keep width x height = 3 entries to match the frame.
    frame.indices = {0, 6, 1};
    frame.transparentIndex = 6;
    const GifFrameSet set = DecodeGifFrames(WriteGif(fixtureImage(3, 1, {frame})));
    ASSERT_EQ(set.frames.size(), 1u);
    EXPECT_EQ(set.frames[0].picture.pixels, (std::vector<std::uint32_t>{kWhite, 0, kBlack}));
}

}  // namespace
