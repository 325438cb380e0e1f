/*
 * Shows a splash window whose picture is drawn in code, with no image file. The constructor starts
 * both timers, so showMainWindow has to be set before the event loop reaches the hand-over. Timer2
 * feeds lines from List1 to Label1; Timer1 ends the display through showMainWindow and close().
 */
#include "app/gui/form4.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QScreen>

#include <limits>

namespace vv::app {

std::int16_t Form4::lineCounter_ = 0;

namespace {

constexpr int kWidth = 388;
constexpr int kHeight = 292;

QStringList statusLines() {
    return {
        QStringLiteral("Detecting Languages Installed......"),
        QStringLiteral("Select User  Language......"),
        QStringLiteral("Detecting All Fixed Drives....."),
        QStringLiteral("Generator Drives List....."),
        QStringLiteral("Done!....."),
    };
}

// Needs the window's final size, so it is called after setFixedSize. With a 1920x1080 available
// area the centre is (959, 539), the window's own is (193, 145), and the window moves to (766,
// 394). Without a screen it is not moved.
void centreOnScreen(QWidget* window) {
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

}  // namespace

Form4::Form4(SplashTimings timings, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), List1(statusLines()) {
    // close() leads to deletion, so the window must be created with new, not on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kWidth, kHeight);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    setAutoFillBackground(true);

    Label1 = new QLabel(this);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setGeometry(8, 273, 377, 17);
    Label1->setAutoFillBackground(false);  // the picture shows through
    QPalette text = Label1->palette();
    text.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(text);
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPointSizeF(8);
    Label1->setFont(small);

    centreOnScreen(this);

    connect(&Timer2, &QTimer::timeout, this, &Form4::Timer2_Timer);
    connect(&Timer1, &QTimer::timeout, this, &Form4::Timer1_Timer);
    Timer2.start(timings.lineMs);
    Timer1.start(timings.handOverMs);
}

Form4::~Form4() = default;

void Form4::Timer2_Timer() {
    // A 16-bit counter that would overflow ends the tick instead.
    if (lineCounter_ == std::numeric_limits<std::int16_t>::max()) return;
    ++lineCounter_;
    // On the first display, ticks 1 to 5 give indexes 0 to 4; by default the sixth, at 6 s, gives
    // 5 and clears the line before the hand-over. The lower bound catches a negative counter.
    const int index = lineCounter_ - 1;
    // Past the fifth line the status line stays empty.
    Label1->setText(index >= 0 && index < List1.size() ? List1[index] : QString());
}

void Form4::Timer1_Timer() {
    // QTimer repeats, so it stops before the callback; a nested event loop in there could
    // otherwise run the hand-over twice.
    Timer1.stop();
    if (showMainWindow) showMainWindow();
    // Deletion is deferred to the event loop, so the members outlive this slot.
    close();
}

void Form4::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all = rect();

    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0.0, QColor(24, 62, 132));
    sky.setColorAt(0.55, QColor(58, 120, 206));
    sky.setColorAt(1.0, QColor(14, 36, 86));
    p.fillRect(all, sky);

    QRadialGradient glow(QPointF(300, 70), 190);
    glow.setColorAt(0.0, QColor(255, 255, 255, 90));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(all, glow);

    // A sweep of the broom: a few arcs under the name.
    p.setPen(QPen(QColor(255, 255, 255, 70), 3));
    // Angles are in sixteenths of a degree: each arc runs from 20 to 160 degrees, over the top of
    // its ellipse.
    for (int i = 0; i < 4; ++i) p.drawArc(QRectF(-120 + i * 14, 150 + i * 9, 640, 200), 20 * 16, 140 * 16);

    QFont title(QStringLiteral("Liberation Sans"));
    title.setPixelSize(46);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0, 0, 0, 90));
    // The shadow goes first, 2 px right and down, so the white title covers it.
    p.drawText(QRectF(2, 62, kWidth, 60), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Voze Vornix"));
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 60, kWidth, 60), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Voze Vornix"));

    QFont year(QStringLiteral("Liberation Sans"));
    year.setPixelSize(22);
    p.setFont(year);
    p.setPen(QColor(255, 214, 90));
    p.drawText(QRectF(0, 118, kWidth, 30), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("2007"));

    QFont tagline(QStringLiteral("DejaVu Sans"));
    tagline.setPixelSize(12);
    p.setFont(tagline);
    p.setPen(QColor(220, 232, 250));
    p.drawText(QRectF(0, 158, kWidth, 20), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("Junk file cleaner"));

    // The band the status line sits on.
    p.fillRect(QRectF(0, 266, kWidth, kHeight - 266), QColor(0, 0, 0, 110));
}

}  // namespace vv::app
