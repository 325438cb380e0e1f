/*
 * Drives the player through its public calls with files written to a temporary folder, and checks
 * the display pixels, current frame, timer state and interval after each step. No real timer is
 * waited for: TimerStep stands for one tick and NextFrame moves by hand. Loading with false starts
 * the animation at frame 0 with a cleared display, so the first tick shows frame 1; loading with
 * true shows frame 1 at once with the timer stopped. Expected values therefore depend on the exact
 * number of steps since the load.
 */
#include "controls/gif_fixtures.h"
#include "controls/gif_playback.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace vv::controls;
using namespace vv::test;

namespace {

// Read as RRGGBB this value would be yellow, so a missing swap of red and blue shows up as a wrong
// colour in the tests.
constexpr std::uint32_t kCyanBgr = 0x00FFFF00;  // 00BBGGRR: cyan
constexpr std::uint32_t kCyan = 0xFF00FFFF;

// GoogleTest builds a new fixture object for each test, so the player and folder start fresh.
// Within one test, save always writes the same name, so a later save replaces the earlier file.
class GifPlaybackTest : public ::testing::Test {
protected:
    std::string save(const GifWriterImage& image) { return writeGif(dir.path(), "a.gif", WriteGif(image)); }
    // Three 10 x 10 frames: red full screen, a green 4 x 4 square at 2,2
    // with the given disposal, a blue 2 x 2 square at 7,7.
    std::string threeFrames(int secondDisposal = 0) {
        // The delays of 5, 20 and 0 centiseconds appear in the tests as timer intervals of 50, 200
        // and 1 ms, which tells the frames apart by interval as well as by colour.
        return save(fixtureImage(10, 10, {solidFrame(0, 0, 10, 10, 2, 5), solidFrame(2, 2, 4, 4, 3, 20, secondDisposal),
                                          solidFrame(7, 7, 2, 2, 4, 0)}));
    }
    TempDir dir;
    GifPlayback play;
};

TEST_F(GifPlaybackTest, LoadStartsAnimationOrShowsFrameOne) {
    // The blanks around the path check that the name is trimmed before the file is opened.
    play.LoadFile("  " + threeFrames() + "  ", false);
    EXPECT_EQ(play.GifTotalFrames(), 3);
    EXPECT_EQ(play.Picture(), 3);
    EXPECT_TRUE(play.TimerStatus());
    EXPECT_EQ(play.currentFrame(), 0);
    EXPECT_EQ(play.display().width, 10);
    EXPECT_EQ(play.display().at(5, 5), kWhite) << "cleared until the first tick";

    play.LoadFile(threeFrames(), true);
    EXPECT_FALSE(play.TimerStatus());
    EXPECT_EQ(play.currentFrame(), 1);
    EXPECT_EQ(play.display().at(5, 5), kRed);
    EXPECT_EQ(play.timerInterval(), 50);
}

TEST_F(GifPlaybackTest, StepsDrawFramesAtTheirPositionsAndTakeTheirDelays) {
    play.LoadFile(threeFrames(), true);
    play.NextFrame();
    EXPECT_EQ(play.currentFrame(), 2);
    EXPECT_EQ(play.display().at(2, 2), kGreen);
    // The square starts at 2 and is 4 wide, so 5 is its last pixel. Points 6,6 and 1,1 lie just
    // outside it and must keep frame 1's red.
    EXPECT_EQ(play.display().at(5, 5), kGreen);
    EXPECT_EQ(play.display().at(6, 6), kRed);
    EXPECT_EQ(play.display().at(1, 1), kRed);
    EXPECT_EQ(play.timerInterval(), 200);
    play.NextFrame();
    EXPECT_EQ(play.display().at(7, 7), kBlue);
    EXPECT_EQ(play.display().at(3, 3), kGreen) << "disposal 0 keeps the frame";
    EXPECT_EQ(play.timerInterval(), 1) << "delay 0 shows for 1 ms";
    play.NextFrame();
    EXPECT_EQ(play.currentFrame(), 1) << "after the last frame comes frame 1";
}

TEST_F(GifPlaybackTest, DisposalTwoClearsThePreviousRectangleToTheBackground) {
    play.BackColor(kCyanBgr);
    play.LoadFile(threeFrames(2), true);
    // The first step draws the green square. Its disposal is applied only by the second step,
    // before blue is drawn.
    play.NextFrame();
    play.NextFrame();
    EXPECT_EQ(play.display().at(2, 2), kCyan);
    EXPECT_EQ(play.display().at(5, 5), kCyan);
    EXPECT_EQ(play.display().at(6, 6), kRed) << "only the green square's rectangle";
    EXPECT_EQ(play.display().at(1, 1), kRed);
    EXPECT_EQ(play.display().at(7, 7), kBlue);
}

TEST_F(GifPlaybackTest, DisposalThreeRestoresWhatWasUnderTheFrame) {
    play.LoadFile(threeFrames(3), true);
    play.NextFrame();
    // Still green here: the restore waits for the next step, which brings back the red that frame
    // 1 left.
    EXPECT_EQ(play.display().at(3, 3), kGreen);
    play.NextFrame();
    EXPECT_EQ(play.display().at(3, 3), kRed);
    EXPECT_EQ(play.display().at(7, 7), kBlue);
}

TEST_F(GifPlaybackTest, TransparentPixelsLeaveTheDisplayUnchanged) {
    GifWriterFrame top = solidFrame(0, 0, 4, 1, 6, 10);
    top.indices = {6, 0, 1, 6};  // transparent, white, black, transparent
    top.transparentIndex = 6;
    play.BackColor(kCyanBgr);
    play.LoadFile(save(fixtureImage(4, 1, {solidFrame(0, 0, 4, 1, 2, 10), top})), true);
    EXPECT_EQ(play.display().at(0, 0), kRed);
    play.NextFrame();
    const std::vector<std::uint32_t> expected{kRed, kWhite, kBlack, kRed};
    EXPECT_EQ(play.display().pixels, expected);

    // On the background colour alone.
    play.LoadFile(save(fixtureImage(4, 1, {top})), true);
    // With no frame drawn before it, the transparent ends show the background set by BackColor,
    // not the red of the earlier file.
    EXPECT_EQ(play.display().pixels, (std::vector<std::uint32_t>{kCyan, kWhite, kBlack, kCyan}));
}

TEST_F(GifPlaybackTest, FramesReachingPastTheScreenAreClipped) {
    // The second frame covers 4 to 12 on a 6 x 6 screen, so only 4 and 5 are visible. The third
    // lies wholly outside: it still counts as a frame but draws nothing.
    play.LoadFile(save(fixtureImage(6, 6, {solidFrame(0, 0, 6, 6, 2, 10), solidFrame(4, 4, 9, 9, 3, 10, 2),
                                           solidFrame(60000, 60000, 2, 2, 4, 10)})),
                  true);
    ASSERT_EQ(play.GifTotalFrames(), 3);
    play.NextFrame();
    EXPECT_EQ(play.display().at(5, 5), kGreen);
    EXPECT_EQ(play.display().at(3, 3), kRed);
    play.NextFrame();
    // No BackColor was set in this test, so the cleared area shows the default white.
    EXPECT_EQ(play.display().at(5, 5), kWhite) << "the disposal rectangle is clipped too";
    play.Resize(100, 100);  // a display larger than the screen: still nothing past it
    // Two steps wrap from frame 3 to frame 1 and on to the green frame 2. Point 8,8 is inside that
    // frame's rectangle and the enlarged display but past the 6 x 6 screen, so it must stay white.
    play.NextFrame();
    play.NextFrame();
    EXPECT_EQ(play.display().at(8, 8), kWhite);
}

TEST_F(GifPlaybackTest, ScreenOfZeroWidthDrawsNothing) {
    play.LoadFile(save(fixtureImage(0, 8, {solidFrame(0, 0, 4, 4, 2, 10), solidFrame(0, 0, 4, 4, 3, 10, 2)})), true);
    EXPECT_EQ(play.GifTotalFrames(), 2);
    EXPECT_EQ(play.display().width, 0);
    // The first step draws frame 2 and the second wraps to frame 1, which also runs frame 2's
    // disposal on a display without pixels.
    play.NextFrame();
    play.NextFrame();
    EXPECT_TRUE(play.display().pixels.empty());
}

TEST_F(GifPlaybackTest, StopAnimateInItsThreeWays) {
    // Not running: nothing happens.
    play.LoadFile(threeFrames(), true);
    play.StopAnimate(true, true);
    EXPECT_EQ(play.currentFrame(), 1);
    EXPECT_FALSE(play.TimerStatus());

    // Stop at once on the frame on show.
    play.LoadFile(threeFrames(), false);
    // Two ticks are needed to reach frame 2, because the load leaves the player at frame 0.
    play.TimerStep();
    play.TimerStep();
    play.StopAnimate(false, true);
    EXPECT_FALSE(play.TimerStatus());
    EXPECT_EQ(play.currentFrame(), 2);

    // Play on to frame 1, then stop.
    play.RestartAnimate();
    EXPECT_TRUE(play.TimerStatus());
    play.StopAnimate(true, false);
    EXPECT_TRUE(play.TimerStatus());
    play.TimerStep();
    EXPECT_TRUE(play.TimerStatus());
    EXPECT_EQ(play.timerInterval(), 1) << "normal speed: frame 3's own delay";
    play.TimerStep();
    EXPECT_EQ(play.currentFrame(), 1);
    EXPECT_FALSE(play.TimerStatus());

    // Both: stop now, clear and show frame 1.
    play.RestartAnimate();
    // From frame 1, two ticks reach frame 3, whose blue square must be gone after the combined
    // stop.
    play.TimerStep();
    play.TimerStep();
    EXPECT_EQ(play.display().at(7, 7), kBlue);
    play.StopAnimate(true, true);
    EXPECT_FALSE(play.TimerStatus());
    EXPECT_EQ(play.currentFrame(), 1);
    EXPECT_EQ(play.display().at(7, 7), kRed);
}

TEST_F(GifPlaybackTest, FinishCycleFastPlaysTheRestAtOneMillisecondAndStopsOnFrameOne) {
    // Called with nothing loaded, this must leave the timer stopped.
    play.FinishCycleFast();
    EXPECT_FALSE(play.TimerStatus());
    play.LoadFile(threeFrames(), false);
    play.TimerStep();
    play.FinishCycleFast();
    play.TimerStep();
    EXPECT_EQ(play.currentFrame(), 2);
    EXPECT_EQ(play.timerInterval(), 1) << "frame 2's own delay is 200";
    EXPECT_TRUE(play.TimerStatus());
    // These ticks show frame 3 and then frame 1, where the fast run ends and the timer stops.
    play.TimerStep();
    play.TimerStep();
    EXPECT_EQ(play.currentFrame(), 1);
    EXPECT_FALSE(play.TimerStatus());
    play.RestartAnimate();
    play.TimerStep();
    EXPECT_EQ(play.timerInterval(), 200) << "the fast finish is over";
}

// A file loaded again shows the frames decoded the first time, unless its
// bytes changed: it starts over either way.
TEST_F(GifPlaybackTest, LoadingAFileAgainStartsItOverAndShowsWhatItHoldsNow) {
    const std::string path = threeFrames();
    play.LoadFile(path, false);
    play.TimerStep();
    play.TimerStep();
    ASSERT_EQ(play.currentFrame(), 2);
    // Leaves the player in a stop request just before the reload. The checks below expect a
    // running timer and frame 0, so no part of that request may survive the load.
    play.StopAnimate(false, false);

    play.LoadFile(path, false);
    EXPECT_EQ(play.GifTotalFrames(), 3);
    EXPECT_TRUE(play.TimerStatus());
    EXPECT_EQ(play.currentFrame(), 0);
    EXPECT_EQ(play.display().at(5, 5), kWhite) << "cleared until the first tick";
    play.TimerStep();
    EXPECT_EQ(play.display().at(5, 5), kRed);
    EXPECT_EQ(play.timerInterval(), 50);

    // The same name, other bytes: a yellow 3 x 3 picture of one frame.
    ASSERT_EQ(save(fixtureImage(3, 3, {solidFrame(0, 0, 3, 3, 5, 100)})), path);
    play.LoadFile(path, false);
    EXPECT_EQ(play.GifTotalFrames(), 1);
    EXPECT_EQ(play.display().width, 3);
    EXPECT_EQ(play.display().at(1, 1), kYellow);

    // Frames given directly are not mistaken for the file's.
    play.LoadFrames({}, false);
    // The file is unchanged since its last load, but the frames now held came from LoadFrames.
    // Loading the path again must bring back its yellow frame and not keep the empty set.
    EXPECT_EQ(play.GifTotalFrames(), 0);
    play.LoadFile(path, true);
    EXPECT_EQ(play.GifTotalFrames(), 1);
    EXPECT_EQ(play.display().at(1, 1), kYellow);
}

TEST_F(GifPlaybackTest, OneFrameFileIsShownOnceAndTheTimerStaysStopped) {
    // Although false asks for animation, a single frame is drawn at once without a tick. The
    // interval is 1, not the 1000 ms that its delay of 100 centiseconds would give.
    play.LoadFile(save(fixtureImage(3, 3, {solidFrame(0, 0, 3, 3, 5, 100)})), false);
    EXPECT_EQ(play.GifTotalFrames(), 1);
    EXPECT_FALSE(play.TimerStatus());
    EXPECT_EQ(play.timerInterval(), 1);
    EXPECT_EQ(play.display().at(1, 1), kYellow);
    // Neither a restart nor a tick may set the timer running for a single frame.
    play.RestartAnimate();
    play.TimerStep();
    EXPECT_FALSE(play.TimerStatus());
}

TEST_F(GifPlaybackTest, BlankOrBadFileLeavesNothingLoadedAndTheDisplayCleared) {
    // Only the six signature bytes, with no screen descriptor after them.
    const std::string bad = writeGif(dir.path(), "bad.gif", "GIF89a");
    for (const std::string& name : {std::string("   "), std::string(""), dir / "missing.gif", bad}) {
        play.LoadFile(threeFrames(), false);
        // The tick paints the display red, so the white pixel expected after the failed load
        // proves that it was cleared.
        play.TimerStep();
        play.LoadFile(name, false);
        EXPECT_EQ(play.Picture(), 0) << name;
        EXPECT_FALSE(play.TimerStatus());
        EXPECT_EQ(play.display().width, 10) << "keeps its size";
        EXPECT_EQ(play.display().at(5, 5), kWhite);
        // Stepping with no frames loaded must do no harm.
        play.NextFrame();
        play.RestartAnimate();
        EXPECT_FALSE(play.TimerStatus()) << "nothing loaded: nothing to start";
    }
    // A name made only of blanks is trimmed before it is kept, so it reads back empty.
    play.LoadFile("  ", false);
    EXPECT_EQ(play.fileName(), "");
}

}  // namespace
