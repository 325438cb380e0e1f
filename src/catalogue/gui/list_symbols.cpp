/*
 * Draws 13 by 13 pixel button pictures in memory with QPainter. The bars are painted over a
 * magenta canvas that the buttons later mask out, while the boxes cover it completely.
 */
#include "catalogue/gui/list_symbols.h"

#include <QPainter>

namespace vv::catalogue::gui {

namespace {

constexpr int kSize = 13;

QImage canvas() {
    QImage image(kSize, kSize, QImage::Format_RGB32);
    // Equal red and blue make this match kSymbolMask in either byte order. RGB32 holds no alpha,
    // so this colour alone marks transparency.
    image.fill(QColor(255, 0, 255));
    return image;
}

QImage bar(QColor color, bool vertical) {
    QImage image = canvas();
    QPainter p(&image);
    // Columns 1 to 11 and rows 5 to 7 centre the bar.
    p.fillRect(1, 5, 11, 3, color);
    if (vertical) p.fillRect(5, 1, 3, 11, color);
    return image;
}

QImage box(bool ticked) {
    QImage image = canvas();
    QPainter p(&image);
    p.fillRect(0, 0, kSize, kSize, QColor(0, 60, 116));
    p.fillRect(1, 1, kSize - 2, kSize - 2, Qt::white);
    if (ticked) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(QColor(33, 161, 33), 2));
        p.drawLine(3, 6, 5, 9);
        p.drawLine(5, 9, 10, 3);
    }
    return image;
}

}  // namespace

QImage addSymbol() { return bar(QColor(33, 140, 33), true); }
QImage removeSymbol() { return bar(QColor(200, 40, 40), false); }
QImage checkedSymbol() { return box(true); }
QImage clearedSymbol() { return box(false); }

}  // namespace vv::catalogue::gui
