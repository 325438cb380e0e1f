// The animated GIF control without its window: the loaded frames, the
// display surface, the timer's state and the timer step. The widget owns one
// of these, runs a real timer as timerRunning()/timerInterval() say, and
// paints display().
#pragma once

#include "controls/gif_frames.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vv::controls {

// The display surface: 0xFFRRGGBB pixels, always the size of the control.
struct GifSurface {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

class GifPlayback {
public:
    GifPlayback();

    // Loads and shows or starts a file. After it, screenSize() holds the size
    // the control takes when the load found frames.
    void LoadFile(const std::string& FileName, bool DoNotStart);
    // The part of LoadFile after reading: shows or starts frames already
    // decoded (no frames: the display stays cleared).
    void LoadFrames(GifFrameSet frames, bool DoNotStart);
    void StopAnimate(bool StopAtFirstFrame, bool StopAtOnce);
    void RestartAnimate();
    void NextFrame();
    void FinishCycleFast();
    void CopyTransImage();
    // Shows the next frame after undoing the previous one by its disposal
    // method: 0 and 1 leave it, 2 fills its rectangle with the background
    // colour, 3 puts back what lay under it; 4 to 7 are undefined and leave
    // it like 0. The frame is then drawn with CopyTransImage.
    void TimerStep();

    // Colour as 00BBGGRR (red in the low byte).
    void BackColor(std::uint32_t vNewValue);
    std::uint32_t backColor() const { return backColor_; }

    // The control was resized: the display follows, keeping what it shows
    // where it still fits.
    void Resize(int width, int height);

    bool TimerStatus() const { return timerRunning_; }
    int timerInterval() const { return timerInterval_; }
    std::int16_t Picture() const { return static_cast<std::int16_t>(GifTotalFrames()); }
    int GifTotalFrames() const { return static_cast<int>(frames_.frames.size()); }
    int currentFrame() const { return current_; }
    const std::string& fileName() const { return fileName_; }
    int screenWidth() const { return frames_.width; }
    int screenHeight() const { return frames_.height; }
    const GifSurface& display() const { return display_; }

private:
    // Shows or starts frames_ from their first frame.
    void startFrames(bool DoNotStart);
    void clearDisplay();
    void fillRect(int left, int top, int width, int height, std::uint32_t pixel);
    void saveUnder(const GifFrame& frame);
    void restoreUnder();
    void startTimer() { timerRunning_ = true; }
    void stopTimer() { timerRunning_ = false; }

    GifFrameSet frames_;
    // The file bytes frames_ were decoded from by LoadFile; none after
    // LoadFrames.
    std::optional<std::string> decodedFrom_;
    GifSurface display_;
    std::uint32_t backColor_ = 0x00FFFFFF;
    int current_ = 0;
    bool stopAtFirstFrame_ = false;
    bool fastFinish_ = false;
    std::string fileName_;
    bool timerRunning_ = false;
    int timerInterval_ = 10;
    // What lay under a frame with disposal 3 before it was drawn, so that
    // the next step can put it back.
    GifSurface savedUnder_;
    int savedLeft_ = 0;
    int savedTop_ = 0;
    bool haveSavedUnder_ = false;
};

}  // namespace vv::controls
