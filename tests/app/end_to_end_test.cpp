// The main job from end to end through the real main window: drives chosen,
// a series scanned with the real catalogue and lists, the results ticked,
// removed into the real Trash, logged and counted.
#include "app/gui/drive_list_page.h"
#include "app/gui/form1.h"
#include "app/gui/result_page.h"
#include "app/gui/scan_page.h"
#include "app/gui/settings_page.h"
#include "app/gui/status_page.h"
#include "app/gui/welcome_page.h"
#include "platform/settings.h"
#include "catalogue/catalogue_options.h"
#include "controls/gui/skin_button.h"
#include "platform/files.h"
#include "platform/toolkit.h"
#include "results/gui/found_files_model.h"
#include "results/gui/found_files_view.h"
#include "results/removal.h"
#include "results/removal_log.h"
#include "support/ready_window.h"
#include "support/scoped_services.h"
#include "support/test_env.h"

#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <cstdlib>
#include <set>
#include <unistd.h>

namespace {

using vv::test::exists;
using vv::test::TempDir;
using vv::test::writeFile;
namespace s = vv::settings;
namespace vp = vv::platform;

// Runs the trash-list command and collects the original paths it prints. The set stays empty if
// popen fails, and the command's error output is thrown away, so an empty result does not tell a
// failure from an empty Trash.
std::set<std::string> trashListPaths() {
    std::set<std::string> paths;
    if (FILE* pipe = popen("trash-list 2>/dev/null", "r")) {
        char line[8192];
        while (std::fgets(line, sizeof line, pipe)) {
            std::string text(line);
            if (!text.empty() && text.back() == '\n') text.pop_back();
            // The stamp takes 10 characters for the date, a space, 8 for the time and another
            // space, 20 in all. Shorter lines are skipped, which also keeps substr within range.
            if (text.size() > 20) paths.insert(text.substr(20));  // after "YYYY-MM-DD hh:mm:ss "
        }
        pclose(pipe);
    }
    return paths;
}

// Runs Form1 against two temporary folders standing in for drives, with message boxes answered
// from a script and an event pump the test can hook into. Members are built in the order they are
// declared and destroyed in reverse, so boxes and pump must precede services, which takes their
// addresses, and window must come last to live entirely within the installed services.
class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        pump.setInterval(std::chrono::microseconds(0));
        // Both counters start empty because the first test compares them with exact values after a
        // single scan.
        s::write(s::TotalScan, "");
        s::write(s::ObjectsFound, "");
        // Two "drives" with junk of the default catalogue selection.
        vv::test::makeDirs(root / "c/sub");
        vv::test::makeDirs(root / "d");
        writeFile(root / "c/a.old", "aaaa");
        writeFile(root / "c/sub/b.chk", "bb");
        writeFile(root / "c/keep.txt", "keep");
        writeFile(root / "d/c.old", "c");
        vv::test::loadReadyToScan(window, {root / "c", root / "d"});
    }
    vv::results::FoundFilesModel& results() { return *window.resultPage->ListView1->rows(); }
    // Goes from the menu through the scan to the results. Next is clicked without waiting, so this
    // relies on the scan having ended when the second Click() returns. The flush comes before any
    // test counts or looks up rows.
    void scanAndOpenResults() {
        window.SkinButton1->Click();
        window.scanPage->SkinButton2->Click();
        window.scanPage->SkinButton4->Click();  // Next: the "Result" page
        results().flush();
    }
    // Gives the first row with this name, or -1. Rows shift when files are removed, so look a row
    // up again instead of keeping its number. The fixture's file names are unique across both
    // drives, which makes the name enough.
    int rowOf(const std::string& name) {
        for (int r = 0; r < results().count(); ++r)
            if (results().file(r).name == name) return r;
        return -1;
    }

    struct Pump : vp::EventPump {
        std::function<void()> onPump;
        void pumpOnce() override {
            // Calling an empty std::function throws, and most tests set no hook.
            if (onPump) onPump();
        }
    } pump;
    TempDir app, root;
    vp::ScriptedMessageBoxes boxes;
    vv::test::ScopedServices services{app.path(), &boxes, &pump};
    vv::app::Form1 window;
};

TEST_F(EndToEnd, ScanTickAndRemoveIntoTheTrash) {
    scanAndOpenResults();
    ASSERT_EQ(window.currentPage(), 2);
    // a.old, b.chk and c.old; keep.txt matches no type of the selection.
    ASSERT_EQ(results().count(), 3);
    EXPECT_EQ(s::read(s::TotalScan), "2");
    EXPECT_EQ(s::read(s::ObjectsFound), "3");
    EXPECT_EQ(window.statusPage->Label8->text(), "3");

    // Tick a.old and c.old, leave b.chk; into the Trash, no confirmation.
    results().setChecked(rowOf("a.old"), true);
    results().setChecked(rowOf("c.old"), true);
    // A single answer, for the removal question.
    boxes.answers = {vp::MsgResult::Yes};
    window.resultPage->SkinButton8->Click();

    EXPECT_FALSE(exists(root / "c/a.old"));
    EXPECT_FALSE(exists(root / "d/c.old"));
    EXPECT_TRUE(exists(root / "c/sub/b.chk")) << "an unticked row is never removed";
    EXPECT_TRUE(exists(root / "c/keep.txt"));
    // XDG_DATA_HOME must be set here: building a std::string from a null pointer is undefined.
    const std::string trash = std::string(std::getenv("XDG_DATA_HOME")) + "/Trash";
    EXPECT_EQ(vv::test::readFile(trash + "/files/a.old"), "aaaa");
    EXPECT_TRUE(exists(trash + "/info/c.old.trashinfo"));
    ASSERT_EQ(results().count(), 1);
    EXPECT_EQ(results().file(0).name, "b.chk");
    EXPECT_FALSE(window.SkinButton1->isEnabled()) << "the menu waits for Finish";

    const std::string log = vv::test::readFile(vv::results::removalLogPath());
    // rfind with position 0 can match only at the very start, so this is a "starts with" check.
    EXPECT_EQ(log.rfind("Removal started ", 0), 0u) << log;
    // In the log the folder follows the file name with no separator between them.
    EXPECT_NE(log.find("[X]a.old" + (root / "c")), std::string::npos) << log;
    EXPECT_NE(log.find("[X]c.old" + (root / "d")), std::string::npos) << log;
    EXPECT_EQ(log.find("b.chk"), std::string::npos);

    // Checked only where the trash-list program is installed; the rest of the test does not depend
    // on it.
    if (access("/usr/bin/trash-list", X_OK) == 0) {
        auto listed = trashListPaths();
        EXPECT_TRUE(listed.count(root / "c/a.old")) << "trash-list knows where it came from";
        EXPECT_TRUE(listed.count(root / "d/c.old"));
    }

    window.resultPage->SkinButton5->Click();  // Finish
    EXPECT_EQ(window.currentPage(), 0);
    EXPECT_TRUE(window.SkinButton1->isEnabled());
    EXPECT_EQ(results().count(), 0);
}

TEST_F(EndToEnd, PermanentRemovalWithADeclinedConfirmationAndAFileGoneMeanwhile) {
    window.settingsPage->XPOption2->setChecked(true);  // "Permanently Delete Files"
    window.settingsPage->Check15->setChecked(true);    // "Confirm before removing"
    scanAndOpenResults();
    ASSERT_EQ(results().count(), 3);
    results().setAllChecked(true);
    ::unlink((root / "d/c.old").c_str());  // deleted behind the program's back
    // The removal question, then one confirmation per file in row order:
    // a.old yes, b.chk no (c.old is already gone).
    boxes.answers = {vp::MsgResult::Yes, vp::MsgResult::Yes, vp::MsgResult::No};
    // Answers every box after the three scripted ones, such as the closing count.
    boxes.fallback = vp::MsgResult::Ok;
    window.resultPage->SkinButton8->Click();

    EXPECT_FALSE(exists(root / "c/a.old"));
    EXPECT_TRUE(exists(root / "c/sub/b.chk")) << "a declined confirmation keeps the file";
    const std::string trash = std::string(std::getenv("XDG_DATA_HOME")) + "/Trash";
    EXPECT_FALSE(exists(trash + "/files/a.old")) << "permanent, not into the Trash";
    ASSERT_FALSE(boxes.shown.empty());
    // Two files stay unremoved: b.chk, which was declined, and c.old, which was already gone.
    EXPECT_EQ(boxes.shown.back().text, "[2] Files not Removed may be in use..." + vv::results::freedText(4))
        << "a.old's four bytes were freed";
}

// "Finish" pressed while files are being deleted would clear the list and
// leave the page, and the count of files not removed would then show over
// the "Status" page: it is disabled until the removal ends.
TEST_F(EndToEnd, FinishWaitsForTheRemovalSoItsCountShowsOnTheResultPage) {
    scanAndOpenResults();
    ASSERT_EQ(results().count(), 3);
    results().setAllChecked(true);
    ::unlink((root / "d/c.old").c_str());  // one file that cannot be removed
    // Measured before the removal, since file_size throws for a missing file. It comes to 4 + 2 =
    // 6 bytes; c.old is left out because it is already unlinked.
    const std::uint64_t goes =
        std::filesystem::file_size(root / "c/a.old") + std::filesystem::file_size(root / "c/sub/b.chk");

    // Notes the page in view as each box appears, then passes the request on to the scripted
    // boxes, so boxes.shown still fills as usual.
    struct PageRecorder : vp::MessageBoxService {
        vv::app::Form1* window = nullptr;
        vp::ScriptedMessageBoxes* answers = nullptr;
        std::vector<int> pages;
        vp::MsgResult show(const vp::MessageRequest& request) override {
            pages.push_back(window->currentPage());
            return answers->show(request);
        }
    } recorder;
    recorder.window = &window;
    recorder.answers = &boxes;
    vp::setMessageBoxService(&recorder);
    boxes.answers = {vp::MsgResult::Yes};
    boxes.fallback = vp::MsgResult::Ok;
    std::vector<bool> finishEnabled;
    // Runs from inside the removal and tries to press Finish at each pump. The removing() check
    // keeps pumps outside the removal out of finishEnabled.
    pump.onPump = [&] {
        if (!window.resultPage->removing()) return;
        finishEnabled.push_back(window.resultPage->SkinButton5->isEnabled());
        // Sent as a mouse event, so that the button's disabled state decides whether the press
        // counts.
        QTest::mouseClick(window.resultPage->SkinButton5, Qt::LeftButton, {}, QPoint(5, 5));
    };
    QTest::mouseClick(window.resultPage->SkinButton8, Qt::LeftButton, {}, QPoint(5, 5));
    // The hook holds references to locals of this test, and the recorder is a local too. Both are
    // detached here because pump and window outlive them.
    pump.onPump = nullptr;
    vp::setMessageBoxService(&boxes);

    // Without at least one sample the count of zero below would prove nothing.
    ASSERT_FALSE(finishEnabled.empty());
    EXPECT_EQ(std::count(finishEnabled.begin(), finishEnabled.end(), true), 0);
    // The question takes the scripted Yes, the other two boxes the fallback Ok.
    ASSERT_EQ(boxes.shown.size(), 3u) << "the question, the error for c.old, the count";
    EXPECT_EQ(boxes.shown[2].text, "[1] Files not Removed may be in use..." + vv::results::freedText(goes));
    EXPECT_EQ(recorder.pages, (std::vector<int>{2, 2, 2})) << "every box over the \"Result\" page";
    EXPECT_FALSE(exists(root / "c/a.old"));
    EXPECT_FALSE(exists(root / "c/sub/b.chk"));

    EXPECT_TRUE(window.resultPage->SkinButton5->isEnabled());
    QTest::mouseClick(window.resultPage->SkinButton5, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(window.currentPage(), 0);
}

// No scan has run, so the list is still empty: the opener shows one box and the window stays on
// page 0.
TEST_F(EndToEnd, ResultsOpenerOnAnEmptyListOnlyInforms) {
    window.SkinButton18->Click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, vp::MsgIcon::Information);
    EXPECT_EQ(window.currentPage(), 0);
}

}  // namespace
