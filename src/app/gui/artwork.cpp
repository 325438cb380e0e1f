/*
 * Paints small icons and one larger picture into transparent pixmaps, entirely with QPainter
 * shapes. Both public functions build a Canvas, paint through its painter, end that painter and
 * return the pixmap. Icons go through drawIcon, which works in a 16 by 16 unit square whatever the
 * pixel size; the welcome picture works in logical pixels. The helpers for a page, a broom and a
 * bin take their position as arguments, so both functions reuse them. Later shapes cover earlier
 * ones, and the helpers leave their own pen and brush set on the painter, so the order of calls
 * matters.
 */
#include "app/gui/artwork.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace vv::app::art {

namespace {

// QColor, unlike QPixmap, needs no running application, so these can be built at namespace scope
// before main starts.
const QColor kBlue(0, 70, 213);
const QColor kDarkBlue(20, 50, 120);
const QColor kSky(120, 170, 235);
const QColor kGrey(90, 96, 110);
const QColor kLightGrey(214, 218, 226);
const QColor kOlive(115, 140, 49);
const QColor kGreen(126, 154, 54);
const QColor kWood(150, 96, 40);
const QColor kStraw(238, 196, 72);
const QColor kRed(200, 60, 50);

// A canvas of `size` logical pixels, painted in a 16-unit square (icons) or
// in logical pixels (pictures) with antialiasing.
struct Canvas {
    // The pixmap is declared before the painter so that it is destroyed after it: a painter must
    // not outlive the device it paints on.
    QPixmap pixmap;
    QPainter painter;
    // The pixmap holds size times the screen's ratio in device pixels, and setting the ratio
    // before the painter begins lets all coordinates stay logical. A 32 pixel icon on a screen of
    // ratio 2 gets 64 by 64 device pixels, and with 16 units each unit spans 2 logical or 4 device
    // pixels. Passing 0 units leaves the painter unscaled.
    Canvas(QSize size, qreal units) : pixmap(size * dpr()) {
        pixmap.setDevicePixelRatio(dpr());
        pixmap.fill(Qt::transparent);
        painter.begin(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        if (units > 0) painter.scale(size.width() / units, size.height() / units);
    }
    // Without an application object there is no screen ratio to ask for, so one device pixel per
    // logical pixel is used.
    static qreal dpr() { return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0; }
};

// Widths are in the painter's current units, so 0.8 in a 32 pixel icon becomes 1.6 logical pixels.
// The round caps reach half a width past each end point, which shapes close to the edge must leave
// room for.
QPen pen(const QColor& color, qreal width) { return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// The fold is 35% of the width, measured along both the top and the right edge. For a page 8 wide
// at (2, 1.5) it is 2.8, so the corner is cut from (7.2, 1.5) to (10, 4.3), and the two extra
// lines draw the turned-down flap.
void document(QPainter& p, QRectF r) {
    const qreal fold = r.width() * 0.35;
    QPainterPath page;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - fold, r.top());
    page.lineTo(r.right(), r.top() + fold);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    p.setPen(pen(kGrey, 0.8));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

void chip(QPainter& p, bool printed) {
    p.setPen(pen(kGrey, 0.9));
    // One loop value serves as x for the top and bottom pins and as y for the side pins, giving
    // three on each side. The pins end at 3.5 and 12.5, exactly where the body drawn next has its
    // edges.
    for (qreal at : {5.5, 8.0, 10.5}) {
        p.drawLine(QPointF(at, 1.5), QPointF(at, 3.5));
        p.drawLine(QPointF(at, 12.5), QPointF(at, 14.5));
        p.drawLine(QPointF(1.5, at), QPointF(3.5, at));
        p.drawLine(QPointF(12.5, at), QPointF(14.5, at));
    }
    p.setPen(pen(QColor(40, 44, 52), 0.8));
    p.setBrush(QColor(60, 66, 80));
    p.drawRoundedRect(QRectF(3.5, 3.5, 9, 9), 1, 1);
    if (printed) {
        // The name printed on the package.
        p.setPen(pen(QColor(230, 232, 236), 0.9));
        p.drawLine(QPointF(5.5, 6.5), QPointF(10.5, 6.5));
        p.drawLine(QPointF(5.5, 8.5), QPointF(10.5, 8.5));
        p.drawLine(QPointF(5.5, 10.5), QPointF(8.5, 10.5));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 205, 215));
        p.drawEllipse(QPointF(5.5, 5.5), 0.9, 0.9);  // the pin-1 mark
        p.setBrush(kSky);
        p.drawRect(QRectF(6.5, 6.5, 3, 3));  // the die
    }
}

// The broom may point in any direction because its shape is built from two unit vectors, one along
// the handle and one across it. The points top and foot must differ, since their distance is the
// divisor. The bristles reach 0.9 of width beyond foot, so the drawing extends past that point.
void broom(QPainter& p, QPointF top, QPointF foot, qreal width) {
    // The handle, then the bristles fanning out at its foot.
    p.setPen(pen(kWood, width * 0.18));
    p.drawLine(top, foot);
    const QPointF along = (foot - top) / std::hypot(foot.x() - top.x(), foot.y() - top.y());
    // Turning the unit vector by 90 degrees swaps its parts and negates one. For a handle from
    // (14, 2) to (9.5, 8.5), along is about (-0.57, 0.82) and across about (-0.82, -0.57).
    const QPointF across(-along.y(), along.x());
    const qreal length = width * 0.9;
    QPainterPath bristles;
    bristles.moveTo(foot + across * width * 0.22);
    bristles.lineTo(foot - across * width * 0.22);
    bristles.lineTo(foot + along * length - across * width * 0.5);
    bristles.lineTo(foot + along * length + across * width * 0.5);
    bristles.closeSubpath();
    p.setPen(pen(QColor(170, 130, 30), width * 0.05));
    p.setBrush(kStraw);
    p.drawPath(bristles);
    p.setPen(pen(QColor(190, 150, 40), width * 0.04));
    // Each strand starts at 60% of its final sideways offset and stops at 95% of the length, so
    // the strands spread with the bristles yet stay inside their outline.
    for (qreal k : {-0.3, 0.0, 0.3})
        p.drawLine(foot + across * width * k * 0.6, foot + along * length * 0.95 + across * width * k);
    p.setPen(pen(QColor(120, 70, 30), width * 0.1));
    p.drawLine(foot + across * width * 0.24, foot - across * width * 0.24);  // the binding
}

// The body narrows from 84% of the width under the lid to 64% at the bottom. The handle on the lid
// rises half a lid height above r, so callers need some space over the rectangle.
void bin(QPainter& p, QRectF r) {
    const qreal lid = r.height() * 0.14;
    p.setPen(pen(kGrey, r.width() * 0.06));
    p.setBrush(kLightGrey);
    QPainterPath body;
    body.moveTo(r.left() + r.width() * 0.08, r.top() + lid);
    body.lineTo(r.right() - r.width() * 0.08, r.top() + lid);
    body.lineTo(r.right() - r.width() * 0.18, r.bottom());
    body.lineTo(r.left() + r.width() * 0.18, r.bottom());
    body.closeSubpath();
    p.drawPath(body);
    // The ribs lean inwards with the sides: their distance from the middle shrinks to 80% at the
    // bottom, so the rib at 0.35 ends at 0.38 while the one at 0.5 stays upright.
    for (qreal k : {0.35, 0.5, 0.65})
        p.drawLine(QPointF(r.left() + r.width() * k, r.top() + lid * 2),
                   QPointF(r.left() + r.width() * (0.5 + (k - 0.5) * 0.8), r.bottom() - lid * 0.6));
    p.setBrush(kGrey);
    p.drawRoundedRect(QRectF(r.left(), r.top(), r.width(), lid), lid * 0.3, lid * 0.3);
    p.drawRect(QRectF(r.center().x() - r.width() * 0.12, r.top() - lid * 0.5, r.width() * 0.24, lid * 0.5));
}

// Expects a painter scaled to 16 units. Each case sets the pen and brush it needs, because nothing
// is reset between shapes.
void drawIcon(QPainter& p, Icon which) {
    switch (which) {
    case Icon::LastScan: {
        p.setPen(pen(kBlue, 1.2));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8, 8), 6.4, 6.4);
        p.setPen(pen(kBlue, 0.8));
        for (int h = 0; h < 12; h += 3) {
            // The angle runs clockwise from twelve o'clock, hence sine for x and minus cosine for
            // y, as y grows downwards. At h = 3 it is a quarter turn and the mark runs from (13,
            // 8) to (13.8, 8).
            const qreal a = h * M_PI / 6;
            p.drawLine(QPointF(8 + 5.0 * std::sin(a), 8 - 5.0 * std::cos(a)),
                       QPointF(8 + 5.8 * std::sin(a), 8 - 5.8 * std::cos(a)));
        }
        p.setPen(pen(kDarkBlue, 1.2));
        p.drawLine(QPointF(8, 8), QPointF(8, 4));
        p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
        break;
    }
    case Icon::ObjectsFound:
        document(p, QRectF(2, 1.5, 8, 11));
        p.setPen(pen(kBlue, 1.2));
        // The lens is partly transparent so that the page beneath it shows through.
        p.setBrush(QColor(200, 225, 255, 200));
        p.drawEllipse(QPointF(9.5, 9.5), 3.2, 3.2);
        p.setPen(pen(kDarkBlue, 1.8));
        p.drawLine(QPointF(11.9, 11.9), QPointF(14.5, 14.5));
        break;
    case Icon::ScanCount:
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        // All three bars end at y = 14, the upper edge of the one unit wide base line centred on
        // 14.5.
        p.drawRect(QRectF(2.5, 9, 3, 5));
        p.setBrush(kOlive);
        p.drawRect(QRectF(6.5, 6, 3, 8));
        p.setBrush(kBlue);
        p.drawRect(QRectF(10.5, 2.5, 3, 11.5));
        p.setPen(pen(kGrey, 1));
        p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
        break;
    case Icon::RemovedList:
        document(p, QRectF(1.5, 1, 7, 9.5));
        p.setPen(pen(kGrey, 0.6));
        for (qreal y : {4.5, 6.5, 8.5}) p.drawLine(QPointF(3, y), QPointF(7, y));
        // Painted after the page, whose right edge at 8.5 it overlaps by one unit.
        bin(p, QRectF(7.5, 6, 7, 9));
        break;
    case Icon::ComputerName:
        p.setPen(pen(kGrey, 1));
        p.setBrush(kLightGrey);
        p.drawRoundedRect(QRectF(1.5, 2, 13, 9.5), 1, 1);
        p.setPen(Qt::NoPen);
        {
            // The extra braces end the gradient's scope before the next case label, since C++
            // forbids a jump past an initialised local variable.
            QLinearGradient screen(0, 3, 0, 10);
            screen.setColorAt(0, kSky);
            screen.setColorAt(1, kBlue);
            p.setBrush(screen);
        }
        p.drawRect(QRectF(3, 3.5, 10, 6.5));
        p.setBrush(kGrey);
        p.drawRect(QRectF(7, 11.5, 2, 2));
        p.drawRoundedRect(QRectF(4, 13.3, 8, 1.5), 0.6, 0.6);
        break;
    case Icon::Processor:
        chip(p, false);
        break;
    case Icon::ProcessorName:
        chip(p, true);
        break;
    case Icon::OperatingSystem:
        p.setPen(pen(kDarkBlue, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 1, 1);
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        // The frame's stroke reaches half a unit inwards, to x = 2 and y = 3, so the title bar
        // starts right at its inner edge.
        p.drawRect(QRectF(2, 3, 12, 2.8));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(12.3, 4.4), 0.7, 0.7);
        p.setBrush(kSky);
        p.drawRect(QRectF(3.5, 7.5, 3.5, 4.5));
        p.setPen(pen(kGrey, 0.8));
        for (qreal y : {8.2, 10.0, 11.8}) p.drawLine(QPointF(8.5, y), QPointF(12.8, y));
        break;
    case Icon::UserName: {
        p.setPen(pen(kDarkBlue, 0.9));
        // The gradient's centre lies up and to the left of the head's centre, which makes the
        // light seem to come from there.
        QRadialGradient skin(QPointF(7, 4.5), 3.5);
        skin.setColorAt(0, QColor(255, 224, 189));
        skin.setColorAt(1, QColor(228, 180, 140));
        p.setBrush(skin);
        p.drawEllipse(QPointF(8, 5), 3, 3.2);
        QPainterPath body;
        body.moveTo(2, 15);
        body.cubicTo(2, 10, 5, 9, 8, 9);
        body.cubicTo(11, 9, 14, 10, 14, 15);
        body.closeSubpath();
        p.setBrush(kBlue);
        p.drawPath(body);
        break;
    }
    case Icon::Program: {
        QLinearGradient face(0, 0, 0, 16);
        face.setColorAt(0, QColor(72, 133, 215));
        face.setColorAt(1, QColor(30, 80, 160));
        p.setPen(Qt::NoPen);
        p.setBrush(face);
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        // A disk platter, swept clean.
        p.setBrush(QColor(220, 230, 245));
        p.drawEllipse(QPointF(6, 10), 4.2, 4.2);
        p.setBrush(QColor(30, 80, 160));
        p.drawEllipse(QPointF(6, 10), 1, 1);
        broom(p, QPointF(14, 2), QPointF(9.5, 8.5), 4.5);
        p.setBrush(QColor(255, 255, 255, 220));
        for (QPointF dust : {QPointF(13.2, 12.8), QPointF(11.8, 14.2), QPointF(14.4, 14.4)}) p.drawEllipse(dust, 0.5, 0.5);
        break;
    }
    }
}

}  // namespace

QPixmap icon(Icon which, int size) {
    Canvas canvas(QSize(size, size), 16);
    drawIcon(canvas.painter, which);
    // Painting has to be finished before the pixmap is copied out to the caller.
    canvas.painter.end();
    return canvas.pixmap;
}

// Large shapes are placed by fractions of the width and height, but corner radii, pen widths, junk
// pages and small offsets are fixed in logical pixels and do not grow with the picture.
QPixmap welcomePicture(QSize size) {
    Canvas canvas(size, 0);
    QPainter& p = canvas.painter;
    const qreal w = size.width(), h = size.height();
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(232, 240, 252));
    sky.setColorAt(1, QColor(190, 210, 240));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(0, 0, w, h), 8, 8);

    // A hard disk seen from above, its platter shining.
    const QRectF disk(w * 0.14, h * 0.06, w * 0.72, h * 0.36);
    p.setPen(pen(kGrey, 2));
    p.setBrush(QColor(150, 156, 168));
    p.drawRoundedRect(disk, 8, 8);
    const QPointF hub(disk.center().x(), disk.top() + disk.height() * 0.42);
    // The radius follows the width while the hub's height follows the picture's height, so the
    // platter's top stays inside the casing only if the picture is about 1.81 times as tall as
    // wide. At 200 by 400 the casing is 144 square, the hub lies 60.5 below its top and the radius
    // is 54.7.
    const qreal radius = disk.width() * 0.38;
    QRadialGradient platter(hub - QPointF(radius * 0.3, radius * 0.3), radius * 1.3);
    platter.setColorAt(0, QColor(250, 252, 255));
    platter.setColorAt(1, QColor(160, 175, 200));
    p.setBrush(platter);
    p.setPen(pen(kGrey, 1.2));
    p.drawEllipse(hub, radius, radius);
    p.setBrush(kGrey);
    p.drawEllipse(hub, radius * 0.18, radius * 0.18);
    p.setPen(pen(QColor(70, 74, 84), 4));
    p.drawLine(QPointF(disk.right() - 14, disk.bottom() - 12), hub + QPointF(radius * 0.55, radius * 0.35));
    for (qreal x : {0.3, 0.45, 0.6, 0.75}) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 170, 60));
        p.drawRect(QRectF(disk.left() + disk.width() * x - 3, disk.bottom() - 6, 6, 4));
    }

    // Junk files tumbling from the disk into the bin.
    auto junk = [&](QPointF at, qreal angle, const QColor& mark) {
        // Saving and restoring keeps one page's shift and rotation from adding to the next. The
        // page is laid out around the origin, so it turns about its own centre; positive angles
        // turn clockwise.
        p.save();
        p.translate(at);
        p.rotate(angle);
        document(p, QRectF(-9, -11, 18, 22));
        p.setPen(pen(mark, 2));
        p.drawLine(QPointF(-5, -3), QPointF(4, 6));
        p.drawLine(QPointF(4, -3), QPointF(-5, 6));
        p.restore();
    };
    junk(QPointF(w * 0.3, h * 0.52), -18, kRed);
    junk(QPointF(w * 0.58, h * 0.6), 14, kRed);
    junk(QPointF(w * 0.38, h * 0.68), 32, QColor(200, 120, 40));

    // The bin comes after the falling pages, so a page that reaches its area appears to drop
    // behind its front.
    bin(p, QRectF(w * 0.2, h * 0.76, w * 0.46, h * 0.2));
    broom(p, QPointF(w * 0.95, h * 0.44), QPointF(w * 0.76, h * 0.76), w * 0.22);

    // A sparkle: the disk is clean.
    p.setPen(pen(Qt::white, 2));
    const QPointF star(disk.left() + 12, disk.top() + 12);
    p.drawLine(star - QPointF(6, 0), star + QPointF(6, 0));
    p.drawLine(star - QPointF(0, 6), star + QPointF(0, 6));
    p.end();
    return canvas.pixmap;
}

}  // namespace vv::app::art
