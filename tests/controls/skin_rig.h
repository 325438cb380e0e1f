// A skinnable button on a shown window (offscreen platform), driven through
// real input events, and pixel helpers over the image it painted.
#pragma once

#include "controls/gui/skin_button.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <memory>

namespace vv::controls::test {

// A negative coordinate counts back from the right or bottom edge: in an image 183 wide, x = -1
// reads column 182. The size is added once, so x = -184 would still lie outside. Alpha is dropped.
inline Rgb pixelAt(const QImage& img, int x, int y) {
    if (x < 0) x += img.width();
    if (y < 0) y += img.height();
    QRgb p = img.pixel(x, y);
    return rgb(qRed(p), qGreen(p), qBlue(p));
}

// The host owns the button through Qt's parent link, so b is a plain pointer that nobody deletes.
// The pointer probe captures this, so a Rig has to stay at the address where it was built.
struct Rig {
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    SkinButton* b = nullptr;
    // Read afresh whenever the probe runs, so a test can change it between events.
    bool pointerOver = true;

    // The host is 40 larger each way and the button sits at 20, 20, which leaves a margin of 20 on
    // every side: 183 x 41 gives a host of 223 x 81.
    explicit Rig(int look = 2, int scheme = 1, QSize size = {183, 41}, const QString& caption = "OK") {
        host->resize(size.width() + 40, size.height() + 40);
        b = new SkinButton(host.get());
        b->setGeometry(20, 20, size.width(), size.height());
        b->setPointerProbe([this] { return pointerOver; });
        b->setButtonType(look);
        b->setColorScheme(scheme);
        b->setCaption(caption);
        host->show();
    }

    // The position is in the button's own coordinates. sendEvent runs the handlers before it
    // returns, so the event can live on the stack and the result can be checked at once.
    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint pos = {20, 20}) {
        QMouseEvent e(type, QPointF(pos), QPointF(b->mapToGlobal(pos)), button, held, Qt::NoModifier);
        QApplication::sendEvent(b, &e);
    }
    void hover(QPoint pos = {20, 20}) { mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, pos); }
    void press(Qt::MouseButton button = Qt::LeftButton) { mouse(QEvent::MouseButtonPress, button, button); }
    void release(Qt::MouseButton button = Qt::LeftButton) { mouse(QEvent::MouseButtonRelease, button, Qt::NoButton); }
    void click(Qt::MouseButton button = Qt::LeftButton) { press(button), release(button); }
    void key(QEvent::Type type, int key, const QString& text = {}, bool autoRepeat = false) {
        QKeyEvent e(type, key, Qt::NoModifier, text, autoRepeat);
        QApplication::sendEvent(b, &e);
    }
    void focus(bool in = true) {
        QFocusEvent e(in ? QEvent::FocusIn : QEvent::FocusOut);
        QApplication::sendEvent(b, &e);
    }
    const QImage& img() const { return b->renderedImage(); }
    Rgb px(int x, int y) const { return pixelAt(img(), x, y); }
    // Right and bottom are exclusive. Points outside the image are skipped, and the tests for x >=
    // 0 and y >= 0 also keep px from wrapping a negative point round to the far edge.
    int count(SkinRect r, Rgb c) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (x >= 0 && y >= 0 && x < img().width() && y < img().height() && px(x, y) == c) ++n;
        return n;
    }
    // Without antialiasing, glyph pixels carry the plain text colour instead of blends, which the
    // exact comparison in count needs.
    void crispFont(int points = 12) {
        QFont f = b->font();
        f.setPointSize(points);
        f.setStyleStrategy(QFont::NoAntialias);
        b->setFont(f);
    }
};

}  // namespace vv::controls::test
