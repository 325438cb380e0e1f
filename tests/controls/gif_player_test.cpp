/*
 * Drives GifPlayer as a real widget and checks it from outside: the frame number, the timer state
 * and the pixels it paints. Most tests write a small GIF into a TempDir or load the loading.gif
 * beside the test binary, let the player's own timer run under QTest::qWaitFor, then stop it and
 * compare a grabbed picture. The waits keep the Qt event loop turning, without which the timer
 * could not fire. The later tests compare the loaded file with its double-size twin, which must
 * stay on the same frame as the file and stand in for it on dense screens.
 */
#include "controls/gif_fixtures.h"
#include "controls/gui/gif_player.h"
#include "support/test_env.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace vv::controls;
using namespace vv::test;

namespace {

// Writes a 12x8 GIF of two frames and returns its path. Frame 1 is red over the whole screen,
// frame 2 is green over the left 6 columns, and both last 2 hundredths of a second. Since frame 2
// covers half the screen, red at column 10 beside green at column 1 shows that it was drawn over
// frame 1.
std::string twoFrames(const TempDir& dir) {
    return writeGif(dir.path(), "two.gif",
                    WriteGif(fixtureImage(12, 8, {solidFrame(0, 0, 12, 8, 2, 2), solidFrame(0, 0, 6, 8, 3, 2)})));
}

TEST(GifPlayer, CreatedWhiteAndStoppedWithNothingLoaded) {
    GifPlayer player;
    player.resize(20, 10);
    EXPECT_FALSE(player.TimerStatus());
    EXPECT_EQ(player.Picture(), 0);
    // (19, 9) is the last pixel of a 20x10 widget, so the white picture has to follow the resize
    // even with no file loaded.
    EXPECT_EQ(player.displayImage().pixel(19, 9), QColor(Qt::white).rgb());
}

TEST(GifPlayer, PlaysOnItsOwnTimerAtTheScreenSize) {
    TempDir dir;
    GifPlayer player;
    player.resize(50, 50);
    player.show();
    player.LoadFile(twoFrames(dir));
    // The load shrinks the widget from 50x50 to the GIF's own 12x8.
    EXPECT_EQ(player.size(), QSize(12, 8));
    EXPECT_TRUE(player.TimerStatus());
    // Frame 2 (green on the left half) comes after 20 ms of frame 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.playback().currentFrame() == 2; }, 2000));
    // With both arguments false the player halts where it is, so frame 2 can still be grabbed.
    // With both true, further down, it goes back to frame 1.
    player.StopAnimate(false, false);
    EXPECT_FALSE(player.TimerStatus());
    QImage shown = player.grab().toImage();
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(shown.pixelColor(10, 1), QColor(Qt::red));

    player.RestartAnimate();
    // Playback was halted on frame 2, so seeing frame 1 and then frame 2 again proves that it
    // wraps round and goes on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.playback().currentFrame() == 1; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return player.playback().currentFrame() == 2; }, 2000));
    player.StopAnimate(true, true);
    EXPECT_FALSE(player.TimerStatus());
    shown = player.grab().toImage();
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(Qt::red)) << "frame 1 on show";
}

TEST(GifPlayer, FinishCycleFastStopsOnFrameOneByItself) {
    TempDir dir;
    GifPlayer player;
    player.LoadFile(writeGif(dir.path(), "slow.gif",
                             WriteGif(fixtureImage(4, 4, {solidFrame(0, 0, 4, 4, 2, 1), solidFrame(0, 0, 4, 4, 3, 1),
                                                          solidFrame(0, 0, 4, 4, 4, 5)}))));
    // Waiting for the middle frame leaves frame 3, which lasts 50 ms, still to come when the cycle
    // is told to finish.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.playback().currentFrame() == 2; }, 2000));
    player.FinishCycleFast();
    // No StopAnimate call is made here: the player has to end its timer itself once it is back on
    // frame 1.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !player.TimerStatus(); }, 2000));
    EXPECT_EQ(player.playback().currentFrame(), 1);
    EXPECT_EQ(player.displayImage().pixelColor(1, 1), QColor(Qt::red));
}

TEST(GifPlayer, FailedLoadKeepsTheSizeAndShowsTheBackground) {
    TempDir dir;
    GifPlayer player;
    player.BackColor(QColor(0, 0, 255));
    player.LoadFile(twoFrames(dir), true);
    player.resize(30, 20);
    // Nothing wrote this file, so the load fails. The 30x20 set just before differs from the GIF's
    // 12x8, which shows that the size is left alone and not reset.
    player.LoadFile(dir / "missing.gif");
    EXPECT_EQ(player.size(), QSize(30, 20));
    EXPECT_EQ(player.Picture(), 0);
    // (29, 19) is the bottom right pixel, outside the 12x8 area of the earlier GIF, so the
    // background has to fill the whole widget.
    EXPECT_EQ(player.grab().toImage().pixelColor(29, 19), QColor(0, 0, 255));
    player.LoadFile("");
    EXPECT_EQ(player.size(), QSize(30, 20));
}

TEST(GifPlayer, RaisesMouseUpWithButtonShiftAndPosition) {
    GifPlayer player;
    player.resize(40, 40);
    player.show();
    QSignalSpy spy(&player, &GifPlayer::MouseUp);
    QTest::mousePress(&player, Qt::RightButton, Qt::ShiftModifier, QPoint(7, 9));
    QTest::mouseRelease(&player, Qt::RightButton, Qt::ShiftModifier, QPoint(7, 9));
    // One press and release pair gives exactly one signal, carrying the button, the modifiers,
    // then x and y.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(spy[0][1].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
    EXPECT_EQ(spy[0][2].toInt(), 7);
    EXPECT_EQ(spy[0][3].toInt(), 9);
}

TEST(GifPlayer, ShipsAScanningAnimationThatFitsThePanel) {
    GifPlayer player;
    player.BackColor(QColor(236, 233, 216));
    player.LoadFile(std::string(VV_BIN_DIR) + "/loading.gif");
    EXPECT_GE(player.Picture(), 4);
    EXPECT_TRUE(player.TimerStatus());
    EXPECT_GE(player.height(), 24);
    EXPECT_LE(player.height(), 48);
    player.StopAnimate(true, true);
    const QImage shown = player.grab().toImage();
    // Transparent background shows the panel colour; the dots are drawn.
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(236, 233, 216));
    int drawn = 0;
    // Each comparison adds 0 or 1, so this counts the pixels of the middle row that differ from
    // the panel colour. More than a third of the row must differ.
    for (int x = 0; x < shown.width(); ++x) drawn += shown.pixelColor(x, shown.height() / 2) != QColor(236, 233, 216);
    EXPECT_GT(drawn, shown.width() / 3);
    // Setting VV_GIF_SHOT to a file name saves the grabbed picture there for a look by eye.
    // Without it nothing is written.
    if (const char* out = std::getenv("VV_GIF_SHOT")) shown.save(out);
}

// The scanning animation comes with a twin drawn at twice the size for dense
// screens. Both are made by tools/make-loading-gif: the files must be what
// the tool draws today.
TEST(GifPlayer, TheShippedAnimationsAreWhatTheirToolDraws) {
    TempDir dir;
    const std::pair<const char*, const char*> files[] = {{"1", "loading.gif"}, {"2", "loading@2x.gif"}};
    for (const auto& [scale, name] : files) {
        const std::string drawn = dir.path() + "/" + name;
        // Runs the tool and waits for its exit code. A failed run ends the test here, before a
        // missing or half-written file is compared.
        ASSERT_EQ(QProcess::execute(QString::fromUtf8(VV_BIN_DIR "/make-loading-gif"),
                                    {QString::fromStdString(drawn), QString::fromLatin1(scale)}),
                  0);
        // Compares the two files byte for byte, so a change to the tool's drawing also needs the
        // files under data to be made again.
        EXPECT_EQ(readFile(drawn), readFile(std::string(VV_SOURCE_DIR "/data/") + name)) << name;
    }
}

TEST(GifPlayer, ATwinAtTwiceTheSizePlaysInStepWithItsFile) {
    GifPlayer player;
    player.show();
    player.LoadFile(std::string(VV_BIN_DIR) + "/loading.gif");
    const GifPlayback* twin = player.densePlayback();
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(player.size(), QSize(player.playback().screenWidth(), player.playback().screenHeight()));
    EXPECT_EQ(twin->display().width, 2 * player.width());
    EXPECT_EQ(twin->display().height, 2 * player.height());
    // On its own timer, then frame by frame, then stopped on frame 1.
    const int start = player.playback().currentFrame();
    // The timer has been running since the load, so the test waits for a change from the frame
    // just read and not for a fixed number.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.playback().currentFrame() != start; }, 2000));
    EXPECT_EQ(twin->currentFrame(), player.playback().currentFrame());
    // The timer is stopped first, so that NextFrame alone moves the frames while the two playbacks
    // are compared.
    player.StopAnimate(false, false);
    for (int i = 0; i < 3; ++i) {
        player.NextFrame();
        EXPECT_EQ(twin->currentFrame(), player.playback().currentFrame());
    }
    player.StopAnimate(true, true);
    EXPECT_EQ(twin->currentFrame(), player.playback().currentFrame());
    EXPECT_EQ(twin->TimerStatus(), player.TimerStatus());

    // A twin that is not twice the size with as many frames is not used,
    // and a file without one has none.
    TempDir dir;
    const std::string one = readFile(std::string(VV_BIN_DIR) + "/loading.gif");
    writeFile(dir.path() + "/same.gif", one);
    // The same bytes under the @2x name give a twin with the right number of frames but the same
    // size, so the size alone must rule it out.
    writeFile(dir.path() + "/same@2x.gif", one);
    player.LoadFile(dir.path() + "/same.gif");
    EXPECT_EQ(player.densePlayback(), nullptr);
    player.LoadFile(twoFrames(dir));
    EXPECT_EQ(player.densePlayback(), nullptr);
}

// Run by HighDpi.Scale2.Controls (QT_SCALE_FACTOR=2).
TEST(GifHighDpi, TheTwinIsPaintedInsteadOfDoubledPixels) {
    GifPlayer player;
    player.BackColor(QColor(236, 233, 216));
    player.show();
    if (player.devicePixelRatioF() < 2) GTEST_SKIP() << "needs a screen with a device pixel ratio of 2 or more";
    player.LoadFile(std::string(VV_BIN_DIR) + "/loading.gif", true);
    ASSERT_NE(player.densePlayback(), nullptr);
    const QImage shown = player.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const GifSurface& d = player.densePlayback()->display();
    ASSERT_EQ(shown.size(), QSize(d.width, d.height));
    // This QImage only wraps the playback's pixel buffer, at 4 bytes per pixel and width * 4 per
    // line. The copy gives the image memory of its own.
    const QImage twin = QImage(reinterpret_cast<const uchar*>(d.pixels.data()), d.width, d.height, d.width * 4,
                               QImage::Format_RGB32)
                            .copy();
    EXPECT_EQ(shown, twin);
    // And that is not the file's own pixels doubled: the twin draws the
    // round edges with pixels of their own.
    const QImage doubled = player.displayImage().scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Fast scaling repeats pixels without blending, so each source pixel becomes a 2x2 block. An
    // equal picture would mean that the twin was not the one painted.
    EXPECT_NE(shown, doubled.convertToFormat(QImage::Format_RGB32));
}

}  // namespace
