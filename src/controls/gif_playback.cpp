/*
 * Plays decoded frames onto a display surface. Loading resets the playback state, sizes the
 * surface and either sets the timer flag or draws the first frame directly. Each TimerStep then
 * moves to the next frame, undoes the previous one, saves what the new one will cover if needed,
 * and draws it. The timer is only a flag and an interval here, so the owner has to call TimerStep.
 * The current frame counts from 1, with 0 meaning that none has been drawn since the start.
 */
#include "controls/gif_playback.h"

#include "platform/files.h"

#include <algorithm>
#include <limits>

namespace vv::controls {

namespace {

// Swaps red and blue and makes the pixel opaque: 000000FF, red, becomes FFFF0000.
std::uint32_t displayPixel(std::uint32_t bgr) {
    const std::uint32_t r = bgr & 0xFF, g = (bgr >> 8) & 0xFF, b = (bgr >> 16) & 0xFF;
    return kGifOpaque | (r << 16) | (g << 8) | b;
}

std::string trimBlanks(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The part of a width x height rectangle at (left, top) that lies inside
// [0, maxWidth) x [0, maxHeight); empty (x0 >= x1) when none does.
struct Clip {
    int x0, y0, x1, y1;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};
// Clamps the two edges, not the size. With a maximum width of 10, left -5 and width 20 give 0 to
// 10, while left 12 and width 4 give 10 to 10, which is empty. The maxima must not be negative.
Clip clip(long left, long top, long width, long height, int maxWidth, int maxHeight) {
    return {static_cast<int>(std::clamp<long>(left, 0, maxWidth)),
            static_cast<int>(std::clamp<long>(top, 0, maxHeight)),
            static_cast<int>(std::clamp<long>(left + width, 0, maxWidth)),
            static_cast<int>(std::clamp<long>(top + height, 0, maxHeight))};
}

}  // namespace

GifPlayback::GifPlayback() { Resize(0, 0); }

void GifPlayback::LoadFile(const std::string& FileName, bool DoNotStart) {
    stopAtFirstFrame_ = false;
    fastFinish_ = false;
    clearDisplay();
    stopTimer();
    fileName_ = trimBlanks(FileName);
    // A name of nothing but spaces unloads the animation. `current_` keeps its value, which is why
    // CopyTransImage checks it against the frame count.
    if (fileName_.empty()) {
        frames_ = {};
        decodedFrom_.reset();
        return;
    }
    // A read error ends the file there; the frames before it still show.
    std::string bytes = platform::readFileUpTo(fileName_, std::numeric_limits<std::size_t>::max()).bytes;
    // The scanning animation is loaded at every scan start: the same bytes
    // as the last load give the same frames, so those are shown again
    // rather than decoded again (which holds the window up for 8-18 ms).
    if (decodedFrom_ && *decodedFrom_ == bytes) {
        startFrames(DoNotStart);
        return;
    }
    frames_ = DecodeGifFrames(bytes);
    // Moved only after decoding, which reads these bytes through a view.
    decodedFrom_ = std::move(bytes);
    startFrames(DoNotStart);
}

void GifPlayback::LoadFrames(GifFrameSet frames, bool DoNotStart) {
    frames_ = std::move(frames);
    // Without this, a later LoadFile with the bytes of an earlier load would show these frames
    // instead of its own.
    decodedFrom_.reset();
    startFrames(DoNotStart);
}

void GifPlayback::startFrames(bool DoNotStart) {
    stopAtFirstFrame_ = false;
    fastFinish_ = false;
    // Cleared before Resize, which would otherwise carry the old picture over into the new
    // surface.
    clearDisplay();
    stopTimer();
    if (frames_.frames.empty()) return;
    Resize(frames_.width, frames_.height);
    // Zero makes the next TimerStep land on frame 1. When the timer is started instead, the
    // display stays blank until that step.
    current_ = 0;
    if (GifTotalFrames() >= 2 && !DoNotStart)
        startTimer();
    else
        TimerStep();
}

// Without StopAtFirstFrame the frame on show is frozen. With it, playback either runs on until
// TimerStep comes round to frame 1, or jumps there now if StopAtOnce is set. A pending stop is
// cancelled first, even when the timer is not running.
void GifPlayback::StopAnimate(bool StopAtFirstFrame, bool StopAtOnce) {
    stopAtFirstFrame_ = false;
    fastFinish_ = false;
    if (!timerRunning_) return;
    if (!StopAtFirstFrame) {
        stopTimer();
    } else if (!StopAtOnce) {
        stopAtFirstFrame_ = true;
    } else {
        stopTimer();
        // Frame 1 has to be drawn on a clean surface, so both the position and the display are
        // reset before the step.
        current_ = 0;
        clearDisplay();
        TimerStep();
    }
}

void GifPlayback::RestartAnimate() {
    if (GifTotalFrames() == 0) return;
    stopAtFirstFrame_ = false;
    fastFinish_ = false;
    // Playback goes on from the current frame; nothing is drawn until the next step.
    startTimer();
}

void GifPlayback::NextFrame() {
    if (GifTotalFrames() == 0) return;
    stopAtFirstFrame_ = false;
    fastFinish_ = false;
    TimerStep();
}

void GifPlayback::FinishCycleFast() {
    if (!timerRunning_) return;
    // The short interval is set by TimerStep, so the frame on show still gets the interval it
    // already has.
    stopAtFirstFrame_ = true;
    fastFinish_ = true;
}

void GifPlayback::TimerStep() {
    const int total = GifTotalFrames();
    if (total == 0) return;
    // With three frames this runs 0, 1, 2, 3, 1. On the first step after a start the last frame
    // counts as the previous one, though it was not shown; its disposal changes nothing then, as
    // the display is plain background and no area is saved.
    current_ = current_ % total + 1;
    const GifFrame& previous = frames_.frames[static_cast<std::size_t>(current_ == 1 ? total : current_ - 1) - 1];
    const GifFrame& frame = frames_.frames[static_cast<std::size_t>(current_) - 1];

    // The undo must come before saveUnder, or the saved area would still contain the previous
    // picture.
    switch (previous.disposal) {
    case 2:
        fillRect(previous.left, previous.top, previous.picture.width, previous.picture.height,
                 displayPixel(backColor_));
        break;
    case 3:
        restoreUnder();
        break;
    default:
        // 0 and 1 keep the frame; 4 to 7 are undefined and treated alike.
        break;
    }
    if (frame.disposal == 3)
        saveUnder(frame);
    else
        haveSavedUnder_ = false;
    CopyTransImage();

    timerInterval_ = fastFinish_ ? 1 : frame.delayMs;
    // Tested after drawing, so playback halts with frame 1 already on show.
    if (stopAtFirstFrame_ && current_ == 1) {
        stopTimer();
        stopAtFirstFrame_ = false;
        fastFinish_ = false;
    }
    if (total == 1) {
        timerInterval_ = 1;
        stopTimer();
    }
}

void GifPlayback::CopyTransImage() {
    // Covers the time before the first step as well as a position left from a longer animation.
    if (current_ < 1 || current_ > GifTotalFrames()) return;
    const GifFrame& frame = frames_.frames[static_cast<std::size_t>(current_) - 1];
    // The work surfaces have the logical screen size: nothing is drawn past it.
    const Clip c = clip(frame.left, frame.top, frame.picture.width, frame.picture.height,
                        std::min(display_.width, frames_.width), std::min(display_.height, frames_.height));
    if (c.empty()) return;
    for (int y = c.y0; y < c.y1; ++y) {
        const std::uint32_t* src = &frame.picture.pixels[static_cast<std::size_t>(y - frame.top) * frame.picture.width];
        std::uint32_t* dst = &display_.pixels[static_cast<std::size_t>(y) * display_.width];
        // `x` and `y` are display positions, so the frame's offset is taken off to find the
        // source: with the frame at left 5, display column 7 reads source column 2.
        for (int x = c.x0; x < c.x1; ++x) {
            // Transparent pixels were made 0 at load time by the mask rule.
            const std::uint32_t pixel = src[x - frame.left];
            if (pixel != 0) dst[x] = pixel;
        }
    }
}

void GifPlayback::BackColor(std::uint32_t vNewValue) {
    backColor_ = vNewValue & 0x00FFFFFF;
    // The surface takes the new colour at once; the frame on show stays.
    clearDisplay();
    CopyTransImage();
}

void GifPlayback::Resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == display_.width && height == display_.height && !display_.pixels.empty()) return;
    GifSurface resized{width, height,
                       std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, displayPixel(backColor_))};
    // The overlap keeps its place at the top left. Going from 100 x 80 to 60 x 120 keeps 60 x 80
    // pixels, and rows 80 to 119 get the background colour.
    const int keepW = std::min(width, display_.width), keepH = std::min(height, display_.height);
    for (int y = 0; keepW > 0 && y < keepH; ++y)
        std::copy_n(display_.pixels.data() + static_cast<std::size_t>(y) * display_.width, keepW,
                    resized.pixels.data() + static_cast<std::size_t>(y) * width);
    display_ = std::move(resized);
    // The saved area may reach past the new surface, and restoreUnder copies without clipping.
    haveSavedUnder_ = false;
}

void GifPlayback::clearDisplay() {
    std::fill(display_.pixels.begin(), display_.pixels.end(), displayPixel(backColor_));
    // The saved pixels belong to the contents just wiped and must not come back.
    haveSavedUnder_ = false;
}

void GifPlayback::fillRect(int left, int top, int width, int height, std::uint32_t pixel) {
    const Clip c = clip(left, top, width, height, display_.width, display_.height);
    if (c.empty()) return;
    for (int y = c.y0; y < c.y1; ++y)
        std::fill(&display_.pixels[static_cast<std::size_t>(y) * display_.width + c.x0],
                  &display_.pixels[static_cast<std::size_t>(y) * display_.width + c.x1], pixel);
}

// Must run before the frame is drawn. Only the part inside the display is kept, packed without
// gaps, so its rows are savedUnder_.width apart and not display_.width.
void GifPlayback::saveUnder(const GifFrame& frame) {
    const Clip c = clip(frame.left, frame.top, frame.picture.width, frame.picture.height, display_.width,
                        display_.height);
    haveSavedUnder_ = !c.empty();
    if (!haveSavedUnder_) return;
    savedLeft_ = c.x0;
    savedTop_ = c.y0;
    savedUnder_.width = c.x1 - c.x0;
    savedUnder_.height = c.y1 - c.y0;
    savedUnder_.pixels.resize(static_cast<std::size_t>(savedUnder_.width) * savedUnder_.height);
    for (int y = 0; y < savedUnder_.height; ++y)
        std::copy_n(&display_.pixels[static_cast<std::size_t>(savedTop_ + y) * display_.width + savedLeft_],
                    savedUnder_.width, &savedUnder_.pixels[static_cast<std::size_t>(y) * savedUnder_.width]);
}

void GifPlayback::restoreUnder() {
    if (!haveSavedUnder_) return;
    for (int y = 0; y < savedUnder_.height; ++y)
        std::copy_n(&savedUnder_.pixels[static_cast<std::size_t>(y) * savedUnder_.width], savedUnder_.width,
                    &display_.pixels[static_cast<std::size_t>(savedTop_ + y) * display_.width + savedLeft_]);
    // A saved area serves one step only.
    haveSavedUnder_ = false;
}

}  // namespace vv::controls
