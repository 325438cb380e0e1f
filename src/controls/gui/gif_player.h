// GifPlayer: the control that plays an animated GIF. The frames, the display
// surface and the timer step live in GifPlayback; this widget runs the real
// timer, paints the display and reports mouse releases.
//
// A file may come with a twin drawn at twice the size beside it ("name@2x.gif",
// the same frames and timing): on a screen with two or more device pixels to
// the logical one the twin is painted instead of doubled pixels. It plays in
// step with the file (every call is made on both); the file alone decides
// the control's size, timing and state.
#pragma once

#include "controls/gif_playback.h"

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string>

class QColor;

namespace vv::controls {

class GifPlayer : public QWidget {
    Q_OBJECT
public:
    explicit GifPlayer(QWidget* parent = nullptr);

    // Loads the file (a byte path; blanks around it are ignored). With frames
    // the control takes the GIF's logical screen size; without, it keeps its
    // size and shows the background colour.
    void LoadFile(const std::string& FileName, bool DoNotStart = false);
    // StopAtFirstFrame false: stop now on the frame on show. True with
    // StopAtOnce false: play on and stop once frame 1 is on show. Both true:
    // stop now and show frame 1.
    void StopAnimate(bool StopAtFirstFrame, bool StopAtOnce);
    void RestartAnimate();
    void NextFrame();
    void FinishCycleFast();
    void CopyTransImage();

    // Colour as 00BBGGRR (red in the low byte), or as a QColor.
    void BackColor(std::uint32_t vNewValue);
    void BackColor(const QColor& vNewValue);

    bool TimerStatus() const { return timer_.isActive(); }
    std::int16_t Picture() const { return playback_.Picture(); }
    int GifTotalFrames() const { return playback_.GifTotalFrames(); }

    const GifPlayback& playback() const { return playback_; }
    // The twin at twice the size, when one was loaded with the file.
    const GifPlayback* densePlayback() const { return dense_ ? &*dense_ : nullptr; }
    // The display surface as it is painted.
    QImage displayImage() const;

signals:
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void onTimer();
    // Makes the real timer and the widget follow the playback's state.
    void sync();

    // Does `step` on the file's playback and on its twin.
    template <typename Step>
    void both(Step step) {
        step(playback_);
        if (dense_) step(*dense_);
    }

    GifPlayback playback_;
    std::optional<GifPlayback> dense_;
    QTimer timer_;
};

}  // namespace vv::controls
