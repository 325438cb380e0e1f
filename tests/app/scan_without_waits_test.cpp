// The window's scan never stops answering for work it can do elsewhere or
// in pieces: the statistics are saved on the store's worker, and findings
// held back for the installed-package set are checked a slice at a time.
// Shown with slow fakes and a pump that records what the window had done
// each time it let events run; nothing here is timed.
#include "app/gui/drive_list_page.h"
#include "app/gui/form1.h"
#include "app/gui/result_page.h"
#include "app/gui/scan_controller.h"
#include "app/gui/scan_page.h"
#include "app/gui/status_page.h"
#include "app/gui/welcome_page.h"
#include "controls/gui/skin_button.h"
#include "platform/settings.h"
#include "platform/toolkit.h"
#include "results/gui/found_files_view.h"
#include "support/scoped_services.h"
#include "support/test_env.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <sys/stat.h>

namespace {

using vv::test::TempDir;
using vv::test::writeFile;
namespace s = vv::settings;
namespace vp = vv::platform;

// Runs `onPass` at every pass, as the window's event loop would run its
// timers and input while the scan lets events through.
struct RecordingPump : vp::EventPump {
    std::function<void()> onPass;
    void pumpOnce() override {
        if (onPass) onPass();
    }
};

class ScanWithoutWaits : public ::testing::Test {
protected:
    void SetUp() override {
        pump.setInterval(std::chrono::microseconds(0));
        window.endProgram = [] {};
        window.Form_Load();
        window.Frame3->hide();
        window.Frame4->hide();
        ctl = window.scanController.get();
        ctl->setCatalogueLink({[] { return std::string("*.tmp"); }, [] { return std::string(); },
                               [this]() -> const std::vector<std::string>& { return noExceptions; }, [] {}, [] {},
                               [] {}, /*typeRules=*/{}});
        ctl->addFoundFileRows = [this](const vv::scan::FoundFile& f) {
            found.push_back(f.folder + "/" + f.name);
            vv::results::addFoundFileRows(window.scanPage->ListView2, window.resultPage->ListView1, f);
        };
        ctl->packageProtection().setEnabled(false);
        s::write(s::TotalScan, "4");
        s::write(s::ObjectsFound, "10");
    }
    void TearDown() override { s::setStoreWriter(nullptr); }

    void scan() {
        window.SkinButton1->Click();
        window.scanPage->SkinButton2->Click();
    }

    TempDir app, root;
    vp::ScriptedMessageBoxes boxes;
    RecordingPump pump;
    vv::test::ScopedServices services{app.path(), &boxes, &pump};
    vv::app::Form1 window;
    vv::app::ScanController* ctl = nullptr;
    std::vector<std::string> noExceptions;
    std::vector<std::string> found;
};

// A store that takes its time to save (a disk flushing under load): a series
// of two scans ends, and the window shows the new statistics, while the
// saves still wait; they reach the store in order once it goes on.
TEST_F(ScanWithoutWaits, TheStatisticsAreSavedOnAWorkerWhileTheWindowGoesOn) {
    vv::test::makeDirs(root / "c");
    vv::test::makeDirs(root / "d");
    writeFile(root / "c/a.tmp", "");
    writeFile(root / "d/b.tmp", "");
    writeFile(root / "d/c.tmp", "");
    window.List3 = {root / "c", root / "d"};

    std::promise<void> open;
    std::shared_future<void> gate = open.get_future().share();
    std::atomic<int> saves{0}, savedOnTheWindowsThread{0};
    const auto windowThread = std::this_thread::get_id();
    // Ten seconds at most, so that a window that waits for it only makes
    // this test fail, slowly.
    s::setStoreWriter([&](const std::string& application, const std::vector<vp::SettingValue>& values) {
        if (std::this_thread::get_id() == windowThread) ++savedOnTheWindowsThread;
        gate.wait_for(std::chrono::seconds(10));
        ++saves;
        return vp::writeSettings(application, values);
    });
    scan();

    EXPECT_EQ(window.scanPage->SkinButton2->caption(), "New Scan");
    EXPECT_EQ(savedOnTheWindowsThread, 0);
    EXPECT_EQ(saves, 0) << "the window waited for a save";
    EXPECT_EQ(vp::readSetting("kestrelon", "TotalScan", "TS"), "4") << "nothing saved yet";
    // What the window shows and reads already counts both scans.
    EXPECT_EQ(window.statusPage->Label10->text(), "6");
    EXPECT_EQ(window.statusPage->Label8->text(), "13");
    EXPECT_EQ(s::read(s::TotalScan), "6");

    open.set_value();
    s::finishWrites();
    EXPECT_EQ(saves, 2) << "one save a scan";
    EXPECT_EQ(vp::readSetting("kestrelon", "TotalScan", "TS"), "6");
    EXPECT_EQ(vp::readSetting("kestrelon", "ObjFound", "OF"), "13");
}

// A value written for a companion program is in the store when write()
// returns, after every value handed over before it, and what is read
// meanwhile is the last value given.
TEST_F(ScanWithoutWaits, AWriteThatMustBeSavedComesAfterTheValuesStillWaiting) {
    std::promise<void> open;
    std::shared_future<void> gate = open.get_future().share();
    std::vector<std::string> order;
    std::mutex orderLock;
    s::setStoreWriter([&](const std::string& application, const std::vector<vp::SettingValue>& values) {
        gate.wait_for(std::chrono::seconds(10));
        {
            std::lock_guard<std::mutex> hold(orderLock);
            for (const auto& v : values) order.push_back(v.key + "=" + v.value);
        }
        return vp::writeSettings(application, values);
    });
    s::writeLater({{s::TotalScan, "7"}, {s::LastScan, "later"}});
    s::writeLater({{s::TotalScan, "8"}});
    EXPECT_EQ(s::read(s::TotalScan), "8");
    EXPECT_EQ(s::read(s::LastScan), "later");
    EXPECT_EQ(s::read(s::ObjectsFound), "10") << "a value nobody changed reads from the store";

    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        open.set_value();
    });
    EXPECT_TRUE(s::write(s::TotalScan, "9"));
    opener.join();
    EXPECT_EQ(order, (std::vector<std::string>{"TS=7", "LS=later", "TS=8", "TS=9"}));
    EXPECT_EQ(vp::readSetting("kestrelon", "TotalScan", "TS"), "9");
    EXPECT_EQ(s::read(s::TotalScan), "9");
}

// Two thousand findings held back while a slow package manager answers,
// which it does only once the walk is over: the window lets events run
// between slices of them, and they are listed in the walk's order.
TEST_F(ScanWithoutWaits, HeldFindingsAreCheckedASliceAtATime) {
    constexpr int kFiles = 2000;
    vv::test::makeDirs(root / "c");
    for (int i = 0; i < kFiles; ++i) writeFile(root / ("c/f" + std::to_string(i) + ".tmp"), "");
    writeFile(root / "c/owned.tmp", "");
    window.List3 = {root / "c"};
    TempDir lists;
    vv::test::makeDirs(lists / "rpmdb");
    const std::string gate = lists / "gate";
    writeFile(lists / "rpm", "#!/bin/sh\n"
                             "i=0; while [ ! -e '" + gate + "' ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done\n"
                             "echo '" + (root / "c/owned.tmp") + "'\n");
    ::chmod((lists / "rpm").c_str(), 0755);
    auto& packages = ctl->packageProtection();
    packages.setEnabled(true);
    packages.setCacheFile("");
    packages.setSources({lists / "no-dpkg", lists / "no-diversions", lists / "rpm", {lists / "rpmdb"}});

    std::vector<std::size_t> listedAtPasses;
    bool walkedBeforeTheSet = false;
    pump.onPass = [&] {
        if (!std::filesystem::exists(gate)) {
            if (ctl->SCANDIR().TotalFiles() == kFiles + 1 && !ctl->SCANDIR().Scanning()) {
                walkedBeforeTheSet = found.empty();
                writeFile(gate, "");
            }
            return;
        }
        listedAtPasses.push_back(found.size());
    };
    scan();
    ASSERT_TRUE(walkedBeforeTheSet);
    EXPECT_EQ(found.size(), std::size_t(kFiles));
    EXPECT_EQ(window.scanPage->FindPath->text(), "Scan Completed ... (1 files of installed packages passed over)");
    bool between = false;
    for (std::size_t listed : listedAtPasses) between = between || (listed > 0 && listed < std::size_t(kFiles));
    EXPECT_TRUE(between) << "the window let no event run while it checked the findings it held";
    const std::vector<std::string> held = found;

    // With the rule off the same walk lists them as it meets them.
    packages.setEnabled(false);
    boxes.answers = {vp::MsgResult::Yes};
    window.scanPage->SkinButton2->Click();  // "New Scan"
    found.clear();
    pump.onPass = nullptr;
    scan();
    std::vector<std::string> walked;
    for (const auto& f : found)
        if (f != root / "c/owned.tmp") walked.push_back(f);
    EXPECT_EQ(held, walked);
}

}  // namespace
