// What the user sees of the findings on the real main window and does with
// them: totals, why a file is listed, sorting by a header, the row menu,
// the age filter and the export. Real widgets on the offscreen platform,
// real files in temporary folders, input as mouse and key events.
#include "app/gui/form1.h"
#include "app/gui/result_page.h"
#include "app/gui/scan_page.h"
#include "app/gui/settings_page.h"
#include "app/gui/welcome_page.h"
#include "app/gui/link_label.h"
#include "app/gui/working_pages.h"
#include "app/gui/drive_list_page.h"
#include "catalogue/catalogue_options.h"
#include "catalogue/gui/other_options_tab.h"
#include "catalogue/gui/type_list_view.h"
#include "catalogue/type_list.h"
#include "catalogue/user_lists.h"
#include "controls/gui/skin_button.h"
#include "language/gui/form5.h"
#include "language/language_chooser.h"
#include "language/mod_language.h"
#include "platform/files.h"
#include "platform/toolkit.h"
#include "results/gui/found_files_view.h"
#include "results/gui/type_summary_view.h"
#include "app/gui/scan_controller.h"
#include "scan/known_places.h"
#include "support/main_windows.h"
#include "support/ready_window.h"
#include "support/scoped_services.h"
#include "support/test_env.h"

#include <QApplication>
#include <QDir>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QTabWidget>
#include <QSpinBox>
#include <QTest>
#include <QToolTip>
#include <QLineEdit>
#include <QProgressBar>
#include <QTreeWidget>
#include <QRadioButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

using vv::test::readFile;
using vv::test::TempDir;
using vv::test::writeFile;
namespace vp = vv::platform;

class Findings : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(vv::language::LoadLanguage(std::string(VV_SOURCE_DIR) + "/data/Lang/English.lng"), 0);
    }
    void SetUp() override {
        pump.setInterval(std::chrono::microseconds(0));
        vv::test::makeDirs(root / "c/sub");
        // Sizes 4, 2 and 1 in found order a.old, b.chk, c.old; chosen ages.
        file("c/a.old", "aaaa", 40);
        file("c/sub/b.chk", "bb", 2);
        file("c/sub/c.old", "c", 400);
        file("c/keep.txt", "keep", 400);
        vv::test::loadReadyToScan(window, {root / "c"});
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void file(const std::string& name, const std::string& content, int daysOld) {
        writeFile(root / name, content);
        const std::time_t when = std::time(nullptr) - std::time_t(daysOld) * 86400;
        const timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (root / name).c_str(), times, 0), 0);
    }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }
    // "Scan" and, once the scan has ended, "Next", with the mouse: the
    // "Result" page with every finding listed.
    void clickScanThenNext() {
        click(window.scanPage->SkinButton2);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.scanPage->SkinButton4->isEnabled(); }));
        click(window.scanPage->SkinButton4);
        ASSERT_EQ(window.currentPage(), 2);
        rows().flush();
        QApplication::processEvents();
    }
    void scan() {
        window.SkinButton1->Click();
        window.scanPage->SkinButton2->Click();
        window.scanPage->SkinButton4->Click();  // Next: the "Result" page
        rows().flush();
        QApplication::processEvents();
    }
    vv::results::FoundFilesView& view() { return *window.resultPage->ListView1; }
    vv::results::FoundFilesModel& rows() { return *view().rows(); }
    // The names in the order the view shows them.
    std::vector<std::string> shownNames() {
        std::vector<std::string> out;
        for (int r = 0; r < view().model()->rowCount(); ++r)
            out.push_back(view().model()->index(r, 1).data().toString().toStdString());
        return out;
    }
    std::vector<std::string> foundNames() {
        std::vector<std::string> out;
        for (int r = 0; r < rows().count(); ++r) out.push_back(rows().file(r).name);
        return out;
    }
    std::vector<std::string> sortedNames() {
        std::vector<std::string> out = foundNames();
        std::sort(out.begin(), out.end());
        return out;
    }
    int rowOf(const std::string& name) {
        for (int r = 0; r < rows().count(); ++r)
            if (rows().file(r).name == name) return r;
        return -1;
    }
    void clickHeader(int column) {
        QHeaderView* header = view().header();
        const QPoint at(header->sectionViewportPosition(column) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    void clickCheckBox(const std::string& name) {
        const QRect cell = view().visualRect(view().viewIndexOf(rowOf(name)));
        QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 8, cell.center().y()));
    }
    // Opens the row menu on `name` as a right click does, and picks `action`.
    void pickFromRowMenu(const std::string& name, const QString& action) {
        const QPoint at = view().visualRect(view().viewIndexOf(rowOf(name))).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view().viewport()->mapToGlobal(at));
        QApplication::sendEvent(view().viewport(), &event);
        QMenu* menu = view().rowMenu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == action) chosen = a;
        ASSERT_NE(chosen, nullptr) << action.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        QApplication::processEvents();
    }

    // A mouse click in the middle of a cell (not on the check box).
    void clickCell(int row, int column) {
        const QModelIndex index = view().model()->index(row, column);
        ASSERT_TRUE(index.isValid());
        QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, view().visualRect(index).center());
        ASSERT_TRUE(view().hasFocus());
    }
    // The Menu key on the focused widget: the key itself, then the menu
    // event the window system makes of it, which the toolkit hands to the
    // widget with the keyboard focus.
    void pressMenuKey() {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Menu);
        QContextMenuEvent fromKey(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        QApplication::sendEvent(window.windowHandle(), &fromKey);
    }
    // A right click through the window, as the window system delivers it.
    void rightClick(int row, int column) {
        const QPoint at = view().visualRect(view().model()->index(row, column)).center();
        QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, view().viewport()->mapTo(&window, at));
    }
    // Picks `action` with the mouse from the row menu that is open.
    void pickFromOpenMenu(const QString& action) {
        QMenu* menu = view().rowMenu();
        ASSERT_NE(menu, nullptr) << "no row menu opened";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QAction* chosen = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == action) chosen = a;
        ASSERT_NE(chosen, nullptr) << action.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        QApplication::processEvents();
    }
    std::string pathOfShownRow(int row) {
        const vv::scan::FoundFile f = rows().file(view().rowAt(view().model()->index(row, 0)));
        return vp::joinPath(f.folder, f.name);
    }
    std::string copiedPath() { return QApplication::clipboard()->text().toStdString(); }
    QString waitedText(QLabel* label, const QString& wanted) {
        (void)QTest::qWaitFor([&] { return label->text() == wanted; });
        return label->text();
    }

    struct Pump : vp::EventPump {
        void pumpOnce() override {}
    } pump;
    TempDir app, root;
    vp::ScriptedMessageBoxes boxes;
    vv::test::ScopedServices services{app.path(), &boxes, &pump};
    vv::app::Form1 window;
};

TEST_F(Findings, TotalsFollowTheTicksAndEachRowSaysWhyItIsListed) {
    scan();
    ASSERT_EQ(sortedNames(), (std::vector<std::string>{"a.old", "b.chk", "c.old"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.resultPage->foundTotal->text() == "Found: 3 files, 7 bytes"; }))
        << window.resultPage->foundTotal->text().toStdString();
    EXPECT_EQ(window.scanPage->foundTotal->text(), "Found: 3 files, 7 bytes");
    EXPECT_EQ(window.resultPage->tickedTotal->text(), "Ticked: 0 files, 0 bytes");

    clickCheckBox("a.old");
    clickCheckBox("c.old");
    ASSERT_TRUE(rows().isChecked(rowOf("a.old")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.resultPage->tickedTotal->text() == "Ticked: 2 files, 5 bytes"; }))
        << window.resultPage->tickedTotal->text().toStdString();

    EXPECT_EQ(view().model()->headerData(3, Qt::Horizontal).toString(), "Listed because");
    // a.old has no "a" beside it: perhaps the only copy of what it holds.
    EXPECT_EQ(rows().text(rowOf("a.old"), 3), QString::fromUtf8("*.old \u2014 Backup Files; only copy: no original beside it"));
    EXPECT_EQ(rows().text(rowOf("b.chk"), 3), QString::fromUtf8("*.chk \u2014 Error Data From Scandisk"));
}

TEST_F(Findings, HeaderClicksSortTheViewButNeverTheFoundOrder) {
    scan();
    const std::vector<std::string> found = foundNames();
    // The folder c comes before c/sub; the two files in c/sub keep their found order.
    std::vector<std::string> byFolder{"a.old"};
    for (const std::string& n : found)
        if (n != "a.old") byFolder.push_back(n);
    clickHeader(0);  // "Size[b]"
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"c.old", "b.chk", "a.old"}));
    clickHeader(0);
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"a.old", "b.chk", "c.old"}));
    clickHeader(2);  // "Path"
    EXPECT_EQ(shownNames(), byFolder);
    clickHeader(1);
    clickHeader(1);  // names, reversed
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"c.old", "b.chk", "a.old"}));
    EXPECT_EQ(foundNames(), found) << "the list keeps the found order";

    // A tick on a shown row ticks that very file.
    clickCheckBox("b.chk");
    EXPECT_TRUE(rows().isChecked(rowOf("b.chk")));
    EXPECT_FALSE(rows().isChecked(rowOf("a.old")));
    EXPECT_FALSE(rows().isChecked(rowOf("c.old")));
}

TEST_F(Findings, RowMenuCopiesUnticksAndExcludesAsTheExceptionsTabDoes) {
    scan();
    pickFromRowMenu("b.chk", "Copy Full Path");
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), root / "c/sub/b.chk");

    window.resultPage->Command11_Click();
    pickFromRowMenu("b.chk", "Untick All in This Folder");
    EXPECT_TRUE(rows().isChecked(rowOf("a.old")));
    EXPECT_FALSE(rows().isChecked(rowOf("b.chk")));
    EXPECT_FALSE(rows().isChecked(rowOf("c.old")));

    pickFromRowMenu("c.old", "Exclude this folder");
    EXPECT_EQ(foundNames(), std::vector<std::string>{"a.old"});
    EXPECT_EQ(window.scanPage->ListView2->rows()->count(), 1) << "both lists lose the rows";
    pickFromRowMenu("a.old", "Exclude this file");
    EXPECT_EQ(rows().count(), 0);

    const std::string folder = root / "c/sub/*", file = root / "c/a.old";
    EXPECT_EQ(window.settingsPage->catalogue().userLists().List2(), (std::vector<std::string>{folder, file}));
    EXPECT_EQ(readFile(app / "exp.ini"), folder + "\r\n" + file + "\r\n");
    ASSERT_EQ(window.settingsPage->List2->count(), 2) << "the Exceptions tab shows them";

    // The next scan honours them.
    scan();
    EXPECT_EQ(rows().count(), 0);
}

TEST_F(Findings, TheAgeFilterListsOnlyFilesNotChangedForThatLong) {
    QSpinBox* days = window.settingsPage->otherOptionsTab->ageDays;
    EXPECT_EQ(days->value(), 0) << "off by default";
    window.settingsPage->show();
    window.ShowPage(3);
    days->setFocus();
    QTest::keyClick(days, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(days, "30");
    EXPECT_EQ(days->value(), 30);
    scan();
    EXPECT_EQ(sortedNames(), (std::vector<std::string>{"a.old", "c.old"})) << "b.chk changed 2 days ago";
}

TEST_F(Findings, ExportWritesTheFindingsAsCsv) {
    struct Picker : vp::FolderPicker {
        std::string answer;
        std::optional<std::string> pickFolder(const std::string&) override { return std::nullopt; }
        std::optional<std::string> pickSaveFile(const std::string&, const std::string&, const std::string&) override {
            return answer;
        }
    } picker;
    picker.answer = app / "list.csv";
    vp::setFolderPicker(&picker);
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const timespec fixed[2] = {{0, UTIME_OMIT}, {1700000000, 0}};
    for (const char* f : {"c/a.old", "c/sub/b.chk", "c/sub/c.old"})
        ASSERT_EQ(::utimensat(AT_FDCWD, (root / f).c_str(), fixed, 0), 0);
    scan();
    QTest::mouseClick(window.resultPage->exportButton, Qt::LeftButton, {}, QPoint(10, 10));
    ::unsetenv("TZ");
    ::tzset();
    vp::setFolderPicker(nullptr);
    const std::string when = ",2023-11-14T22:13:20+00:00,";
    const std::map<std::string, std::string> lines{
        {"a.old", "a.old," + (root / "c") + ",4" + when + "*.old \u2014 Backup Files; only copy: no original beside it\r\n"},
        {"b.chk", "b.chk," + (root / "c/sub") + ",2" + when + "*.chk \u2014 Error Data From Scandisk\r\n"},
        {"c.old", "c.old," + (root / "c/sub") + ",1" + when + "*.old \u2014 Backup Files; only copy: no original beside it\r\n"}};
    std::string expected = "Name,Folder,Size,Last change,Listed because\r\n";
    for (const std::string& n : foundNames()) expected += lines.at(n);  // in the found order
    EXPECT_EQ(readFile(app / "list.csv"), expected);
}

TEST_F(Findings, TheRowMenuActsOnTheRowItIsOpenedFor) {
    scan();
    ASSERT_EQ(view().model()->rowCount(), 3);
    // From the keyboard, on every row, the first one included: the menu is
    // for the current row, which stays current.
    clickCell(0, 2);
    pressMenuKey();
    pickFromOpenMenu("Copy Full Path");
    EXPECT_EQ(copiedPath(), pathOfShownRow(0));
    EXPECT_EQ(view().currentIndex().row(), 0);
    for (int row : {1, 2}) {
        QTest::keyClick(&view(), Qt::Key_Down);
        pressMenuKey();
        pickFromOpenMenu("Copy Full Path");
        EXPECT_EQ(copiedPath(), pathOfShownRow(row)) << "row " << row;
        EXPECT_EQ(view().currentIndex().row(), row);
    }
    QTest::keyClick(&view(), Qt::Key_Home);
    QTest::keyClick(&view(), Qt::Key_F10, Qt::ShiftModifier);
    pickFromOpenMenu("Copy Full Path");
    EXPECT_EQ(copiedPath(), pathOfShownRow(0)) << "Shift+F10";

    // From the mouse: the row under the pointer, which becomes current.
    for (int row : {2, 0, 1}) {
        rightClick(row, 1);
        pickFromOpenMenu("Copy Full Path");
        EXPECT_EQ(copiedPath(), pathOfShownRow(row)) << "row " << row;
        EXPECT_EQ(view().currentIndex().row(), row);
    }

    // What the menu writes for good is about that row as well.
    clickCell(1, 3);
    pressMenuKey();
    pickFromOpenMenu("Exclude this file");
    const std::string excluded = window.settingsPage->catalogue().userLists().List2().at(0);
    const std::vector<std::string> left = foundNames();
    EXPECT_EQ(left.size(), 2u);
    EXPECT_EQ(std::count(left.begin(), left.end(), excluded.substr(excluded.rfind('/') + 1)), 0) << excluded;
}

TEST_F(Findings, SpaceTicksTheCurrentRowWhicheverCellIsCurrent) {
    scan();
    for (int column : {0, 1, 2, 3}) {
        SCOPED_TRACE(column);
        window.resultPage->SelectNone();
        clickCell(1, column);
        const int row = view().rowAt(view().currentIndex());
        QTest::keyClick(&view(), Qt::Key_Space);
        EXPECT_EQ(rows().totals().checkedFiles, 1);
        EXPECT_TRUE(rows().isChecked(row));
        QTest::keyClick(&view(), Qt::Key_Space);
        EXPECT_FALSE(rows().isChecked(row)) << "a second Space unticks";
        QTest::keyClick(&view(), Qt::Key_Down);
        QTest::keyClick(&view(), Qt::Key_Space);
        EXPECT_TRUE(rows().isChecked(view().rowAt(view().currentIndex())));
        EXPECT_EQ(rows().totals().checkedFiles, 1);
    }
}

TEST_F(Findings, ThePathIsReadableAndTheColumnsCanBeResized) {
    scan();
    QHeaderView* header = view().header();
    // The folder has the widest column of the page.
    for (int column : {0, 1, 3}) EXPECT_GT(header->sectionSize(2), header->sectionSize(column)) << column;

    // Resting the pointer on a path shows the file's full path.
    const QPoint at = view().visualRect(view().model()->index(0, 2)).center();
    QTest::mouseMove(view().viewport(), at);
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 3000)) << "no tooltip";
    EXPECT_TRUE(QToolTip::text().contains(QString::fromStdString(pathOfShownRow(0)))) << QToolTip::text().toStdString();

    // A border between two headers is dragged with the mouse.
    const int before = header->sectionSize(2);
    const QPoint border(header->sectionViewportPosition(2) + before - 1, header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, border);
    QTest::mouseMove(header->viewport(), border + QPoint(30, 0));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, border + QPoint(30, 0));
    EXPECT_EQ(header->sectionSize(2), before + 30);
}

TEST_F(Findings, ExcludingAFolderHidesThatFolderAndWhatIsBelowItOnly) {
    // Folders of the same name elsewhere, and one below the excluded one.
    vv::test::makeDirs(root / "c/tmp/deep");
    vv::test::makeDirs(root / "c/var/tmp");
    file("c/tmp/x.old", "x", 1);
    file("c/tmp/deep/y.old", "y", 1);
    file("c/var/tmp/z.old", "z", 1);
    file("c/tmpfile.old", "t", 1);
    scan();
    const int x = view().viewIndexOf(rowOf("x.old")).row();
    rightClick(x, 2);
    pickFromOpenMenu("Exclude this folder");
    std::vector<std::string> left = sortedNames();
    EXPECT_EQ(left, (std::vector<std::string>{"a.old", "b.chk", "c.old", "tmpfile.old", "z.old"}));

    // Stored as a readable entry, in the file and on the Exceptions tab.
    const std::string entry = root / "c/tmp/*";
    EXPECT_EQ(readFile(app / "exp.ini"), entry + "\r\n");
    ASSERT_EQ(window.settingsPage->List2->count(), 1);
    EXPECT_EQ(window.settingsPage->List2->item(0)->text().toStdString(), entry);

    // Later scans keep to it.
    scan();
    EXPECT_EQ(sortedNames(), left);

    // A text typed on the Exceptions tab still excludes wherever it occurs,
    // in any case.
    window.ShowPage(3);
    window.settingsPage->SSTab2->setCurrentIndex(2);
    window.settingsPage->Text2->setFocus();
    QTest::keyClicks(window.settingsPage->Text2, "VAR/TMP");
    QTest::mouseClick(window.settingsPage->SkinButton34, Qt::LeftButton, {}, QPoint(5, 5));
    scan();
    EXPECT_EQ(sortedNames(), (std::vector<std::string>{"a.old", "b.chk", "c.old", "tmpfile.old"}));
}

TEST_F(Findings, ACustomPatternOfAnUntickedTypeIsListedAsACustomType) {
    // "*.old" is also the custom type of the user, and "Backup Files" is
    // unticked with the keyboard on the File Type tab.
    window.ShowPage(3);
    window.settingsPage->SSTab2->setCurrentIndex(1);
    window.settingsPage->Text1->setFocus();
    QTest::keyClicks(window.settingsPage->Text1, "*.old");
    QTest::mouseClick(window.settingsPage->SkinButton26, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(window.settingsPage->catalogue().userLists().ttt(), "*.old");
    window.settingsPage->SSTab2->setCurrentIndex(0);
    auto* types = window.settingsPage->lstvew;
    types->setFocus();
    types->setCurrentItem(types->topLevelItem(15));
    ASSERT_EQ(types->currentItem()->text(0).toStdString().find("*.old") != std::string::npos ||
                  types->currentItem()->text(1).toStdString().find("*.old") != std::string::npos,
              true);
    QTest::keyClick(types, Qt::Key_Space);
    ASSERT_FALSE(window.settingsPage->catalogue().typeList().isChecked(16));

    scan();
    EXPECT_EQ(rows().text(rowOf("a.old"), 3), QString::fromUtf8("*.old \u2014 Custom Types; only copy: no original beside it"));
    EXPECT_EQ(rows().text(rowOf("b.chk"), 3), QString::fromUtf8("*.chk \u2014 Error Data From Scandisk"));

    // Ticked again, the catalogue type is the reason.
    window.ShowPage(3);
    types->setFocus();
    QTest::keyClick(types, Qt::Key_Space);
    scan();
    EXPECT_EQ(rows().text(rowOf("a.old"), 3), QString::fromUtf8("*.old \u2014 Backup Files; only copy: no original beside it"));
}

TEST_F(Findings, TheTwoAllButtonsLookDifferentAndDoWhatTheySay) {
    scan();
    auto* tickAll = window.resultPage->SkinButton6;
    auto* untickAll = window.resultPage->SkinButton7;
    EXPECT_EQ(tickAll->caption(), untickAll->caption());
    EXPECT_NE(tickAll->grab().toImage(), untickAll->grab().toImage()) << "told apart at a glance";
    EXPECT_EQ(tickAll->toolTip(), "Tick all");
    EXPECT_EQ(untickAll->toolTip(), "Untick all");
    QTest::mouseClick(tickAll, Qt::LeftButton, {}, QPoint(40, 14));
    EXPECT_EQ(rows().totals().checkedFiles, 3);
    QTest::mouseClick(untickAll, Qt::LeftButton, {}, QPoint(40, 14));
    EXPECT_EQ(rows().totals().checkedFiles, 0);
}

TEST_F(Findings, TheTotalsSayWhatTheListsShowAndWhatARemovalDid) {
    auto* page = window.resultPage;
    scan();
    EXPECT_EQ(waitedText(page->foundTotal, "Found: 3 files, 7 bytes"), "Found: 3 files, 7 bytes");
    clickCheckBox("c.old");
    EXPECT_EQ(waitedText(page->tickedTotal, "Ticked: 1 file, 1 byte"), "Ticked: 1 file, 1 byte");

    // Into the Trash: the question says how many, how much and where to.
    boxes.answers.push_back(vp::MsgResult::Yes);
    QTest::mouseClick(page->SkinButton8, Qt::LeftButton, {}, QPoint(20, 14));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Do you really want to remove the selected files?\n\n"
                                   "1 file (1 byte) will be moved to the Trash.");
    EXPECT_FALSE(vv::test::exists(root / "c/sub/c.old"));
    EXPECT_EQ(waitedText(page->foundTotal, "Found: 2 files, 6 bytes"), "Found: 2 files, 6 bytes");
    EXPECT_EQ(page->removedTotal->text(),
              "Moved to the Trash: 1 file, 1 byte (space comes back when the Trash is emptied)");
    EXPECT_FALSE(page->undoButton->isHidden());

    // Yes with nothing ticked removes nothing: the last removal and its undo
    // stay on offer.
    boxes.answers.push_back(vp::MsgResult::Yes);
    QTest::mouseClick(page->SkinButton8, Qt::LeftButton, {}, QPoint(20, 14));
    EXPECT_EQ(boxes.shown.back().text, "Do you really want to remove the selected files?\n\n"
                                       "0 files (0 bytes) will be moved to the Trash.");
    EXPECT_FALSE(page->undoButton->isHidden());
    EXPECT_FALSE(page->removedTotal->text().isEmpty());

    // The undo puts the file back: the line on the removal goes.
    boxes.answers.push_back(vp::MsgResult::Yes);
    QTest::mouseClick(page->undoButton, Qt::LeftButton, {}, QPoint(20, 14));
    EXPECT_TRUE(vv::test::exists(root / "c/sub/c.old"));
    EXPECT_TRUE(page->removedTotal->text().isEmpty());
    EXPECT_TRUE(page->undoButton->isHidden());

    // For good: said so before and after; an older undo is not offered.
    window.ShowPage(3);
    window.settingsPage->SSTab2->setCurrentIndex(3);
    QTest::mouseClick(window.settingsPage->XPOption2, Qt::LeftButton, {}, QPoint(8, 8));
    window.ShowPage(2);
    clickCheckBox("a.old");
    clickCheckBox("b.chk");
    boxes.answers.push_back(vp::MsgResult::Yes);
    QTest::mouseClick(page->SkinButton8, Qt::LeftButton, {}, QPoint(20, 14));
    EXPECT_EQ(boxes.shown.back().text, "Do you really want to remove the selected files?\n\n"
                                       "2 files (6 bytes) will be deleted for good, not moved to the Trash.");
    EXPECT_EQ(page->removedTotal->text(), "Deleted for good: 2 files, 6 bytes");
    EXPECT_TRUE(page->undoButton->isHidden());
    EXPECT_EQ(waitedText(page->foundTotal, "Found: 0 files, 0 bytes"), "Found: 0 files, 0 bytes");

    // An entry point that empties the lists empties the totals with them.
    scan();
    ASSERT_EQ(rows().count(), 1);  // c.old, put back
    window.ShowPage(4);
    QTest::mouseClick(window.chooserPage->SkinButton17, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(rows().count(), 0);
    EXPECT_EQ(window.scanPage->foundTotal->text(), "Found: 0 files, 0 bytes");
    EXPECT_EQ(waitedText(page->foundTotal, "Found: 0 files, 0 bytes"), "Found: 0 files, 0 bytes");
    EXPECT_TRUE(page->removedTotal->text().isEmpty());
}

TEST_F(Findings, ProgressAndCountersTellTheTruthWhenTheWorkEnds) {
    scan();
    // The scan's folder count stays on both counters on the "Result" page.
    const QString folders = window.scanPage->Label51->text();
    EXPECT_EQ(folders.toInt(), 2) << "c and c/sub";
    EXPECT_TRUE(window.Scan_Folders->text().endsWith(" " + folders)) << window.Scan_Folders->text().toStdString();

    // Two of three ticked: the bar ends full and the lines say it is over.
    clickCheckBox("a.old");
    clickCheckBox("c.old");
    boxes.answers.push_back(vp::MsgResult::Yes);
    QTest::mouseClick(window.resultPage->SkinButton8, Qt::LeftButton, {}, QPoint(20, 14));
    EXPECT_EQ(rows().count(), 1);
    EXPECT_EQ(window.resultPage->p->value(), window.resultPage->p->maximum());
    EXPECT_EQ(window.resultPage->Label40->text(), "All Junk Files was Removed");
    EXPECT_TRUE(window.resultPage->p2->text().isEmpty());
}

// "Open Containing Folder" hands the row's folder to xdg-open; where there is
// none, a message names the folder instead of nothing happening.
TEST_F(Findings, OpenContainingFolderOpensTheRowsFolderOrSaysWhyNot) {
    scan();
    TempDir bin;
    vv::test::ScopedPath path(bin.path());
    pickFromRowMenu("b.chk", "Open Containing Folder");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, root / "c/sub" +
                                       " could not be opened: no program to open it was found. The package xdg-utils "
                                       "provides one.");
    vv::test::writeRecordingProgram(bin / "xdg-open", bin / "opened");
    pickFromRowMenu("a.old", "Open Containing Folder");
    const QString opened = QString::fromStdString(vv::test::waitForFile(bin / "opened")).trimmed();
    EXPECT_EQ(QUrl(opened).toLocalFile().toStdString(), root / "c");
    EXPECT_EQ(boxes.shown.size(), 1u);
}

// One folder scanned the way the README and the help page tell it: "About",
// the program's picture, " Custom Scan (Select Location)", the folder,
// "Scan", then "Next" to the results. Mouse clicks all the way; with
// VV_SHOTS set, the page of scan choices and the findings are saved for the
// documents.
TEST_F(Findings, OneFolderIsScannedTheWayTheDocumentsTellIt) {
    struct Picker : vp::FolderPicker {
        std::string folder;
        std::optional<std::string> pickFolder(const std::string&) override { return folder; }
        std::optional<std::string> pickSaveFile(const std::string&, const std::string&, const std::string&) override {
            return std::nullopt;
        }
    } picker;
    picker.folder = root / "c/sub";
    vp::setFolderPicker(&picker);
    click(window.SkinButton10);
    ASSERT_EQ(window.currentPage(), 5);
    click(window.aboutPage->Image1);
    ASSERT_EQ(window.currentPage(), 4) << "the program's picture leads to the choice of scan";
    const QImage choices = window.grab().toImage();
    click(window.chooserPage->SkinButton16);
    vp::setFolderPicker(nullptr);
    ASSERT_EQ(window.currentPage(), 1);
    ASSERT_NO_FATAL_FAILURE(clickScanThenNext());
    EXPECT_EQ(sortedNames(), (std::vector<std::string>{"b.chk", "c.old"})) << "only what lies in the chosen folder";
    if (const char* dir = std::getenv("VV_SHOTS")) {
        choices.save(QString::fromLocal8Bit(dir) + "/scan-one-folder.png");
        window.grab().toImage().save(QString::fromLocal8Bit(dir) + "/scan-one-folder-result.png");
    }
}

// The rows of the per-type summary as the view shows them, cell texts.
std::vector<std::vector<std::string>> summaryRows(const vv::results::TypeSummaryView& summary) {
    std::vector<std::vector<std::string>> out;
    for (int r = 0; r < summary.topLevelItemCount(); ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < summary.columnCount(); ++c) cells.push_back(summary.topLevelItem(r)->text(c).toStdString());
        out.push_back(cells);
    }
    return out;
}

TEST_F(Findings, TheSummarySaysWhatEachTypeFreesAndFollowsTicksAndRemovals) {
    file("c/notes.txt~", "xyz", 2);  // an editor backup: a type of this system's junk
    auto* page = window.resultPage;
    scan();
    using Rows = std::vector<std::vector<std::string>>;
    const Rows found{{"Backup Files", "2", "5 bytes", "0 files, 0 bytes"},
                     {"Editor backups and swap files", "1", "3 bytes", "0 files, 0 bytes"},
                     {"Error Data From Scandisk", "1", "2 bytes", "0 files, 0 bytes"}};
    // Largest first, until a header says otherwise.
    ASSERT_TRUE(QTest::qWaitFor([&] { return summaryRows(*page->typeSummary) == found; }))
        << ::testing::PrintToString(summaryRows(*page->typeSummary));
    EXPECT_EQ(page->typeSummary->headerItem()->text(0), "Type");
    if (const char* dir = std::getenv("VV_SHOTS")) {
        window.ShowPage(2);
        window.grab().toImage().save(QString::fromLocal8Bit(dir) + "/result-type-summary.png");
        // The type list with this system's own types after the 55.
        window.ShowPage(3);
        window.settingsPage->SSTab2->setCurrentIndex(0);
        auto* types = window.settingsPage->findChild<vv::catalogue::gui::TypeListView*>();
        if (types) types->scrollToBottom();
        window.grab().toImage().save(QString::fromLocal8Bit(dir) + "/type-list-linux.png");
        window.ShowPage(2);
    }
    EXPECT_EQ(rows().text(rowOf("notes.txt~"), 3).toStdString().rfind("*~", 0), 0u)
        << "Listed because names the type: " << rows().text(rowOf("notes.txt~"), 3).toStdString();

    // A click on "Files" sorts by the count, smallest first.
    QHeaderView* header = page->typeSummary->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
    const Rows byFiles = summaryRows(*page->typeSummary);
    ASSERT_EQ(byFiles.size(), 3u);
    EXPECT_EQ(byFiles.back()[0], "Backup Files");

    clickCheckBox("c.old");
    clickCheckBox("notes.txt~");
    auto row = [&](const std::string& type) {
        for (const auto& r : summaryRows(*page->typeSummary))
            if (r[0] == type) return r;
        return std::vector<std::string>{};
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return row("Backup Files")[3] == "1 file, 1 byte"; }))
        << ::testing::PrintToString(row("Backup Files"));
    EXPECT_EQ(row("Editor backups and swap files")[3], "1 file, 3 bytes");

    // What went leaves the summary; a type with nothing left leaves it too.
    boxes.answers.push_back(vp::MsgResult::Yes);
    QTest::mouseClick(page->SkinButton8, Qt::LeftButton, {}, QPoint(20, 14));
    EXPECT_FALSE(vv::test::exists(root / "c/notes.txt~"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return row("Backup Files") == std::vector<std::string>{"Backup Files", "1", "4 bytes", "0 files, 0 bytes"}; }))
        << ::testing::PrintToString(summaryRows(*page->typeSummary));
    EXPECT_TRUE(row("Editor backups and swap files").empty());
    EXPECT_EQ(summaryRows(*page->typeSummary).size(), 2u);
}

TEST_F(Findings, TheQuickScanWalksOnlyTheKnownPlacesOfTheTickedTypes) {
    // A home with a thumbnail cache, and junk by name elsewhere in it that
    // only a full walk finds.
    vv::test::makeDirs(root / "home/ann/.cache/thumbnails/normal");
    vv::test::makeDirs(root / "home/ann/Documents");
    file("home/ann/.cache/thumbnails/normal/1f.png", "png", 1);
    file("home/ann/Documents/draft.old", "old", 1);
    const std::string home = root / "home/ann";
    // This machine's own system places are not the test's to walk.
    window.scanController->findPlaces = [&](const std::vector<vv::scan::TypeRule>& rules) {
        vv::scan::KnownPlaces places = vv::scan::knownPlaces(rules, {home});
        std::erase_if(places.folders, [&](const std::string& f) { return f.rfind(home, 0) != 0; });
        return places;
    };
    window.ShowPage(4);
    click(window.chooserPage->placesButton);
    ASSERT_EQ(window.currentPage(), 1);
    ASSERT_NO_FATAL_FAILURE(clickScanThenNext());
    EXPECT_EQ(sortedNames(), (std::vector<std::string>{"1f.png"}));
    EXPECT_EQ(rows().text(rowOf("1f.png"), 3).toStdString().find("Thumbnail cache") != std::string::npos, true)
        << rows().text(rowOf("1f.png"), 3).toStdString();

    // With no place of a ticked type on the machine, nothing starts and the
    // user hears why.
    window.scanController->findPlaces = [](const std::vector<vv::scan::TypeRule>&) { return vv::scan::KnownPlaces{}; };
    window.ShowPage(4);
    const std::size_t before = boxes.shown.size();
    click(window.chooserPage->placesButton);
    ASSERT_EQ(boxes.shown.size(), before + 1);
    EXPECT_EQ(boxes.shown.back().text, "None of the places of the ticked types is on this computer.");
    EXPECT_EQ(window.currentPage(), 4);
}

// The pages with what was added, as scripts/screenshots.sh saves them for
// the README (VV_SHOTS names the folder).
TEST_F(Findings, RendersTheAdditions) {
    const char* dir = std::getenv("VV_SHOTS");
    auto save = [&](const QImage& img, const char* name) {
        EXPECT_EQ(img.size(), QSize(728, 505));
        if (dir) img.save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
    };
    scan();
    clickCheckBox("a.old");
    boxes.answers.push_back(vp::MsgResult::Yes);
    window.resultPage->SkinButton8->Click();  // a.old into the Trash
    clickCheckBox("b.chk");
    EXPECT_EQ(waitedText(window.resultPage->tickedTotal, "Ticked: 1 file, 2 bytes"), "Ticked: 1 file, 2 bytes");
    EXPECT_FALSE(window.resultPage->undoButton->isHidden());
    EXPECT_EQ(window.resultPage->removedTotal->text(),
              "Moved to the Trash: 1 file, 4 bytes (space comes back when the Trash is emptied)");
    save(window.grab().toImage(), "result-totals-undo");

    const QPoint at = view().visualRect(view().viewIndexOf(rowOf("c.old"))).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view().viewport()->mapToGlobal(at));
    QApplication::sendEvent(view().viewport(), &event);
    QMenu* menu = view().rowMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    EXPECT_EQ(menu->actions().size(), 6);  // five actions and a separator
    QImage withMenu = window.grab().toImage();
    {
        QPainter p(&withMenu);
        p.drawPixmap(window.mapFromGlobal(menu->mapToGlobal(QPoint(0, 0))), menu->grab());
    }
    save(withMenu, "row-menu");
    menu->close();

    window.ShowPage(3);
    window.settingsPage->SSTab2->setCurrentIndex(3);
    window.settingsPage->otherOptionsTab->ageDays->setValue(30);
    save(window.grab().toImage(), "age-filter");
}

// The "Result" page after a removal into the Trash, in every shipped
// language, saved as result-after-removal.png (English at the top of
// $VV_SHOTS, the others in the language's folder): every added text is
// translated and fits, the path is readable.
TEST_F(Findings, RendersTheResultPageInEveryLanguage) {
    const char* dir = std::getenv("VV_SHOTS");
    vv::test::makeDirs(root / "c/home/anna/.cache/thumbnails/large");
    vv::test::makeDirs(root / "c/home/anna/Documents/Letters 2026");
    file("c/home/anna/.cache/thumbnails/large/3f2a9c.old", std::string(2048, 't'), 30);
    file("c/home/anna/Documents/Letters 2026/offer.doc.old", std::string(45900, 'd'), 30);
    const std::string folder = std::string(VV_SOURCE_DIR) + "/data/Lang";
    vv::language::Form5 form5(vv::language::modLanguage());
    vv::test::MainWindows targets(window, form5);
    vv::language::modLanguage().setTargets(&targets);
    for (const std::string& name : vv::language::listLanguageFiles(folder)) {
        SCOPED_TRACE(name);
        ASSERT_EQ(vv::language::LoadLanguage(folder + "/" + name), 0);
        writeFile(root / "c/a.old", "aaaa");
        window.ShowPage(0);
        scan();
        clickCheckBox("a.old");
        clickCheckBox("offer.doc.old");
        boxes.answers.push_back(vp::MsgResult::Yes);
        QTest::mouseClick(window.resultPage->SkinButton8, Qt::LeftButton, {}, QPoint(20, 14));
        ASSERT_FALSE(window.resultPage->removedTotal->text().isEmpty());
        clickCheckBox("3f2a9c.old");
        QTest::qWait(80);  // the totals follow within 50 ms
        view().setCurrentIndex(view().viewIndexOf(rowOf("3f2a9c.old")));
        const QImage img = window.grab().toImage();
        EXPECT_EQ(img.size(), QSize(728, 505));
        // The line on the removal is not cut.
        QLabel* removed = window.resultPage->removedTotal;
        EXPECT_LE(QFontMetrics(removed->font()).horizontalAdvance(removed->text()), removed->width())
            << removed->text().toStdString();
        if (dir) {
            QString out = QString::fromLocal8Bit(dir);
            if (name != "English.lng") out += "/" + QString::fromStdString(name).chopped(4);
            QDir().mkpath(out);
            img.save(out + "/result-after-removal.png");
        }
        // Put the removed files back for the next language.
        writeFile(root / "c/home/anna/Documents/Letters 2026/offer.doc.old", std::string(45900, 'd'));
    }
    // A language chosen while the page shows findings reaches the totals.
    ASSERT_EQ(vv::language::LoadLanguage(folder + "/Deutsch.lng"), 0);
    EXPECT_EQ(window.resultPage->foundTotal->text().left(20), "Gefunden: 3 Dateien,");
    EXPECT_EQ(window.resultPage->tickedTotal->text().left(18), "Markiert: 1 Datei,");
    EXPECT_EQ(window.scanPage->foundTotal->text().left(20), "Gefunden: 5 Dateien,");
    vv::language::modLanguage().setTargets(nullptr);
    ASSERT_EQ(vv::language::LoadLanguage(folder + "/English.lng"), 0);
}

}  // namespace
