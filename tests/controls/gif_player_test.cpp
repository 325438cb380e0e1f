#include "controls/gif_fixtures.h"
#include "controls/gui/gif_player.h"
#include "support/test_env.h"

#include <QColor>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace vv::controls;
using namespace vv::test;

namespace {

std::string twoFrames(const TempDir& dir) {
    return writeGif(dir.path(), "two.gif",
                    WriteGif(fixtureImage(12, 8, {solidFrame(0, 0, 12, 8, 2, 2), solidFrame(0, 0, 6, 8, 3, 2)})));
}

TEST(GifPlayer, CreatedWhiteAndStoppedWithNothingLoaded) {
    GifPlayer player;
    player.resize(20, 10);
    EXPECT_FALSE(player.TimerStatus());
    EXPECT_EQ(player.Picture(), 0);
    EXPECT_EQ(player.displayImage().pixel(19, 9), QColor(Qt::white).rgb());
}

TEST(GifPlayer, PlaysOnItsOwnTimerAtTheScreenSize) {
    TempDir dir;
    GifPlayer player;
    player.resize(50, 50);
    player.show();
    player.LoadFile(twoFrames(dir));
    EXPECT_EQ(player.size(), QSize(12, 8));
    EXPECT_TRUE(player.TimerStatus());
    // Frame 2 (green on the left half) comes after 20 ms of frame 1.
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.playback().currentFrame() == 2; }, 2000));
    player.StopAnimate(false, false);
    EXPECT_FALSE(player.TimerStatus());
    QImage shown = player.grab().toImage();
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(shown.pixelColor(10, 1), QColor(Qt::red));

    player.RestartAnimate();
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.playback().currentFrame() == 2; }, 2000));
    player.FinishCycleFast();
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
    player.LoadFile(dir / "missing.gif");
    EXPECT_EQ(player.size(), QSize(30, 20));
    EXPECT_EQ(player.Picture(), 0);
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
    for (int x = 0; x < shown.width(); ++x) drawn += shown.pixelColor(x, shown.height() / 2) != QColor(236, 233, 216);
    EXPECT_GT(drawn, shown.width() / 3);
    if (const char* out = std::getenv("VV_GIF_SHOT")) shown.save(out);
}

}  // namespace
