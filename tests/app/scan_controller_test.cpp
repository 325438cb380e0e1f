// The scan controller and the found-file handling driving a real scanner
// over temporary folders, inside a real main window on the offscreen platform.
#include "app/gui/drive_list_page.h"
#include "app/gui/working_pages.h"
#include "app/gui/form1.h"
#include "app/gui/welcome_page.h"
#include "app/gui/result_page.h"
#include "app/gui/scan_page.h"
#include "app/gui/settings_page.h"
#include "catalogue/gui/other_options_tab.h"
#include "app/gui/status_page.h"
#include "platform/settings.h"
#include "controls/gui/gif_player.h"
#include "controls/gui/skin_button.h"
#include "platform/files.h"
#include "platform/toolkit.h"
#include "app/gui/scan_controller.h"
#include "support/scoped_services.h"
#include "support/test_env.h"

#include <cstdlib>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include "results/gui/found_files_view.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace {

using vv::test::TempDir;
using vv::test::writeFile;
namespace s = vv::settings;
namespace vp = vv::platform;

// An event pump that runs a scripted action at its n-th pass, as a click
// arriving while the walk lets events run.
struct ScriptedPump : vp::EventPump {
    std::vector<std::pair<int, std::function<void()>>> actions;
    int passes = 0;
    void pumpOnce() override {
        ++passes;
        for (auto& [at, act] : actions)
            if (at == passes && act) act();
    }
};

class Controller : public ::testing::Test {
protected:
    void SetUp() override {
        pump.setInterval(std::chrono::microseconds(0));
        window.endProgram = [this] { ++ended; };
        window.Form_Load();
        // The working area, as the wizard leaves it; List3 is set below.
        window.Frame3->hide();
        window.Frame4->hide();
        ctl = window.scanController.get();
        ctl->setCatalogueLink({[this] { return tt; }, [this] { return ttt; },
                               [this]() -> const std::vector<std::string>& { return exceptions; },
                               [this] { ++refreshed; }, [this] { ++reloaded; }, [this] { ++rebuilt; },
                               /*typeRules=*/{}});
        ctl->addFoundFileRows = [this](const vv::scan::FoundFile& f) {
            found.push_back(f);
            vv::results::addFoundFileRows(window.scanPage->ListView2, window.resultPage->ListView1, f);
        };
        // Two "drives": folders with junk.
        vv::test::makeDirs(root / "c/sub");
        vv::test::makeDirs(root / "d");
        writeFile(root / "c/a.tmp", "12345");
        writeFile(root / "c/sub/b.TMP", "");
        writeFile(root / "c/sub/keep.txt", "");
        writeFile(root / "c/x.xyz", "");
        writeFile(root / "d/c.tmp", "");
        writeFile(root / "d/d.tmp", "");
        window.List3 = {root / "c", root / "d"};
        s::write(s::TotalScan, "");
        s::write(s::ObjectsFound, "");
        // The user clicks and types into the window in front of them.
        showActive();
    }
    QString caption() const { return window.scanPage->SkinButton2->caption(); }
    // The window in front of the user, shown and active.
    void showActive() {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // A click with the mouse on a button the user can see and use.
    void click(QWidget* button) {
        ASSERT_TRUE(button->isVisible());
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    }
    // The scan chooser, as the about page's link opens it, and a click on
    // one of its buttons.
    void chooseScan(QWidget* button) {
        window.ShowPage(4);
        click(button);
    }
    // A box of the options' "Other options" tab, shown, named `text` and
    // ticked, unticked with the mouse.
    void untickOtherOption(QCheckBox* vv::catalogue::gui::OtherOptionsTab::*which, const char* text) {
        window.show();
        window.ShowPage(3);
        auto* tab = window.settingsPage->otherOptionsTab;
        window.settingsPage->SSTab2->setCurrentWidget(tab);
        QCheckBox* box = tab->*which;
        ASSERT_TRUE(box->isVisible());
        EXPECT_EQ(box->text(), text);
        EXPECT_TRUE(box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        EXPECT_FALSE(box->isChecked());
    }

    TempDir app, root;
    vp::ScriptedMessageBoxes boxes;
    ScriptedPump pump;
    vv::test::ScopedServices services{app.path(), &boxes, &pump};
    vv::app::Form1 window;
    vv::app::ScanController* ctl = nullptr;
    std::string tt = "*.tmp", ttt;
    std::vector<std::string> exceptions;
    std::vector<vv::scan::FoundFile> found;
    int ended = 0, refreshed = 0, reloaded = 0, rebuilt = 0;
};

TEST_F(Controller, LoadSetsTheOptionsAndTheirRules) {
    auto* page = window.scanPage;
    EXPECT_EQ(page->Combo5->count(), 13);
    EXPECT_EQ(page->Combo5->currentText(), "SCAN_ALLDESKTOP");
    EXPECT_EQ(page->Combo5->currentData().toInt(), 25);
    EXPECT_EQ(page->Combo4->currentText(), "0");
    EXPECT_TRUE(page->Check1->isChecked());
    EXPECT_FALSE(page->Check2->isChecked());
    EXPECT_FALSE(page->Check2->isEnabled()) << "Check3 on disables Check2";
    EXPECT_FALSE(page->Combo1->isEnabled());
    EXPECT_EQ(caption(), "Scan");
    EXPECT_FALSE(page->SkinButton4->isEnabled());
}

TEST_F(Controller, StartScanWalksEveryDriveOfTheListAsOneSeries) {
    ttt = "*.xyz";
    exceptions = {"nothing-matches"};
    click(window.SkinButton1);
    EXPECT_EQ(window.currentPage(), 1);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(reloaded, 1);
    EXPECT_EQ(window.scanPage->Combo1->currentText().toStdString(), root / "c");

    click(window.scanPage->SkinButton2);  // the whole series runs inside
    EXPECT_EQ(ctl->t3(), "*.tmp|*.xyz");
    EXPECT_EQ(found.size(), 5u);
    EXPECT_EQ(window.scanPage->NUMFILES->text(), "5");
    EXPECT_EQ(window.Scan_Files->text(), "Junk Files :  5");
    EXPECT_EQ(caption(), "New Scan");
    EXPECT_EQ(ctl->Command8(), "Scan");
    EXPECT_TRUE(window.SkinButton1->isEnabled());
    EXPECT_TRUE(window.scanPage->SkinButton4->isEnabled());
    EXPECT_TRUE(window.scanPage->Picture3->isHidden());
    EXPECT_EQ(window.scanPage->FindPath->text(), "Scan Completed ...");
    EXPECT_EQ(s::read(s::TotalScan), "2");
    EXPECT_EQ(s::read(s::ObjectsFound), "5") << "each finding counted once";
    EXPECT_EQ(window.statusPage->Label10->text(), "2");
    EXPECT_EQ(ctl->scannedFolders(), 3);

    // The size and folder come from the walk.
    auto a = std::find_if(found.begin(), found.end(), [](auto& f) { return f.name == "a.tmp"; });
    ASSERT_NE(a, found.end());
    EXPECT_EQ(a->size, 5u);
    EXPECT_EQ(a->folder, root / "c");
}

TEST_F(Controller, ExceptionsAndPrefetchRuleRejectFindings) {
    exceptions = {"/SUB/"};
    writeFile(root / "c/old.pf", "");
    tt = "*.tmp|*.pf";
    window.List3 = {root / "c"};
    click(window.SkinButton1);
    click(window.scanPage->SkinButton2);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "a.tmp");
    EXPECT_EQ(caption(), "New Scan") << "a list of one drive ends after its scan";
}

TEST_F(Controller, NoTypesSelectedRefusesToStart) {
    tt.clear();
    ttt = "*.xyz";
    click(window.SkinButton1);
    click(window.scanPage->SkinButton2);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, " No Files Types Selected ");
    EXPECT_EQ(boxes.shown[0].title, "Voze Vornix 2007");
    EXPECT_EQ(boxes.shown[0].icon, vp::MsgIcon::Critical);
    EXPECT_EQ(caption(), "Scan");
    EXPECT_TRUE(found.empty());
}

TEST_F(Controller, PauseAndResumeFromInsideTheWalk) {
    for (int i = 0; i < 50; ++i) writeFile(root / ("c/f" + std::to_string(i) + ".tmp"), "");
    window.List3 = {root / "c"};
    QString whilePaused, whileResumed;
    bool panelWhilePaused = true;
    pump.actions = {
        {3, [&] { click(window.scanPage->SkinButton2); }},  // pause
        {4, [&] {
             whilePaused = caption();
             panelWhilePaused = !window.scanPage->Picture3->isHidden();
             EXPECT_EQ(window.scanPage->FindPath->text(), "Scan Paused ...");
             click(window.scanPage->SkinButton2);  // resume
             whileResumed = caption();
         }},
    };
    click(window.SkinButton1);
    click(window.scanPage->SkinButton2);
    EXPECT_EQ(whilePaused, "Resume");
    EXPECT_FALSE(panelWhilePaused);
    EXPECT_EQ(whileResumed, "Pause");
    EXPECT_EQ(found.size(), 52u) << "the paused walk went on to the end";
    EXPECT_EQ(caption(), "New Scan");
}

// The scanning animation is read once and then shown again from what was
// decoded: every scan start must still play it from its first frame.
TEST_F(Controller, TheScanningAnimationPlaysFromItsFirstFrameAtEveryScanStart) {
    writeFile(app / "loading.gif", vv::test::readFile(std::string(VV_BIN_DIR) + "/loading.gif"));
    window.List3 = {root / "d"};
    auto* player = window.scanPage->GifPlayer1;
    struct Seen {
        bool panel = false, playing = false;
        int frames = 0, frame = -1;
    };
    std::vector<Seen> seen;
    pump.actions = {{1, [&] {
                         seen.push_back({!window.scanPage->Picture3->isHidden(), player->TimerStatus(),
                                         player->GifTotalFrames(), player->playback().currentFrame()});
                     }}};
    for (int scan = 0; scan < 2; ++scan) {
        SCOPED_TRACE(scan == 0 ? "first scan" : "second scan");
        pump.passes = 0;
        click(window.SkinButton1);
        click(window.scanPage->SkinButton2);
        ASSERT_EQ(seen.size(), size_t(scan + 1));
        EXPECT_TRUE(seen.back().panel);
        EXPECT_TRUE(seen.back().playing);
        EXPECT_GT(seen.back().frames, 1);
        EXPECT_EQ(seen.back().frame, 0) << "starts over, not where the last scan left it";
        EXPECT_FALSE(player->TimerStatus()) << "stopped with the scan";
        // The last scan's animation stopped on some later frame.
        player->NextFrame();
        player->NextFrame();
        ASSERT_EQ(player->playback().currentFrame(), 2);
        click(window.scanPage->SkinButton4);  // Next: the scan button reads "Scan" again
    }
    EXPECT_EQ(seen[1].frames, seen[0].frames);
}

TEST_F(Controller, NewScanQuestionAndNext) {
    window.List3 = {root / "d"};
    click(window.SkinButton1);
    click(window.scanPage->SkinButton2);
    ASSERT_EQ(caption(), "New Scan");

    boxes.answers = {vp::MsgResult::No};
    click(window.scanPage->SkinButton2);
    EXPECT_EQ(caption(), "New Scan");
    EXPECT_EQ(window.scanPage->ListView2->rows()->count(), 2);

    click(window.scanPage->SkinButton4);  // Next
    EXPECT_EQ(window.currentPage(), 2);
    EXPECT_EQ(caption(), "Scan");
    EXPECT_EQ(window.scanPage->NUMFILES->text(), "2") << "Next keeps the rows";

    window.ShowPage(1);
    window.scanPage->SkinButton2->setCaption("New Scan");
    window.Frame4->hide();
    boxes.answers = {vp::MsgResult::Yes};
    click(window.scanPage->SkinButton2);
    EXPECT_EQ(boxes.shown.back().icon, vp::MsgIcon::Exclamation);
    EXPECT_EQ(window.scanPage->ListView2->rows()->count(), 0);
    EXPECT_EQ(window.resultPage->ListView1->rows()->count(), 0);
    EXPECT_EQ(window.scanPage->NUMFILES->text(), "0");
    EXPECT_EQ(caption(), "Scan");
    EXPECT_FALSE(window.Frame4->isHidden()) << "the drive list page comes back";
}

TEST_F(Controller, MissingStartFolderAndEmptyDriveListAreExplained) {
    window.List3 = {root / "gone"};
    click(window.SkinButton1);
    click(window.scanPage->SkinButton2);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find("could not be found"), std::string::npos);
    EXPECT_EQ(caption(), "Scan") << "back to idle, not stuck scanning";
    EXPECT_TRUE(window.SkinButton1->isEnabled());

    window.List3.clear();
    window.Frame4->hide();
    click(window.SkinButton1);
    EXPECT_EQ(boxes.shown.size(), 2u);
    EXPECT_FALSE(window.Frame4->isHidden());
}

TEST_F(Controller, CustomScanOfAChosenFolderThenTheRemainingDrives) {
    struct Picker : vp::FolderPicker {
        std::string folder, title;
        std::optional<std::string> pickFolder(const std::string& t) override {
            title = t;
            return folder;
        }
    } picker;
    picker.folder = root / "d";
    vp::setFolderPicker(&picker);
    click(window.SkinButton1);  // the list position is on "c"
    chooseScan(window.chooserPage->SkinButton16);
    vp::setFolderPicker(nullptr);
    EXPECT_EQ(picker.title, "Select Directory");
    EXPECT_EQ(window.scanPage->Combo1->currentText().toStdString(), root / "d");
    click(window.scanPage->SkinButton2);
    // The folder d (2 files), then the drive after the list's position: d again.
    EXPECT_EQ(found.size(), 4u);
    EXPECT_EQ(s::read(s::TotalScan), "2");
}

// A folder whose name is not UTF-8 shows as text in the start-path box, and
// the scan still starts from its own bytes.
TEST_F(Controller, AChosenFolderWhoseNameIsNotUtf8IsScannedByItsBytes) {
    const std::string odd = root / "caf\xe9";
    vv::test::makeDirs(odd);
    writeFile(odd + "/z.tmp", "");
    struct Picker : vp::FolderPicker {
        std::string folder;
        std::optional<std::string> pickFolder(const std::string&) override { return folder; }
    } picker;
    picker.folder = odd;
    vp::setFolderPicker(&picker);
    window.List3 = {root / "d"};
    click(window.SkinButton1);
    chooseScan(window.chooserPage->SkinButton16);
    vp::setFolderPicker(nullptr);
    click(window.scanPage->SkinButton2);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().folder, odd);
    EXPECT_EQ(found.front().name, "z.tmp");
    EXPECT_TRUE(boxes.shown.empty()) << "no \"folder could not be found\"";
}

TEST_F(Controller, FastScanIsADriveScanOfFixedAndRemovableDrives) {
    chooseScan(window.chooserPage->SkinButton17);
    ASSERT_EQ(window.currentPage(), 1);
    auto& scanner = window.scanController->SCANDIR();
    pump.actions = {{1, [&] {
        EXPECT_TRUE(scanner.ScanDrives());
        EXPECT_EQ(scanner.ScanDriveType(), 6);
        window.scanController->SCANDIR().CancelScanning();
    }}};
    click(window.scanPage->SkinButton2);
    EXPECT_GE(pump.passes, 1);
    EXPECT_EQ(caption(), "New Scan") << "a drive scan ends its series at once";
}

// Esc typed while the walk runs, after the user clicked into the list of
// findings: the list has the focus and Esc still cancels and closes.
TEST_F(Controller, EscapeCancelsAndCloses) {
    window.List3 = {root / "c"};
    click(window.SkinButton1);
    QWidget* focus = nullptr;
    QWidget* list = window.scanPage->ListView2->viewport();
    pump.actions = {{1, [&] {
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(5, 5));
        focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &window, Qt::Key_Escape);
    }}};
    click(window.scanPage->SkinButton2);
    EXPECT_EQ(focus, window.scanPage->ListView2);
    EXPECT_EQ(ended, 1);
}

// Esc from the keyboard while the walk runs: the user pressed the scan
// button with the mouse, so that button has the focus.
TEST_F(Controller, EscTypedDuringAScanEndsTheProgram) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(window.SkinButton1, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(window.currentPage(), 1);
    QWidget* focusAtEsc = nullptr;
    pump.actions = {{1, [&] {
        focusAtEsc = QApplication::focusWidget();
        QTest::keyClick(focusAtEsc, Qt::Key_Escape);
    }}};
    QTest::mouseClick(window.scanPage->SkinButton2, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(focusAtEsc, window.scanPage->SkinButton2);
    EXPECT_EQ(ended, 1);
}

TEST_F(Controller, AMissingDriveIsPassedOverAndTheSeriesGoesOn) {
    window.List3 = {root / "c", root / "gone", root / "d"};
    click(window.SkinButton1);
    click(window.scanPage->SkinButton2);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(root / "gone"), std::string::npos);
    EXPECT_EQ(found.size(), 4u) << "c and d both walked";
    EXPECT_EQ(caption(), "New Scan");
    EXPECT_EQ(s::read(s::TotalScan), "2");
    EXPECT_TRUE(window.SkinButton1->isEnabled());

    // The last drive gone: the series still ends as a series.
    window.List3 = {root / "c", root / "gone"};
    boxes.answers = {vp::MsgResult::Yes};
    click(window.scanPage->SkinButton2);  // "New Scan"
    window.Frame4->hide();
    click(window.SkinButton1);
    click(window.scanPage->SkinButton2);
    EXPECT_EQ(caption(), "New Scan");
}

// The drive list filled anew by the user starts the next series from its
// first entry, whatever the last series left behind.
TEST_F(Controller, RebuildingTheDriveListResetsTheSeriesPosition) {
    TempDir fx;
    writeFile(fx / "mountinfo", "1 0 8:1 / " + (root / "c") + " rw - ext4 /dev/sda1 rw\n2 0 8:2 / " + (root / "d") +
                                    " rw - ext4 /dev/sda2 rw\n");
    window.Frame4->FillDriveList({fx / "mountinfo", fx / "sys", fx / "labels"});
    window.Frame4->checkAll();
    click(window.SkinButton1);
    click(window.scanPage->SkinButton2);  // the series ends on the last drive
    ASSERT_EQ(ctl->listPosition(), 1);

    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    boxes.answers = {vp::MsgResult::Yes};
    click(window.scanPage->SkinButton2);  // "New Scan": the drive list comes back
    ASSERT_FALSE(window.Frame4->isHidden());
    QTest::mouseClick(window.Frame4->Command18, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_EQ(window.List3, (std::vector<std::string>{root / "c", root / "d"}));
    EXPECT_EQ(ctl->listPosition(), -1);

    // A custom scan of d now goes on with every drive of the list.
    struct Picker : vp::FolderPicker {
        std::string folder;
        std::optional<std::string> pickFolder(const std::string&) override { return folder; }
    } picker;
    picker.folder = root / "d";
    vp::setFolderPicker(&picker);
    chooseScan(window.chooserPage->SkinButton16);
    vp::setFolderPicker(nullptr);
    found.clear();
    click(window.scanPage->SkinButton2);
    EXPECT_EQ(found.size(), 6u) << "the folder d, then c and d";
}

// Files that installed packages own are passed over and the status line says
// how many; the check box on the "Other Options" tab, unticked with the
// mouse, lets them through for the rest of the session.
TEST_F(Controller, FilesOfInstalledPackagesArePassedOverUntilTheUserUnticksTheBox) {
    TempDir lists;
    vv::test::makeDirs(lists / "info");
    writeFile(lists / "info/pkg.list", (root / "c/a.tmp") + "\n" + (root / "d/d.tmp") + "\n");
    ctl->packageProtection().setSources({lists / "info", lists / "diversions", "", {}});
    click(window.SkinButton1);
    click(window.scanPage->SkinButton2);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(window.scanPage->NUMFILES->text(), "2");
    EXPECT_EQ(window.scanPage->FindPath->text(), "Scan Completed ... (2 files of installed packages passed over)");

    ASSERT_NO_FATAL_FAILURE(untickOtherOption(&vv::catalogue::gui::OtherOptionsTab::protectPackages, "Protect files of installed packages"));

    window.ShowPage(1);  // back to the scan page
    boxes.answers = {vp::MsgResult::Yes};
    click(window.scanPage->SkinButton2);  // "New Scan"
    window.Frame4->hide();                // the drive list left as it was
    found.clear();
    click(window.SkinButton1);
    click(window.scanPage->SkinButton2);
    EXPECT_EQ(found.size(), 4u);
    EXPECT_EQ(window.scanPage->FindPath->text(), "Scan Completed ...");
}

// Files a git work tree tracks are passed over and counted in the status
// line; the check box beside the package protection, unticked with the
// mouse, lets them through.
TEST_F(Controller, FilesTrackedByGitArePassedOverUntilTheUserUnticksTheBox) {
    if (std::system("git --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "git is not installed";
    const std::string repo = root / "c";
    const std::string git = "git -C '" + repo + "' -c user.name=t -c user.email=t@t ";
    ASSERT_EQ(std::system((git + "init -q && " + git + "add a.tmp && " + git + "commit -q -m f").c_str()), 0);
    window.List3 = {repo};
    window.SkinButton1->Click();
    window.scanPage->SkinButton2->Click();
    EXPECT_EQ(found.size(), 1u) << "sub/b.TMP, which git does not track";
    EXPECT_EQ(window.scanPage->FindPath->text(),
              "Scan Completed ... (1 files tracked by version control passed over)");

    ASSERT_NO_FATAL_FAILURE(untickOtherOption(&vv::catalogue::gui::OtherOptionsTab::protectVcs, "Protect files tracked by version control"));

    boxes.answers = {vp::MsgResult::Yes};
    window.scanPage->SkinButton2->Click();  // "New Scan"
    found.clear();
    window.SkinButton1->Click();
    window.scanPage->SkinButton2->Click();
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(window.scanPage->FindPath->text(), "Scan Completed ...");
}

}  // namespace

namespace {

// The installed-package set read by a package manager that answers only
// when the test lets it (a slow disk, a first read of the lists): the
// window's scan goes on handling events meanwhile; the findings it met are
// checked once the set is there, in the order they were found.
TEST_F(Controller, TheScanGoesOnHandlingEventsWhileThePackageSetIsStillBeingRead) {
    for (int i = 0; i < 30; ++i) writeFile(root / ("c/f" + std::to_string(i) + ".tmp"), "");
    window.List3 = {root / "c"};
    TempDir lists;
    vv::test::makeDirs(lists / "rpmdb");
    const std::string gate = lists / "gate", answered = lists / "answered";
    // Waits for the gate (ten seconds at most, so that a window that waits
    // for it only makes this test fail, slowly), then names a.tmp as owned.
    writeFile(lists / "rpm", "#!/bin/sh\n"
                             "i=0; while [ ! -e '" + gate + "' ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done\n"
                             "echo '" + (root / "c/a.tmp") + "'\n"
                             ": > '" + answered + "'\n");
    ::chmod((lists / "rpm").c_str(), 0755);
    auto& packages = ctl->packageProtection();
    packages.setCacheFile("");
    packages.setSources({lists / "no-dpkg", lists / "no-diversions", lists / "rpm", {lists / "rpmdb"}});

    // Once the walk has met a few findings: a click on the button pauses the
    // scan, the next one resumes it and the package manager may answer.
    bool unansweredWhilePausing = false;
    QString whilePaused;
    std::size_t listedWhilePaused = 99;
    int step = 0;
    auto script = [&] {
        if (step == 0 && ctl->SCANDIR().TotalFiles() >= 3) {
            unansweredWhilePausing = !std::filesystem::exists(answered);
            click(window.scanPage->SkinButton2);  // pause
            step = 1;
        } else if (step == 1) {
            whilePaused = caption();
            listedWhilePaused = found.size();
            click(window.scanPage->SkinButton2);  // resume
            writeFile(gate, "");
            step = 2;
        }
    };
    for (int pass = 1; pass <= 200; ++pass) pump.actions.emplace_back(pass, script);
    click(window.SkinButton1);
    click(window.scanPage->SkinButton2);
    EXPECT_TRUE(unansweredWhilePausing) << "the walk waited for the package set before it let the click through";
    EXPECT_EQ(whilePaused, "Resume");
    EXPECT_EQ(listedWhilePaused, 0u) << "findings listed before the set could pass them over";
    EXPECT_EQ(caption(), "New Scan");
    EXPECT_EQ(window.scanPage->FindPath->text(), "Scan Completed ... (1 files of installed packages passed over)");
    std::vector<std::string> held;
    for (const auto& f : found) held.push_back(f.folder + "/" + f.name);

    // The same scan with the rule off lists them in the walk's order, and
    // a.tmp among them.
    packages.setEnabled(false);
    boxes.answers = {vp::MsgResult::Yes};
    click(window.scanPage->SkinButton2);  // "New Scan"
    window.Frame4->hide();                // the drive list left as it was
    found.clear();
    pump.actions.clear();
    click(window.SkinButton1);
    click(window.scanPage->SkinButton2);
    std::vector<std::string> all;
    for (const auto& f : found)
        if (f.name != "a.tmp") all.push_back(f.folder + "/" + f.name);
    EXPECT_EQ(found.size(), 32u);
    EXPECT_EQ(held.size(), 31u);
    EXPECT_EQ(held, all);
}

}  // namespace
