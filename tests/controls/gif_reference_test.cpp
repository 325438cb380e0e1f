// The rendered frames checked against an independent decoder: ImageMagick's
// "convert file.gif -coalesce" of a file that ImageMagick itself wrote.
#include "controls/gif_playback.h"
#include "support/test_env.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

using namespace vv::controls;
using vv::test::TempDir;

namespace {

// Returns true only for a run that started, ended by itself within 60 seconds and gave exit code
// 0. A missing program, a crash and a timeout all come back as false.
bool runConvert(const QStringList& args) {
    QProcess convert;
    convert.start("convert", args);
    return convert.waitForFinished(60000) && convert.exitStatus() == QProcess::NormalExit && convert.exitCode() == 0;
}

// Frames smaller than the screen at offsets, with and without transparency,
// really white and really black opaque pixels, disposal none, background
// and previous; ImageMagick puts its loop extension between the first
// control extension and the first image.
QStringList makeAnimation(const QString& out) {
    // The first image is the full 40x30 canvas and each bracketed group adds one frame, which
    // makes six. Every group fits on the canvas: the last, 40x6 at +0+24, ends exactly at the
    // bottom row.
    return {"-size", "40x30", "xc:skyblue", "-page", "40x30+0+0", "-dispose", "none", "-delay", "5",
            "(", "-size", "12x10", "xc:none", "-fill", "red", "-draw", "circle 6,5 6,1", "-set", "page", "+4+3",
            "-set", "dispose", "background", "-set", "delay", "7", ")",
            "(", "-size", "15x8", "xc:yellow", "-fill", "black", "-draw", "rectangle 2,2 5,5", "-set", "page",
            "+20+15", "-set", "dispose", "none", "-set", "delay", "9", ")",
            "(", "-size", "20x20", "xc:none", "-fill", "white", "-draw", "rectangle 0,0 9,9", "-fill", "navy",
            "-draw", "circle 12,12 12,6", "-set", "page", "+2+8", "-set", "dispose", "previous", ")",
            "(", "-size", "10x10", "xc:green", "-fill", "white", "-draw", "point 1,1", "-set", "page", "+28+2",
            "-set", "dispose", "background", ")",
            "(", "-size", "40x6", "xc:none", "-fill", "orange", "-draw", "rectangle 0,0 39,2", "-set", "page",
            "+0+24", "-set", "dispose", "none", ")",
            "-loop", "0", out};
}

TEST(GifReference, FramesMatchImageMagickCoalesceOnOpaquePixels) {
    TempDir dir;
    const QString gif = QString::fromStdString(dir / "anim.gif");
    const QString raw = QString::fromStdString(dir / "frames.rgba");
    ASSERT_TRUE(runConvert(makeAnimation(gif))) << "ImageMagick's convert is needed";
    // Writes the finished frames one after another as plain RGBA bytes with no header. A 40x30
    // frame takes 4800 bytes, so six take 28800.
    ASSERT_TRUE(runConvert({gif, "-coalesce", "-depth", "8", "rgba:" + raw}));
    const std::string reference = vv::test::readFile(raw.toStdString());

    GifPlayback play;
    // This grey is none of the colours drawn above, so an opaque pixel wrongly left as background
    // cannot match by chance.
    play.BackColor(0x00808080);
    play.LoadFile(gif.toStdString(), true);
    ASSERT_EQ(play.GifTotalFrames(), 6);
    const int w = play.screenWidth(), h = play.screenHeight();
    ASSERT_EQ(reference.size(), static_cast<std::size_t>(6 * w * h * 4));

    int compared = 0;
    for (int frame = 0; frame < 6; ++frame) {
        // Frame 1 is already on display after the load, so the step is skipped once and five steps
        // show six frames.
        if (frame > 0) play.NextFrame();
        int mismatches = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Frames, rows and pixels lie in sequence. For frame index 1, y 3, x 5 on the
                // 40x30 screen the offset is ((1 * 30 + 3) * 40 + 5) * 4 = 5300.
                const auto* p = reinterpret_cast<const unsigned char*>(&reference[((frame * h + y) * w + x) * 4]);
                if (p[3] != 255) continue;  // transparent in the reference: the background shows
                ++compared;
                // Packs the bytes as alpha, red, green, blue from the top down, so a pure red
                // pixel becomes 0xFFFF0000.
                const std::uint32_t expected = 0xFF000000u | p[0] << 16 | p[1] << 8 | p[2];
                // The counter goes up only for a pixel that differs. Three of them per frame are
                // reported in full, the rest are just counted.
                if (play.display().at(x, y) != expected && mismatches++ < 3)
                    ADD_FAILURE() << "frame " << frame + 1 << " at " << x << "," << y << ": " << std::hex
                                  << play.display().at(x, y) << " expected " << expected;
            }
        EXPECT_EQ(mismatches, 0) << "frame " << frame + 1;
    }
    // Guards against a pass in which nearly everything was skipped as transparent: more than 3600
    // of the 7200 pixels must have been compared.
    EXPECT_GT(compared, 6 * w * h / 2) << "most pixels are opaque in the reference";
}

}  // namespace
