// All fourteen looks side by side in their normal, hot, pressed, focused and
// disabled states, as real buttons on one window. Set VV_SKIN_GALLERY to a
// PNG path to keep the picture; VV_SKIN_GALLERY_HOLD_MS keeps the window up
// that long (for a screenshot of a real display).
#include "skin_rig.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>
#include <QTest>

#include <cstdlib>

namespace vv::controls {
namespace {

// Builds a grid of real buttons, one row per look and one column per state, drives them into their
// states and compares the rendered images. The window has to be shown before the events are sent,
// and the events handled before the images are read. The normal column is the reference for the
// hot, pressed and disabled ones; the focus column is shown but not compared. menuIcon() supplies
// the picture for looks 9 and 10.
QImage menuIcon() {
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    QPainter p(&img);
    p.fillRect(3, 3, 10, 10, QColor(30, 110, 200));
    p.fillRect(6, 6, 4, 4, QColor(250, 220, 60));
    return img;
}

TEST(SkinGallery, EveryLookDiffersBetweenItsStates) {
    const char* const states[] = {"normal", "hot", "pressed", "focus", "disabled"};
    const int cw = 130, ch = 32, gap = 6, left = 60, top = 24;
    // Owns the labels and buttons as their parent, so the plain pointers kept in the grid are
    // valid only while it lives.
    QWidget window;
    window.setWindowTitle("SkinButton looks");
    window.resize(left + 5 * (cw + gap), top + 14 * (ch + gap));
    for (int s = 0; s < 5; ++s) {
        auto* l = new QLabel(states[s], &window);
        l->move(left + s * (cw + gap), 4);
    }
    // Fifteen rows let the look number be the index; row 0 stays empty.
    std::vector<std::vector<SkinButton*>> grid(15);
    for (int look = 1; look <= 14; ++look) {
        auto* l = new QLabel(QString("look %1").arg(look), &window);
        l->move(4, top + (look - 1) * (ch + gap) + 8);
        for (int s = 0; s < 5; ++s) {
            auto* b = new SkinButton(&window);
            b->setGeometry(left + s * (cw + gap), top + (look - 1) * (ch + gap), cw, ch);
            b->setButtonType(look);
            b->setCaption(look == 10 ? "" : "Start &Scan");
            if (look == 9 || look == 10) b->setPictureNormal(menuIcon());
            b->setPointerProbe([] { return true; });
            // Only the focus column can take focus, so showing the window cannot focus a button in
            // another column.
            b->setFocusPolicy(s == 3 ? Qt::StrongFocus : Qt::NoFocus);
            grid[look].push_back(b);
        }
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int look = 1; look <= 14; ++look) {
        auto& row = grid[look];
        QPoint mid(cw / 2, ch / 2);
        QMouseEvent move(QEvent::MouseMove, QPointF(mid), QPointF(row[1]->mapToGlobal(mid)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(row[1], &move);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(mid), QPointF(row[2]->mapToGlobal(mid)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(row[2], &press);
        // Sent straight to the widget, so all fourteen buttons see a focus event although only one
        // widget can really hold focus.
        QFocusEvent focus(QEvent::FocusIn);
        QApplication::sendEvent(row[3], &focus);
        row[4]->setEnabled(false);
    }
    QApplication::processEvents();

    for (int look = 1; look <= 14; ++look) {
        const auto& row = grid[look];
        const QImage normal = row[0]->renderedImage();
        EXPECT_NE(normal, row[2]->renderedImage()) << "look " << look << " pressed";
        if (look != 10) {
            EXPECT_NE(normal, row[4]->renderedImage()) << "look " << look << " disabled";
        }
        // Looks 8, 9, 12, 13 and 14 (and 3) change under the mouse.
        for (int hotLook : {3, 8, 9, 12, 13, 14}) {
            // Only the listed looks must react to the pointer; the others are not checked either
            // way.
            if (look == hotLook) {
                EXPECT_NE(normal, row[1]->renderedImage()) << "look " << look << " hot";
            }
        }
    }

    if (const char* out = std::getenv("VV_SKIN_GALLERY")) {
        QImage shot = window.grab().toImage();
        // A picture that was asked for but cannot be written fails the test.
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(out)));
    }
    if (const char* hold = std::getenv("VV_SKIN_GALLERY_HOLD_MS")) QTest::qWait(std::atoi(hold));
}

}  // namespace
}  // namespace vv::controls
