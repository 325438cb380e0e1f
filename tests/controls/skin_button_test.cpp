// Behaviour of the skinnable button: clicks per mouse button, space bar,
// check-box toggling, disabled buttons, hover tracking, access keys, focus
// moves, font size rounding, colour setters and accessibility.
#include "skin_rig.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

namespace vv::controls {
namespace {

using test::Rig;

// Separates the pressed look from the click: the middle button paints pressed and still raises no
// Click, while the right button does neither. MouseDown comes for all three.
TEST(SkinButtonMouse, ClickRulesPerButton) {
    struct Case {
        Qt::MouseButton button;
        bool paintsPressed;
        int clicks;
    };
    for (const Case c : {Case{Qt::LeftButton, true, 1}, Case{Qt::RightButton, false, 0},
                         Case{Qt::MiddleButton, true, 0}}) {
        // A new rig for each case keeps a press or a signal count from carrying over to the next
        // button.
        Rig r(3);
        QSignalSpy clicks(r.b, &SkinButton::Click);
        QSignalSpy downs(r.b, &SkinButton::MouseDown);
        r.press(c.button);
        EXPECT_EQ(r.b->isPressedPainted(), c.paintsPressed) << c.button;
        ASSERT_EQ(downs.size(), 1);
        // The first argument of MouseDown is a bit per button: 1 for left, 2 for right, 4 for
        // middle.
        EXPECT_EQ(downs[0][0].toInt(), c.button == Qt::LeftButton ? 1 : c.button == Qt::RightButton ? 2 : 4);
        r.release(c.button);
        EXPECT_EQ(clicks.size(), c.clicks) << c.button;
        EXPECT_FALSE(r.b->isPressedPainted());
    }
}

TEST(SkinButtonMouse, ReleaseOutsideIsNoClickAndDragOffPaintsReleased) {
    Rig r(2);
    QSignalSpy clicks(r.b, &SkinButton::Click);
    r.press();
    // A move has no button of its own, so the one still held is passed as the button state.
    // Without it the move would look like plain hovering.
    r.mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {300, 20});
    EXPECT_FALSE(r.b->isPressedPainted());
    r.mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {30, 20});
    EXPECT_TRUE(r.b->isPressedPainted());
    // The button was last painted pressed, yet the release position decides: let go outside, there
    // is no Click.
    r.mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {300, 20});
    EXPECT_EQ(clicks.size(), 0);
}

TEST(SkinButtonMouse, DoubleClickPressesAgainWithoutASecondClick) {
    Rig r(2);
    QSignalSpy clicks(r.b, &SkinButton::Click);
    QSignalSpy downs(r.b, &SkinButton::MouseDown);
    r.click();
    // Qt sends the second press of a double click as its own event type in place of a press. The
    // button has to treat it as a press, or quick clicking would look dead.
    r.mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, {40, 10});
    EXPECT_TRUE(r.b->isPressedPainted());
    ASSERT_EQ(downs.size(), 2);
    // The signal for the second press carries 0 and 0 as its last two arguments, although the
    // event took place at (40, 10).
    EXPECT_EQ(downs[1], (QList<QVariant>{1, 0, 0.0f, 0.0f}));
    r.release();
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_FALSE(r.b->isPressedPainted());
}

// Follows one hover from start to end: the move starts it, the timer keeps watching, and the timer
// stops together with MouseOut, so that an idle button costs no polling.
TEST(SkinButtonMouse, HoverTimerRunsOnlyWhileOver) {
    Rig r(3);
    r.b->setFocusPolicy(Qt::NoFocus);  // the focus border would hide the plain one
    QSignalSpy over(r.b, &SkinButton::MouseOver);
    QSignalSpy out(r.b, &SkinButton::MouseOut);
    EXPECT_FALSE(r.b->isHoverTimerActive());
    const Rgb plain = r.px(1, 10);
    r.hover();
    EXPECT_EQ(r.px(1, 10), rgb(255, 178, 49));
    r.hover({30, 25});  // a second move raises no second MouseOver
    EXPECT_EQ(over.size(), 1);
    EXPECT_TRUE(r.b->isMouseOver());
    EXPECT_TRUE(r.b->isHoverTimerActive());
    // 20 ms give the timer time to poll while the pointer still counts as over the button.
    QTest::qWait(20);
    EXPECT_EQ(out.size(), 0);  // still over: the polls change nothing
    // No leave event is sent. The flag changes and the timer has to find that out by itself, which
    // is why the signal is waited for.
    r.pointerOver = false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return out.size() == 1; }, 1000));
    EXPECT_FALSE(r.b->isHoverTimerActive());
    EXPECT_FALSE(r.b->isMouseOver());
    EXPECT_EQ(r.px(1, 10), plain);
}

// Covers the cases in which a button might miss the pointer leaving: hidden, disabled while the
// pointer rests, and disabled while it moves away. The spy counts over the whole test, so its
// expected size goes from 1 to 2.
TEST(SkinButtonMouse, HiddenOrDisabledUnderThePointerStillHearsItLeave) {
    Rig r(3);
    r.b->setFocusPolicy(Qt::NoFocus);
    QSignalSpy out(r.b, &SkinButton::MouseOut);
    const Rgb plain = r.px(1, 10);
    // Hidden under the pointer: the button is no longer under it.
    r.hover();
    // pointerOver is left as it was, so the MouseOut that follows comes from hiding alone.
    r.b->hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return out.size() == 1; }, 1000));
    EXPECT_FALSE(r.b->isMouseOver());
    r.b->show();

    // Disabled under a resting pointer, then enabled again: hot once more.
    r.hover();
    r.b->setEnabled(false);
    QTest::qWait(15);
    EXPECT_EQ(out.size(), 1) << "the pointer has not left";
    // No mouse event is sent between disabling and enabling, so the hot look can come back only if
    // the button still knows that the pointer is over it.
    r.b->setEnabled(true);
    EXPECT_EQ(r.px(1, 10), rgb(255, 178, 49)) << "the hot look comes back";

    // Disabled, and the pointer leaves: MouseOut all the same.
    r.b->setEnabled(false);
    r.pointerOver = false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return out.size() == 2; }, 1000));
    r.b->setEnabled(true);
    EXPECT_EQ(r.px(1, 10), plain);
}

// Uses a plain window and the system cursor in place of the rig, so the button's own check of the
// pointer position is what gets tested.
TEST(SkinButtonMouse, HoverFollowsTheRealCursor) {
    QWidget host;
    host.resize(200, 80);
    auto* b = new SkinButton(&host);
    b->setGeometry(10, 10, 100, 30);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QCursor::setPos(b->mapToGlobal(QPoint(20, 15)));
    // Some platforms ignore QCursor::setPos. The test is then skipped, since a failure would say
    // nothing about the button.
    if (QApplication::widgetAt(QCursor::pos()) != b) GTEST_SKIP() << "the platform does not place the cursor";
    QSignalSpy out(b, &SkinButton::MouseOut);
    // The move is sent by hand, so the hover starts without waiting for the platform to deliver
    // one. Its global position matches the real cursor, which the polls look at.
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 15), QPointF(b->mapToGlobal(QPoint(20, 15))), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(b, &move);
    QTest::qWait(15);
    EXPECT_TRUE(b->isMouseOver());
    // (150, 60) lies inside the 200x80 window but outside the button, which covers x 10 to 109 and
    // y 10 to 39.
    QCursor::setPos(host.mapToGlobal(QPoint(150, 60)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return out.size() == 1; }, 1000));
    EXPECT_FALSE(b->isHoverTimerActive());
}

// In check-box mode the pressed look follows the value, not the mouse: it stays after the release
// and through a hover, and goes with the second click. Both clicks raise Click, the one that turns
// the value off too.
TEST(SkinButtonCheck, EachClickTogglesAndValueKeepsItPressed) {
    Rig r(7, 3);
    r.b->setCheckBoxBehaviour(true);
    QSignalSpy clicks(r.b, &SkinButton::Click);
    r.click();
    EXPECT_TRUE(r.b->value());
    EXPECT_TRUE(r.b->isPressedPainted());
    EXPECT_EQ(r.px(0, 10), rgb(128, 128, 128));  // pressed bevel
    r.hover();
    EXPECT_TRUE(r.b->isPressedPainted());
    r.click();
    EXPECT_FALSE(r.b->value());
    EXPECT_FALSE(r.b->isPressedPainted());
    EXPECT_EQ(clicks.size(), 2);
}

TEST(SkinButtonCheck, DisabledIgnoresClicksAndPaintsDisabledWhateverValue) {
    Rig r(7, 3, {183, 41}, "MMMM");
    r.crispFont();
    r.b->setCheckBoxBehaviour(true);
    r.b->setValue(true);
    r.b->setEnabled(false);
    QSignalSpy clicks(r.b, &SkinButton::Click);
    r.click();
    // Calls click() directly as well, so that the refusal does not rest on mouse events being
    // blocked for a disabled widget.
    r.b->click();
    EXPECT_EQ(clicks.size(), 0);
    EXPECT_TRUE(r.b->value());
    EXPECT_EQ(r.px(0, 10), rgb(255, 255, 255));  // disabled look: the normal bevel
    // The caption in the palette's shadow colour marks the disabled look. More than 20 matches are
    // asked for, so a few stray pixels are not enough.
    EXPECT_GT(r.count(r.b->captionRect(), r.b->skinPalette().shadow), 20);
}

TEST(SkinButtonKeys, SpacePressAndReleaseClickOnce) {
    Rig r(2);
    QSignalSpy clicks(r.b, &SkinButton::Click);
    QSignalSpy keyDowns(r.b, &SkinButton::KeyDown);
    QSignalSpy keyPresses(r.b, &SkinButton::KeyPress);
    r.key(QEvent::KeyPress, Qt::Key_Space, " ");
    EXPECT_TRUE(r.b->isPressedPainted());
    // A held key arrives as a string of releases and presses marked as auto-repeat. If such a
    // release counted, holding the space bar would click over and over.
    r.key(QEvent::KeyRelease, Qt::Key_Space, " ", true);  // auto-repeat release: still held
    r.key(QEvent::KeyPress, Qt::Key_Space, " ", true);
    EXPECT_EQ(clicks.size(), 0);
    r.key(QEvent::KeyRelease, Qt::Key_Space, " ");
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_FALSE(r.b->isPressedPainted());
    // At least one signal is asked for, not exactly one, as the repeated press may raise more. The
    // first one must carry 32, the code of a space.
    ASSERT_GE(keyDowns.size(), 1);
    EXPECT_EQ(keyDowns[0][0].toInt(), 32);
    ASSERT_GE(keyPresses.size(), 1);
    EXPECT_EQ(keyPresses[0][0].toInt(), 32);

    // A space release after another key's press raises none.
    r.key(QEvent::KeyPress, Qt::Key_A, "a");
    // A click needs the space bar to be the key that went down last. With A pressed in between,
    // this release belongs to no press of its own.
    r.key(QEvent::KeyRelease, Qt::Key_Space, " ");
    EXPECT_EQ(clicks.size(), 1);
}

TEST(SkinButtonKeys, KeysTheButtonDoesNotUseGoOnToItsWindow) {
    // Records the keys that reach the window. Qt offers a key event to the parent when the focused
    // widget ignores it, so a key turns up here only if the button let it go.
    struct Host : QWidget {
        std::vector<int> keys;
        void keyPressEvent(QKeyEvent* e) override { keys.push_back(e->key()); }
    } host;
    host.resize(200, 80);
    auto* b = new SkinButton(&host);
    b->setGeometry(10, 10, 100, 30);
    host.show();
    host.activateWindow();
    // The window has to be active before the focus is set, as QApplication::focusWidget() names a
    // widget of the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    b->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), b);
    QSignalSpy keyDowns(b, &SkinButton::KeyDown);
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_F5, Qt::Key_Space, Qt::Key_X})
        QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(keyDowns.size(), 5) << "the button raises KeyDown for every key";
    // Five keys are sent and four arrive, in the same order. Escape and Return among them let a
    // dialog around the button still close or accept.
    EXPECT_EQ(host.keys, (std::vector<int>{Qt::Key_Escape, Qt::Key_Return, Qt::Key_F5, Qt::Key_X}))
        << "only the space bar is the button's own";
}

// The arrows walk the focus chain and not the layout: Left steps back from the third button to the
// second although the three stand in a column.
TEST(SkinButtonKeys, ArrowsMoveTheFocus) {
    QWidget host;
    auto* a = new SkinButton(&host);
    auto* b = new SkinButton(&host);
    auto* c = new SkinButton(&host);
    a->setGeometry(0, 0, 80, 25), b->setGeometry(0, 30, 80, 25), c->setGeometry(0, 60, 80, 25);
    host.show();
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    b->setFocus();
    ASSERT_TRUE(b->hasFocus());
    QTest::keyClick(b, Qt::Key_Down);
    EXPECT_TRUE(c->hasFocus());
    QTest::keyClick(c, Qt::Key_Left);
    EXPECT_TRUE(b->hasFocus());
    QTest::keyClick(b, Qt::Key_Up);
    EXPECT_TRUE(a->hasFocus());
}

TEST(SkinButtonKeys, AccessKeyWithAltClicksInItsWindow) {
    QWidget host;
    auto* other = new SkinButton(&host);
    auto* scan = new SkinButton(&host);
    other->setCaption("&Next");
    scan->setCaption("Start &Scan");
    other->setGeometry(0, 0, 90, 25), scan->setGeometry(0, 30, 90, 25);
    host.show();
    QApplication::setActiveWindow(&host);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    // The focus is put on the other button, so the access key has to work from anywhere in the
    // window and not just on the focused button.
    other->setFocus();
    // The key is reported in lower case although the caption marks a capital S.
    EXPECT_EQ(scan->accessKey(), "s");
    QSignalSpy clicks(scan, &SkinButton::Click);
    QSignalSpy otherClicks(other, &SkinButton::Click);
    QTest::keyClick(&host, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_EQ(otherClicks.size(), 0);

    // A doubled ampersand stands for a plain one and marks no key, so the old Alt+S must be
    // dropped along with the old caption. The click count stays at 1.
    scan->setCaption("Save && Exit");  // no key any more
    EXPECT_EQ(scan->accessKey(), "");
    QTest::keyClick(&host, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(clicks.size(), 1);
}

// The colour is read before the focus comes and compared again after it goes, so the border must
// leave no trace. With the focus rectangle switched off, gaining the focus changes nothing at that
// spot.
TEST(SkinButtonFocus, FocusRepaintsAndShowsTheFocusBorder) {
    Rig r(3);
    Rgb before = r.px(5, 1);
    r.focus();
    EXPECT_EQ(r.px(5, 1), rgb(206, 231, 255));
    r.focus(false);
    EXPECT_EQ(r.px(5, 1), before);
    r.b->setShowFocusRect(false);
    r.focus();
    EXPECT_EQ(r.px(5, 1), before);
}

TEST(SkinButtonProperties, FontSizeRoundsToWholePoints) {
    SkinButton b;
    // Halves go to the even neighbour: 8.5 gives 8 and 9.5 gives 10. Rounding halves up would turn
    // 8.5 into 9.
    const std::pair<double, int> cases[] = {{8.25, 8}, {9.75, 10}, {12.0, 12}, {8.5, 8}, {9.5, 10}};
    for (auto [set, read] : cases) {
        b.setFontSize(set);
        EXPECT_EQ(b.fontSize(), read) << set;
    }
}

// At run time the plain and the hover colours are independent. In design mode, setting the plain
// colour also overwrites the hover colour, so the order of the setters matters there.
TEST(SkinButtonProperties, BackColorAtRunTimeVersusDesignTime) {
    SkinButton b;
    b.setBackOver(rgb(1, 1, 1));
    b.setBackColor(rgb(9, 9, 9));
    EXPECT_EQ(b.backOver(), rgb(1, 1, 1));
    b.setForeOver(rgb(2, 2, 2));
    b.setForeColor(rgb(8, 8, 8));
    EXPECT_EQ(b.foreOver(), rgb(2, 2, 2));
    b.setDesignMode(true);
    b.setBackColor(rgb(7, 7, 7));
    EXPECT_EQ(b.backOver(), rgb(7, 7, 7));
    b.setForeColor(rgb(6, 6, 6));
    EXPECT_EQ(b.foreOver(), rgb(6, 6, 6));
    EXPECT_FALSE(b.fontBold());
    b.setButtonType(5);  // look 5 at design time turns the font bold
    EXPECT_TRUE(b.fontBold());
}

TEST(SkinButtonProperties, SettersSignalTheirStoredKey) {
    SkinButton b;
    QSignalSpy spy(&b, &SkinButton::propertyChanged);
    b.setButtonType(3);
    b.setCaption("x");
    b.setPictureOver(QImage(2, 2, QImage::Format_RGB32));
    // Six setters are called and five keys are expected, in call order. Any signal from this one
    // would show up as an extra entry between PICO and ENAB.
    b.setFontBold(true);  // font attributes signal nothing
    b.setEnabled(false);
    b.setHandPointer(true);
    QStringList keys;
    for (const auto& args : spy) keys << args[0].toString();
    EXPECT_EQ(keys, (QStringList{"BTYPE", "TX", "PICO", "ENAB", "HAND"}));
    // The pointer number and the real cursor shape change together: 99 with the hand, 1 with the
    // arrow.
    EXPECT_EQ(b.mousePointer(), 99);
    EXPECT_EQ(b.cursor().shape(), Qt::PointingHandCursor);
    b.setHandPointer(false);
    EXPECT_EQ(b.mousePointer(), 1);
    EXPECT_EQ(b.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(b.version(), "2.0.6");
}

TEST(SkinButtonProperties, DisableRefreshHoldsPaintingUntilRefresh) {
    Rig r(8, 3);
    r.b->DisableRefresh();
    r.hover();
    // The hover has been noted but not painted, so the old colour still shows until Refresh.
    EXPECT_EQ(r.px(0, 10), rgb(192, 192, 192));
    r.b->Refresh();  // repaints the last painted state, now with the mouse over it
    EXPECT_EQ(r.px(0, 10), rgb(255, 255, 255));
    r.b->hide();
    r.press();
    // isPressedPainted tells what was last painted, not what the mouse does, so a press on a
    // hidden button leaves it false.
    EXPECT_FALSE(r.b->isPressedPainted());
    r.b->show();  // showing enables painting again
    r.press();
    EXPECT_TRUE(r.b->isPressedPainted());
}

TEST(SkinButtonAccessibility, ReportsAPushButtonNamedByItsCaption) {
    Rig r(3, 1, {120, 30}, "Start &Scan");
    // The same interface is kept while the caption changes, so the name must be worked out from
    // the current caption at each call.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(r.b);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    EXPECT_EQ(iface->text(QAccessible::Name), "Start Scan");
    r.b->setCaption("Save && E&xit");
    // The doubled ampersand becomes a single one and the mark before x is dropped, leaving the
    // text as it is seen.
    EXPECT_EQ(iface->text(QAccessible::Name), "Save & Exit");
    QSignalSpy clicks(r.b, &SkinButton::Click);
    ASSERT_NE(iface->actionInterface(), nullptr);
    // The press action of assistive tools has to raise the same single Click as the mouse.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.size(), 1);
}

}  // namespace
}  // namespace vv::controls
