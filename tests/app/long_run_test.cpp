// Many scans in a row from the main window, as a user repeats them: the
// same tree scanned, its results shown and finished a hundred times. What the
// program holds on the heap after the tenth and after the hundredth round
// must be the same within 5%: nothing grows from scan to scan. (The heavy
// versions, 100,000 findings, a million entries, a path 10,000 levels deep,
// are benchmarks under bench/.)
#include "app/gui/drive_list_page.h"
#include "app/gui/form1.h"
#include "app/gui/result_page.h"
#include "app/gui/scan_page.h"
#include "app/gui/welcome_page.h"
#include "controls/gui/skin_button.h"
#include "platform/toolkit.h"
#include "results/gui/found_files_model.h"
#include "results/gui/found_files_view.h"
#include "support/ready_window.h"
#include "support/scoped_services.h"
#include "support/test_env.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <malloc.h>

namespace {

using vv::test::TempDir;
namespace vp = vv::platform;

// Bytes the program holds on the heap right now (freed memory the allocator
// keeps for later does not count; that is not growth).
double heapInUse() {
    QCoreApplication::processEvents();
    return double(::mallinfo2().uordblks);
}

TEST(LongRun, AHundredScansFromTheWindowDoNotGrowTheHeap) {
    TempDir app, tree;
    for (int f = 0; f < 10; ++f) {
        const std::string folder = tree / ("d" + std::to_string(f));
        vv::test::makeDirs(folder + "/deeper");
        for (int i = 0; i < 30; ++i) {
            vv::test::writeFile(folder + "/f" + std::to_string(i) + ".old", "junk");
            vv::test::writeFile(folder + "/deeper/k" + std::to_string(i) + ".txt", "kept");
        }
    }
    struct : vp::EventPump {
        void pumpOnce() override { QCoreApplication::processEvents(); }
    } pump;
    vp::ScriptedMessageBoxes boxes;
    boxes.fallback = vp::MsgResult::Yes;
    vv::test::ScopedServices services{app.path(), &boxes, &pump};
    vv::app::Form1 window;
    vv::test::loadReadyToScan(window);
    window.show();

    vv::results::FoundFilesModel& results = *window.resultPage->ListView1->rows();
    double afterTenth = 0;
    for (int round = 1; round <= 100; ++round) {
        window.List3 = {tree.path()};
        window.SkinButton1->Click();            // "Start Scan"
        window.scanPage->SkinButton2->Click();  // the scan itself
        window.scanPage->SkinButton4->Click();  // "Next": the results
        results.flush();
        ASSERT_EQ(results.count(), 300) << "round " << round;
        window.resultPage->SkinButton5->Click();  // "Finish"
        ASSERT_EQ(results.count(), 0);
        if (round == 10) afterTenth = heapInUse();
    }
    const double afterHundredth = heapInUse();
    EXPECT_LT(afterHundredth, afterTenth * 1.05) << "after the 10th: " << afterTenth << " bytes, after the 100th: "
                                                 << afterHundredth;
}

}  // namespace
