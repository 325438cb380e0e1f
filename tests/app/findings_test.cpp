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
#include "controls/gui/skin_button.h"
#include "platform/files.h"
#include "platform/toolkit.h"
#include "results/gui/found_files_view.h"
#include "support/ready_window.h"
#include "support/scoped_services.h"
#include "support/test_env.h"

#include <QApplication>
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
    EXPECT_EQ(rows().text(rowOf("a.old"), 3), QString::fromUtf8("*.old \u2014 Backup Files"));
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

    const std::string folder = root / "c/sub/", file = root / "c/a.old";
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
        {"a.old", "a.old," + (root / "c") + ",4" + when + "*.old \u2014 Backup Files\r\n"},
        {"b.chk", "b.chk," + (root / "c/sub") + ",2" + when + "*.chk \u2014 Error Data From Scandisk\r\n"},
        {"c.old", "c.old," + (root / "c/sub") + ",1" + when + "*.old \u2014 Backup Files\r\n"}};
    std::string expected = "Name,Folder,Size,Last change,Listed because\r\n";
    for (const std::string& n : foundNames()) expected += lines.at(n);  // in the found order
    EXPECT_EQ(readFile(app / "list.csv"), expected);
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
    auto click = [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); };
    click(window.SkinButton10);
    ASSERT_EQ(window.currentPage(), 5);
    click(window.aboutPage->Image1);
    ASSERT_EQ(window.currentPage(), 4) << "the program's picture leads to the choice of scan";
    const QImage choices = window.grab().toImage();
    click(window.chooserPage->SkinButton16);
    vp::setFolderPicker(nullptr);
    ASSERT_EQ(window.currentPage(), 1);
    click(window.scanPage->SkinButton2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.scanPage->SkinButton4->isEnabled(); }));
    click(window.scanPage->SkinButton4);
    ASSERT_EQ(window.currentPage(), 2);
    rows().flush();
    QApplication::processEvents();
    EXPECT_EQ(sortedNames(), (std::vector<std::string>{"b.chk", "c.old"})) << "only what lies in the chosen folder";
    if (const char* dir = std::getenv("VV_SHOTS")) {
        choices.save(QString::fromLocal8Bit(dir) + "/scan-one-folder.png");
        window.grab().toImage().save(QString::fromLocal8Bit(dir) + "/scan-one-folder-result.png");
    }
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
    window.resultPage->ListView1->setColumnWidth(2, 110);
    clickCheckBox("a.old");
    boxes.answers.push_back(vp::MsgResult::Yes);
    window.resultPage->SkinButton8->Click();  // a.old into the Trash
    clickCheckBox("b.chk");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.resultPage->tickedTotal->text().startsWith("Ticked: 1 files, 2 bytes"); }));
    EXPECT_FALSE(window.resultPage->undoButton->isHidden());
    EXPECT_EQ(window.resultPage->tickedTotal->text(), "Ticked: 1 files, 2 bytes   Freed: 4 bytes");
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

}  // namespace
