// The main window on the offscreen platform: load, page switch, navigation,
// the status page's buttons, language texts.
#include "app/gui/drive_list_page.h"
#include "app/gui/form1.h"
#include "app/gui/link_label.h"
#include "app/gui/status_page.h"
#include "app/gui/welcome_page.h"
#include "app/gui/result_page.h"
#include "app/gui/scan_page.h"
#include "app/gui/settings_page.h"
#include "app/gui/working_pages.h"
#include "platform/settings.h"
#include "controls/gui/skin_button.h"
#include "language/gui/form5.h"
#include "language/language_chooser.h"
#include "language/mod_language.h"
#include "platform/files.h"
#include "platform/toolkit.h"
#include "results/gui/found_files_view.h"
#include "results/removal_log.h"
#include "support/scoped_services.h"
#include "support/main_windows.h"
#include "support/test_env.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <unistd.h>

namespace {

using vv::app::Form1;
using vv::test::TempDir;
namespace s = vv::settings;

// Each test gets its own temporary application folder, its own loaded window and an exit counter
// starting at 0, so no window state carries from one test to the next.
class MainWindow : public ::testing::Test {
protected:
    // The order matters: the temporary folder and the exit hook are in place before Form_Load
    // runs, so nothing done during loading can see another folder or a different endProgram. The
    // hook only counts, which lets a test press an exit control and carry on with the same window.
    void SetUp() override {
        vv::platform::setApplicationFolder(app.path());
        window.endProgram = [this] { ++ended; };
        window.Form_Load();
    }
    // The application folder is a process-wide setting that outlives the fixture, so it is put
    // back to empty here before the next test sets its own.
    void TearDown() override { vv::platform::setApplicationFolder({}); }

    // The event goes straight to the given widget at (5, 5) in its own coordinates, so a covered
    // control gets it too. A test about what the user can really reach has to check the covering
    // pages itself.
    void click(QWidget* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5)); }

    // Shows the window, makes it the active one and waits until it is.
    void showActive() {
        window.show();
        window.activateWindow();
        // A fatal assertion in a helper leaves only the helper; the calling test continues after
        // it. Key tests depend on this wait, because no widget has the focus until the window is
        // active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // The way every user reaches the working area: "&Next" on both wizard
    // pages, with the mouse.
    void enterWorkingArea() {
        // The window is activated first, then the two pages are dismissed from the top down. The
        // first click hides Frame3, and the second copies the drive selection to List3 and hides
        // Frame4.
        showActive();
        click(window.Frame3->SkinButton20);
        click(window.Frame4->Command18);
        ASSERT_TRUE(window.Frame4->isHidden());
    }
    // A key as the user types it: to whatever has the focus.
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The focus widget is null while no window of the application is active, so showActive or
        // enterWorkingArea must have run before a key is typed.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }

    // Gives one flag for each page, in the order of the numbers ShowPage takes: 0 status, 1 scan,
    // 2 result, 3 settings, 4 chooser, 5 about. With the scan page showing, the result is {0, 1,
    // 0, 0, 0, 0}. isHidden reports a page's own state, so this works even before the window is
    // shown or while a wizard page covers the area; isVisible would be false in the first case.
    std::vector<int> visiblePages() const {
        std::vector<int> shown;
        for (QWidget* p : {static_cast<QWidget*>(window.statusPage), static_cast<QWidget*>(window.scanPage),
                           static_cast<QWidget*>(window.resultPage), static_cast<QWidget*>(window.settingsPage),
                           static_cast<QWidget*>(window.chooserPage), static_cast<QWidget*>(window.aboutPage)})
            shown.push_back(!p->isHidden());
        return shown;
    }

    // Declared before the window, so the folder is created first and removed last; the window
    // never outlives it.
    TempDir app;
    Form1 window;
    int ended = 0;
};

TEST_F(MainWindow, LoadShowsWelcomeOnTopAndOnlyTheStatusPage) {
    EXPECT_EQ(window.size(), QSize(728, 505)) << "535 outside, the frame taking 30";
    EXPECT_EQ(window.windowTitle(), "Voze Vornix");
    EXPECT_FALSE(window.Frame3->isHidden());
    // Both wizard pages are unhidden at the same time: the welcome page lies over the drive list
    // page, and hiding the upper one is what uncovers the lower.
    EXPECT_FALSE(window.Frame4->isHidden());
    EXPECT_EQ(visiblePages(), (std::vector<int>{1, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(window.Label45->text().isEmpty());
    EXPECT_FALSE(window.statusPage->Label6->text().isEmpty());
    EXPECT_EQ(window.statusPage->Label8->text(), "0");
    EXPECT_EQ(window.statusPage->Label24->text().toStdString(), vv::platform::environmentValue("COMPUTERNAME"));
    // Every listed drive starts checked: List3 after "&Next" holds them all.
    const int rows = window.Frame4->ListView3->topLevelItemCount();
    enterWorkingArea();
    EXPECT_EQ(int(window.List3.size()), rows);
}

TEST_F(MainWindow, ShowPageLeavesExactlyTheTargetVisible) {
    // The repeated 3 checks that showing the current page again does not hide it. The remaining
    // numbers bring every page from 0 to 5 up once, in an order with jumps in both directions.
    for (int n : {3, 3, 5, 0, 1, 2, 4}) {
        window.ShowPage(n);
        // For n = 5 this becomes {0, 0, 0, 0, 0, 1}, so a page left visible by the previous step
        // fails the comparison just as a missing target does.
        std::vector<int> expected(6, 0);
        expected[size_t(n)] = 1;
        EXPECT_EQ(visiblePages(), expected) << n;
        EXPECT_EQ(window.currentPage(), n);
    }
    window.ShowPage(7);  // out of range: nothing changes
    EXPECT_EQ(window.currentPage(), 4);
}

// The steps form one chain, each starting on the page the one before it reached: 0, 5, 0, 5, 4, 3,
// 0. Moving or removing a step changes the starting point of those after it.
TEST_F(MainWindow, NavigationControlsReachTheirPages) {
    window.Frame3->hide();
    window.Frame4->hide();
    window.show();
    struct Step { const char* what; std::function<void()> act; int page; };
    const Step steps[] = {
        {"menu About", [&] { click(window.SkinButton10); }, 5},
        {"About Ok", [&] { click(window.aboutPage->SkinButton9); }, 0},
        {"status first icon", [&] { QTest::mouseClick(window.statusPage->Image2, Qt::LeftButton); }, 5},
        {"About icon: the scan chooser", [&] { QTest::mouseClick(window.aboutPage->Image1, Qt::LeftButton); }, 4},
        {"menu Option", [&] { click(window.SkinButton13); }, 3},
        {"Settings Back", [&] { click(window.settingsPage->SkinButton14); }, 0},
    };
    // Filled beforehand so that the clearing done by the Option step can be seen at the end.
    window.Scan_Folders->setText("12");
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(window.currentPage(), step.page) << step.what;
    }
    EXPECT_TRUE(window.Scan_Folders->text().isEmpty()) << "Option clears the counters";
}

TEST_F(MainWindow, WelcomeNextUncoversTheDriveListAndExitCloses) {
    showActive();
    click(window.Frame3->SkinButton20);
    EXPECT_TRUE(window.Frame3->isHidden());
    EXPECT_FALSE(window.Frame4->isHidden());
    window.Frame3->show();  // as the hidden picture that brings it back does
    click(window.Frame3->Command21);
    EXPECT_EQ(ended, 1);
}

TEST_F(MainWindow, ScanPageExitAlwaysAsksFirst) {
    vv::platform::ScriptedMessageBoxes boxes;
    // The answers are used up in order: the first click gets No and must leave the counter at 0,
    // the second gets Yes and must raise it to 1.
    boxes.answers = {vv::platform::MsgResult::No, vv::platform::MsgResult::Yes};
    // The service is registered by address, so the local object has to stay alive for as long as
    // it is registered.
    vv::platform::setMessageBoxService(&boxes);
    enterWorkingArea();
    window.ShowPage(1);
    click(window.scanPage->SkinButton3);
    EXPECT_EQ(ended, 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Scan not complete are you sure to Exit?");
    EXPECT_EQ(boxes.shown[0].title, "Voze Vornix 2007");
    EXPECT_EQ(boxes.shown[0].icon, vv::platform::MsgIcon::Critical);
    click(window.scanPage->SkinButton3);
    EXPECT_EQ(ended, 1);
    // Unregistered before the local object goes out of scope, so that later code does not reach a
    // destroyed one.
    vv::platform::setMessageBoxService(nullptr);
}

// Unlike the exit on the scan page, a single click is enough here: no answer is scripted and the
// counter must already be 1.
TEST_F(MainWindow, DriveListCancelEndsAtOnce) {
    showActive();
    click(window.Frame3->SkinButton20);
    click(window.Frame4->Command19);
    EXPECT_EQ(ended, 1);
}

TEST_F(MainWindow, UncheckedDrivesLeaveList3) {
    // A fixture with two fixed drives, so the test does not depend on the machine.
    TempDir fx;
    // These lines follow the Linux mountinfo layout, where the fifth field is the mount point.
    // They therefore describe one ext4 file system at / and one at /data, which become rows 0 and
    // 1.
    vv::test::writeFile(fx / "mountinfo", "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n2 1 8:2 / /data rw - ext4 /dev/sda2 rw\n");
    window.Frame4->FillDriveList({fx / "mountinfo", fx / "sys", fx / "labels"});
    window.Frame4->checkAll();
    auto* list = window.Frame4->ListView3;
    // Fatal, because topLevelItem returns null for a row that does not exist and the next lines
    // dereference rows 0 and 1.
    ASSERT_EQ(list->topLevelItemCount(), 2);
    list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    window.Frame3->hide();
    // The programmatic click works without showing the window. With /data unchecked, only "/" may
    // arrive in List3.
    window.Frame4->Command18->click();
    EXPECT_EQ(window.List3, (std::vector<std::string>{"/"}));
    list->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    // Called directly for a second round. List3 still holds "/" from the first, so an empty result
    // proves that the list is rebuilt from the check marks and not added to.
    window.copyDriveSelection();
    EXPECT_TRUE(window.List3.empty());
}

// tx acts as the latch: the hand-over happens only when Finish finds it at "1", and Finish sets it
// back to "0". The test goes through Finish unarmed, armed, and again after the latch has dropped,
// and then through Back with the latch armed.
TEST_F(MainWindow, FinishHandsOverToTheCompanionOnceAfterStartScan) {
    enterWorkingArea();
    window.ShowPage(2);
    s::write(s::PrivacyCompanionStart, "");
    window.tx = "0";
    click(window.resultPage->SkinButton5);
    EXPECT_EQ(s::read(s::PrivacyCompanionStart), "") << "no hand-over while tx is 0";

    window.tx = "1";
    // The menu, the result list and a counter are put into the state a scan would leave, so that
    // each reset checked after Finish is a real change.
    window.setMenuButtonsEnabled(false);
    window.resultPage->ListView1->addRow({"a.tmp", 1, "/"});
    window.Scan_Files->setText("3");
    window.ShowPage(2);
    click(window.resultPage->SkinButton5);
    EXPECT_EQ(s::read(s::PrivacyCompanionStart), "5");
    EXPECT_EQ(window.tx, "0");
    EXPECT_EQ(window.resultPage->ListView1->rows()->count(), 0);
    EXPECT_TRUE(window.SkinButton1->isEnabled());
    EXPECT_TRUE(window.Scan_Files->text().isEmpty());
    EXPECT_EQ(window.currentPage(), 0);

    // "x" is a marker that neither button writes, so finding it unchanged shows that no hand-over
    // value was stored.
    s::write(s::PrivacyCompanionStart, "x");
    window.ShowPage(2);
    click(window.resultPage->SkinButton5);
    EXPECT_EQ(s::read(s::PrivacyCompanionStart), "x") << "a second Finish starts nothing";
    // Armed again on purpose: with tx at "0" Back could not hand over anyway, and the check would
    // prove nothing about the button.
    window.tx = "1";
    window.ShowPage(3);
    click(window.settingsPage->SkinButton14);
    EXPECT_EQ(s::read(s::PrivacyCompanionStart), "x") << "Back never hands over";
}

// Each chooser button stores its value under a key of its own, and the value must be there
// although no companion program can be started. The two menu buttons are clicked only to see that
// the exit counter stays at 0.
TEST_F(MainWindow, CompanionLaunchersWriteTheirValuesEvenWhenTheProgramIsMissing) {
    enterWorkingArea();
    window.ShowPage(4);
    click(window.chooserPage->SkinButton19);
    EXPECT_EQ(s::read(s::PrivacyCompanionStart), "1");
    click(window.chooserPage->SkinButton21);
    EXPECT_EQ(s::read(s::SecondCompanionStart), "1");
    click(window.SkinButton100);
    click(window.SkinButton23);
    EXPECT_EQ(ended, 0) << "a missing companion never ends the program";
}

TEST_F(MainWindow, ClearStatisticsDeletesTheLogAndStoresZeros) {
    // The log and a total other than zero are created first, so that the deletion and the stored
    // "0" are visible effects of the button and not the starting state.
    vv::test::writeFile(vv::results::removalLogPath(), "[X]a\r\n");
    s::write(s::TotalScan, "4");
    enterWorkingArea();
    click(window.statusPage->SkinButton25);
    EXPECT_FALSE(vv::test::exists(vv::results::removalLogPath()));
    EXPECT_EQ(s::read(s::TotalScan), "0");
    EXPECT_EQ(s::read(s::LastScan), "0");
    // The labels are checked as well as the stored values, since the page has to show the zeros at
    // once, without a reload.
    EXPECT_EQ(window.statusPage->Label6->text(), "0");
    EXPECT_EQ(window.statusPage->Label10->text(), "0");
}

TEST_F(MainWindow, LanguageTextsReachTheirControls) {
    struct Sink : vv::language::LanguageTargets {
        Form1* form;
        vv::language::CaptionSink* window(vv::language::Window w) override {
            // Only the main window is offered as a target; for other windows the null pointer
            // stands for no target.
            return w == vv::language::Window::Form1 ? form : nullptr;
        }
    } targets;
    // The pointer has no initial value, so it must be set before the module asks the sink for a
    // window during LoadLanguage.
    targets.form = &window;
    vv::language::LanguageModule module;
    module.setTargets(&targets);
    TempDir dir;
    // The complete English file comes first and the changed entries follow, so a number that
    // occurs twice takes its later text. The literal is split before the final "e" because a hex
    // escape takes in every hex digit after it: "\x9fe" would be read as one escape and not as the
    // byte 9f followed by a letter.
    vv::test::writeFile(dir / "Test.lng", vv::test::readFile(std::string(VV_SOURCE_DIR) + "/data/Lang/English.lng") +
                                              "009 Starte &Suche\r\n020 Ausnahmen (Dateien && Ordner)\r\n"
                                              "016 Dateityp\r\n047 Gr\xc3\xb6\xc3\x9f" "e\r\n034 CPU-Name\r\n");
    ASSERT_EQ(module.LoadLanguage(dir / "Test.lng"), 0);
    EXPECT_EQ(window.SkinButton1->caption(), "Starte &Suche");
    EXPECT_EQ(window.settingsPage->SSTab2->tabText(0), "Dateityp");
    EXPECT_EQ(window.scanPage->ListView2->model()->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("Gr\xc3\xb6\xc3\x9f" "e"));
    EXPECT_EQ(window.statusPage->Label19->text(), "CPU-Name") << "element 3 of Label19";
    // This caption and the next keep their English wording next to the replaced ones, so the extra
    // entries must not disturb other controls.
    EXPECT_EQ(window.statusPage->XPFrame1->title(), " Statistics");
    EXPECT_EQ(window.Frame4->Command18->text(), "&Next");
}

// ---- the keyboard and the mouse, as the user meets them ----------------------

TEST_F(MainWindow, EnterOnTheDriveListPagePressesNextWhereverTheFocusIs) {
    showActive();
    type(Qt::Key_Return);  // the welcome page names no default button
    EXPECT_FALSE(window.Frame3->isHidden());
    click(window.Frame3->SkinButton20);
    ASSERT_FALSE(window.Frame4->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), window.Frame4->ListView3) << "the focus follows the page the user sees";
    // The key goes to the list, which has the focus, and not to the button. It counts as "&Next"
    // only if the list lets Return through to the page's default button.
    type(Qt::Key_Return);
    EXPECT_TRUE(window.Frame4->isHidden());
    EXPECT_EQ(int(window.List3.size()), window.Frame4->ListView3->topLevelItemCount());
    EXPECT_EQ(window.currentPage(), 0);
}

TEST_F(MainWindow, AccessKeysReachOnlyTheControlsOfThePageOnTop) {
    vv::platform::ScriptedMessageBoxes boxes;
    // Installs the scripted boxes for the length of this scope, so no reset is needed at the end.
    // It is declared after the boxes and therefore destroyed before them.
    vv::test::ScopedServices services({}, &boxes);
    showActive();
    // "Start &Scan" of the covered menu must not answer through the page.
    type(Qt::Key_S, Qt::AltModifier);
    EXPECT_FALSE(window.Frame3->isHidden());
    EXPECT_TRUE(boxes.shown.empty());
    // One Alt+N, one "&Next": the welcome page's, not the covered drive
    // list page's as well.
    type(Qt::Key_N, Qt::AltModifier);
    // Checked as a pair: if both pages had answered the one key press, Frame4 would be hidden here
    // too.
    EXPECT_TRUE(window.Frame3->isHidden());
    EXPECT_FALSE(window.Frame4->isHidden());
    type(Qt::Key_N, Qt::AltModifier);
    // A push button shows itself pressed for a moment before it clicks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.Frame4->isHidden(); }, 1000));
    // The working area now answers its own keys.
    type(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(window.currentPage(), 5);
}

TEST_F(MainWindow, EscEndsTheProgramWhateverControlHasTheFocus) {
    // The entries build on each other: the third click moves on to the drive list page, and the
    // fourth sets the focus on a button of that page.
    const std::function<void()> focusOn[] = {
        [] {},  // the welcome page's "&Next", focused at load
        [&] { window.Frame3->Command20->setFocus(); },
        [&] { click(window.Frame3->SkinButton20); },  // the drive list
        [&] { window.Frame4->Command19->setFocus(); },
    };
    int expected = 0;
    for (const auto& focus : focusOn) {
        showActive();  // closing the window hid it
        focus();
        type(Qt::Key_Escape);
        // The expected count runs 1, 2, 3, 4, so a key press that ends the program twice fails
        // just like one that does nothing.
        EXPECT_EQ(ended, ++expected) << QApplication::focusWidget()->metaObject()->className();
    }
}

TEST_F(MainWindow, TheWindowDragsOnlyWhenTheMouseMovesOverItsBackground) {
    int moves = 0;
    // Replaces the real window move with a counter, so the test sees each request to start a move
    // and the window stays where it is.
    window.startWindowMove = [&] { ++moves; };
    showActive();
    auto* page = window.Frame3;
    const QPoint background(300, 456);  // between the welcome text and the separator
    // childAt returns the deepest widget at the point, so this confirms that no label or button
    // lies there. If the layout changes, the test stops here instead of reporting misleading drag
    // counts.
    ASSERT_EQ(window.childAt(background), page);
    struct Case { const char* what; QWidget* target; QPoint at; Qt::MouseButton button; bool move; int drags; };
    const Case cases[] = {
        {"a quick click", page, background, Qt::LeftButton, false, 0},
        {"left button held and moved", page, background, Qt::LeftButton, true, 1},
        {"right button", page, background, Qt::RightButton, true, 0},
        {"over the heading", page->Label42, {10, 10}, Qt::LeftButton, true, 0},
        {"over the banner", page, {300, 50}, Qt::LeftButton, true, 0},
    };
    for (const Case& c : cases) {
        // Reset for each case, so that drags is the count for that case alone and not a running
        // total.
        moves = 0;
        QTest::mousePress(c.target, c.button, {}, c.at);
        EXPECT_EQ(moves, 0) << c.what << ": never on the press";
        if (c.move) QTest::mouseMove(c.target, c.at + QPoint(12, 6));
        // The release happens where the pointer ended up: 12 right and 6 down of the press after a
        // move, on the same spot for the quick click.
        QTest::mouseRelease(c.target, c.button, {}, c.at + QPoint(c.move ? 12 : 0, c.move ? 6 : 0));
        EXPECT_EQ(moves, c.drags) << c.what;
    }
}

// The wrong buttons are tried first, while a page change would still show, and the left button
// then proves that the same picture does respond. Image1 on the about page leads to page 4 with
// the left button, so staying on 5 shows that the right one was ignored.
TEST_F(MainWindow, PicturesAndLinksAnswerTheLeftButtonOnly) {
    enterWorkingArea();
    QTest::mouseClick(window.statusPage->Image2, Qt::RightButton);
    QTest::mouseClick(window.statusPage->Image2, Qt::MiddleButton);
    EXPECT_EQ(window.currentPage(), 0);
    QTest::mouseClick(window.statusPage->Image2, Qt::LeftButton);
    EXPECT_EQ(window.currentPage(), 5);
    QTest::mouseClick(window.aboutPage->Image1, Qt::RightButton);
    EXPECT_EQ(window.currentPage(), 5);
}

// The log is removed first in case one is there. The result of unlink is not looked at, because a
// file that was already missing is just the state wanted.
TEST_F(MainWindow, LogFileWithoutALogSaysSo) {
    vv::platform::ScriptedMessageBoxes boxes;
    vv::test::ScopedServices services({}, &boxes);
    ::unlink(vv::results::removalLogPath().c_str());
    enterWorkingArea();
    click(window.statusPage->SkinButton24);
    // Fatal, since the next lines read shown[0], which exists only if a box was shown.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("does not exist yet"), std::string::npos);
    EXPECT_EQ(boxes.shown[0].title, "Voze Vornix 2007");
}

TEST_F(MainWindow, TheDriveListHasItsDesignedColumnWidths) {
    // The three widths add up to 979 pixels, more than the 728 of the window, so they are fixed
    // values and not a division of the space available.
    auto* list = window.Frame4->ListView3;
    EXPECT_EQ(list->columnWidth(0), 405);
    EXPECT_EQ(list->columnWidth(1), 287);
    EXPECT_EQ(list->columnWidth(2), 287);
}

// Names, stored values and translations reach the labels; none of them is
// ever taken as markup.
TEST_F(MainWindow, EveryLabelShowsPlainText) {
    int labels = 0;
    // The search is recursive and includes labels on hidden and covered pages, so no page has to
    // be shown.
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->pixmap().isNull()) continue;
        ++labels;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    }
    // Keeps the loop from passing without having checked anything, for example if the labels were
    // no longer children of the window.
    EXPECT_GT(labels, 20);

    struct Sink : vv::language::LanguageTargets {
        Form1* form;
        vv::language::CaptionSink* window(vv::language::Window w) override {
            return w == vv::language::Window::Form1 ? form : nullptr;
        }
    } targets;
    targets.form = &window;
    vv::language::LanguageModule module;
    module.setTargets(&targets);
    TempDir dir;
    vv::test::writeFile(dir / "Markup.lng", vv::test::readFile(std::string(VV_SOURCE_DIR) + "/data/Lang/English.lng") +
                                                "013 <b>SCAN</b> OPTIONS\r\n");
    ASSERT_EQ(module.LoadLanguage(dir / "Markup.lng"), 0);
    // text() returns the stored string whatever the format, so this alone shows only that the tags
    // arrived unchanged. The format check after it is what proves they are drawn as characters.
    EXPECT_EQ(window.Label35->text(), "<b>SCAN</b> OPTIONS");
    EXPECT_EQ(window.Label35->textFormat(), Qt::PlainText);
}

// Renders every page in every shipped language to $VV_SHOTS when that
// variable is set (English at the top, the others in a folder named for
// the language), so the pages can be looked at; asserts that every page
// renders at the window's size.
TEST_F(MainWindow, RendersEveryPageInEveryLanguage) {
    // Null when the variable is not set; the pages are then still rendered and measured, but no
    // picture is written.
    const char* dir = std::getenv("VV_SHOTS");
    const std::string folder = std::string(VV_SOURCE_DIR) + "/data/Lang";
    for (const std::string& file : vv::language::listLanguageFiles(folder)) {
        SCOPED_TRACE(file);
        // Cuts off the four characters of ".lng", so "English.lng" gives "English".
        const QString language = QString::fromStdString(file).chopped(4);
        QString out = dir ? QString::fromLocal8Bit(dir) : QString();
        if (dir && language != "English") {
            out += "/" + language;
            QDir().mkpath(out);
        }
        // A new window for each language, so that no text or page state from the previous one can
        // end up in the pictures. The fixture's own window is not used here.
        Form1 form1;
        form1.endProgram = [] {};
        form1.Form_Load();
        vv::language::LanguageModule module;
        vv::language::Form5 form5(module);
        vv::test::MainWindows targets(form1, form5);
        module.setTargets(&targets);
        ASSERT_EQ(module.LoadLanguage(folder + "/" + file), 0);
        // CTest runs this again under QT_SCALE_FACTOR: the pages are drawn
        // with every device pixel of the denser screen.
        const char* factor = std::getenv("QT_SCALE_FACTOR");
        const double scale = factor ? std::atof(factor) : 1.0;
        // Compares two sizes: the logical one, which must not depend on the scale, and the one in
        // device pixels. With a factor of 1.5, 728 x 505 must give an image of 1092 x 758, as
        // 757.5 is rounded up.
        auto save = [&](QWidget& w, const char* name, QSize size) {
            QImage img = w.grab().toImage();
            EXPECT_EQ(img.deviceIndependentSize().toSize(), size) << name;
            EXPECT_EQ(img.size(), QSize(int(std::lround(size.width() * scale)), int(std::lround(size.height() * scale))))
                << name;
            if (dir) img.save(out + "/" + name + ".png");
        };
        form1.show();
        save(form1, "welcome", {728, 505});
        // The pages are uncovered from the top down: welcome, then the drive list, then the
        // working area. Each picture depends on the covers above it being hidden already.
        form1.Frame3->hide();
        save(form1, "drives", {728, 505});
        form1.Frame4->hide();
        // The order must match the page numbers of ShowPage, since the index picks both the page
        // and the file name.
        const char* names[] = {"status", "scan", "result", "settings", "chooser", "about"};
        for (int n = 0; n < 6; ++n) {
            form1.ShowPage(n);
            save(form1, names[n], {728, 505});
        }
        // The chooser's list is refreshed while the application folder points at the source data,
        // and the temporary folder is put back straight after, so that nothing later in the test
        // works on the source tree.
        vv::platform::setApplicationFolder(std::string(VV_SOURCE_DIR) + "/data");  // the shipped languages
        form5.chooser().refreshList();
        vv::platform::setApplicationFolder(app.path());
        form5.show();
        save(form5, "language", {374, 224});
    }
}

}  // namespace
