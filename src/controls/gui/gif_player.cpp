#include "controls/gui/gif_player.h"

#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cctype>
#include <cmath>
#include <filesystem>

namespace vv::controls {

GifPlayer::GifPlayer(QWidget* parent) : QWidget(parent) {
    timer_.setInterval(playback_.timerInterval());
    connect(&timer_, &QTimer::timeout, this, &GifPlayer::onTimer);
    playback_.Resize(width(), height());
}

namespace {

// "dir/name@2x.gif" for "dir/name.gif" (blanks around the name ignored);
// empty when the name has no ".gif" ending.
std::string denseTwinOf(const std::string& fileName) {
    const auto first = fileName.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const std::string name = fileName.substr(first, fileName.find_last_not_of(' ') + 1 - first);
    if (name.size() < 4) return {};
    std::string ending = name.substr(name.size() - 4);
    for (char& c : ending) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ending != ".gif") return {};
    return name.substr(0, name.size() - 4) + "@2x" + name.substr(name.size() - 4);
}

}  // namespace

void GifPlayer::LoadFile(const std::string& FileName, bool DoNotStart) {
    playback_.LoadFile(FileName, DoNotStart);
    bool twinUsed = false;
    if (playback_.GifTotalFrames() > 0) {
        const std::string twin = denseTwinOf(FileName);
        std::error_code error;
        if (!twin.empty() && std::filesystem::is_regular_file(twin, error)) {
            // The twin of the last load is kept: loading the same file again
            // then shows the frames it decoded before.
            if (!dense_) dense_.emplace();
            dense_->BackColor(playback_.backColor());
            dense_->LoadFile(twin, DoNotStart);
            // A twin that does not match the file frame for frame is not used.
            twinUsed = dense_->GifTotalFrames() == playback_.GifTotalFrames() &&
                       dense_->screenWidth() == 2 * playback_.screenWidth() &&
                       dense_->screenHeight() == 2 * playback_.screenHeight();
        }
        resize(playback_.screenWidth(), playback_.screenHeight());
    }
    if (!twinUsed) dense_.reset();
    sync();
}

void GifPlayer::StopAnimate(bool StopAtFirstFrame, bool StopAtOnce) {
    both([&](GifPlayback& p) { p.StopAnimate(StopAtFirstFrame, StopAtOnce); });
    sync();
}

void GifPlayer::RestartAnimate() {
    both([](GifPlayback& p) { p.RestartAnimate(); });
    sync();
}

void GifPlayer::NextFrame() {
    both([](GifPlayback& p) { p.NextFrame(); });
    sync();
}

void GifPlayer::FinishCycleFast() {
    both([](GifPlayback& p) { p.FinishCycleFast(); });
    sync();
}

void GifPlayer::CopyTransImage() {
    both([](GifPlayback& p) { p.CopyTransImage(); });
    update();
}

void GifPlayer::BackColor(std::uint32_t vNewValue) {
    both([&](GifPlayback& p) { p.BackColor(vNewValue); });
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
    const qreal ratio = devicePixelRatioF();
    // The twin at twice the size on a dense screen, while it shows the same
    // frame as the file.
    const bool dense = ratio >= 2 && dense_ && dense_->currentFrame() == playback_.currentFrame();
    const GifSurface& d = dense ? dense_->display() : playback_.display();
    if (d.width == 0 || d.height == 0) return;
    QPainter painter(this);
    // Otherwise frames have as many pixels as the file: doubled pixels stay
    // sharp at a whole ratio, a fractional one is smoothed rather than made
    // uneven (the twin is smoothed above a ratio of 2).
    const qreal drawn = dense ? ratio / 2 : ratio;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, drawn != std::floor(drawn));
    // The image borrows the surface's pixels for this paint only.
    QImage image(reinterpret_cast<const uchar*>(d.pixels.data()), d.width, d.height, d.width * 4,
                 QImage::Format_RGB32);
    if (dense) image.setDevicePixelRatio(2);
    painter.drawImage(0, 0, image);
}

void GifPlayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    playback_.Resize(width(), height());
    if (dense_) dense_->Resize(2 * width(), 2 * height());
}

void GifPlayer::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit MouseUp(event->button(), event->modifiers(), at.x(), at.y());
}

void GifPlayer::onTimer() {
    both([](GifPlayback& p) { p.TimerStep(); });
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
