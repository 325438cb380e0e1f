#include "controls/gui/gif_player.h"

#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace vv::controls {

GifPlayer::GifPlayer(QWidget* parent) : QWidget(parent) {
    timer_.setInterval(playback_.timerInterval());
    connect(&timer_, &QTimer::timeout, this, &GifPlayer::onTimer);
    playback_.Resize(width(), height());
}

void GifPlayer::LoadFile(const std::string& FileName, bool DoNotStart) {
    playback_.LoadFile(FileName, DoNotStart);
    if (playback_.GifTotalFrames() > 0) resize(playback_.screenWidth(), playback_.screenHeight());
    sync();
}

void GifPlayer::StopAnimate(bool StopAtFirstFrame, bool StopAtOnce) {
    playback_.StopAnimate(StopAtFirstFrame, StopAtOnce);
    sync();
}

void GifPlayer::RestartAnimate() {
    playback_.RestartAnimate();
    sync();
}

void GifPlayer::NextFrame() {
    playback_.NextFrame();
    sync();
}

void GifPlayer::FinishCycleFast() {
    playback_.FinishCycleFast();
    sync();
}

void GifPlayer::CopyTransImage() {
    playback_.CopyTransImage();
    update();
}

void GifPlayer::BackColor(std::uint32_t vNewValue) {
    playback_.BackColor(vNewValue);
    update();
}

void GifPlayer::BackColor(const QColor& vNewValue) {
    const QColor rgb = vNewValue.toRgb();
    BackColor(static_cast<std::uint32_t>(rgb.red()) | static_cast<std::uint32_t>(rgb.green()) << 8 |
              static_cast<std::uint32_t>(rgb.blue()) << 16);
}

QImage GifPlayer::displayImage() const {
    const GifSurface& d = playback_.display();
    return QImage(reinterpret_cast<const uchar*>(d.pixels.data()), d.width, d.height, d.width * 4,
                  QImage::Format_RGB32)
        .copy();
}

void GifPlayer::paintEvent(QPaintEvent*) {
    const GifSurface& d = playback_.display();
    if (d.width == 0 || d.height == 0) return;
    QPainter painter(this);
    // Frames have as many pixels as the file: doubled pixels stay sharp at a
    // whole ratio, a fractional one is smoothed rather than made uneven.
    const qreal ratio = devicePixelRatioF();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, ratio != std::floor(ratio));
    // The image borrows the surface's pixels for this paint only.
    painter.drawImage(0, 0, QImage(reinterpret_cast<const uchar*>(d.pixels.data()), d.width, d.height,
                                   d.width * 4, QImage::Format_RGB32));
}

void GifPlayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    playback_.Resize(width(), height());
}

void GifPlayer::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit MouseUp(event->button(), event->modifiers(), at.x(), at.y());
}

void GifPlayer::onTimer() {
    playback_.TimerStep();
    sync();
}

void GifPlayer::sync() {
    if (playback_.TimerStatus()) {
        // Changing the interval restarts a running timer, so only on change:
        // after a tick that is exactly the restart the next delay needs.
        if (timer_.interval() != playback_.timerInterval() || !timer_.isActive())
            timer_.start(playback_.timerInterval());
    } else {
        timer_.stop();
        timer_.setInterval(playback_.timerInterval());
    }
    update();
}

}  // namespace vv::controls
