// A scan from the main window, as the user starts it: the real Form1, its
// scan controller and the catalogue's default filter, on the offscreen
// platform with the Qt event pump.
//   window_scan TREE [SHOTS_DIR]
// Prints seconds from the scan button to the last row shown (wall clock and
// the processor time the process spent meanwhile, which a loaded machine
// disturbs less), the longest time the window went without handling events,
// the findings, and the process's peak resident memory.
#include "app/gui/drive_list_page.h"
#include "app/gui/form1.h"
#include "app/gui/scan_page.h"
#include "app/gui/welcome_page.h"
#include "controls/gui/skin_button.h"
#include "e2e_support.h"
#include "platform/gui/toolkit_qt.h"
#include "platform/settings.h"
#include "platform/toolkit.h"
#include "results/gui/found_files_view.h"

#include <QApplication>
#include <QLabel>

#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

double cpuSeconds() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_scan TREE [SHOTS_DIR]\n");
        return 2;
    }
    const std::string tree = argv[1];
    const std::string shots = argc > 2 ? argv[2] : "";
    char work[] = "/var/tmp/vv-window-scan-XXXXXX";
    if (!::mkdtemp(work)) return 2;
    vv::bench::privateEnvironment(work);

    QApplication app(argc, argv);
    vv::platform::installQtToolkit();
    vv::platform::ScriptedMessageBoxes boxes;
    boxes.fallback = vv::platform::MsgResult::Yes;
    vv::platform::setMessageBoxService(&boxes);
    // The program's own folder, for the animation.
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string exeDir = n > 0 ? std::string(self, size_t(n)) : std::string(".");
    exeDir = exeDir.substr(0, exeDir.rfind('/'));
    vv::platform::setApplicationFolder(exeDir + "/../bin");

    vv::app::Form1 window;
    window.endProgram = [] {};
    window.Form_Load();
    window.Frame3->hide();
    window.Frame4->hide();
    window.show();
    window.List3 = {tree};
    window.SkinButton1->Click();  // "Start Scan": type choice, lists, the scanning page

    vv::results::FoundFilesModel& rows = *window.scanPage->ListView2->rows();
    vv::bench::GapMeter gaps;
    bool shot = false;
    gaps.describe = [&] { return ", " + std::to_string(rows.count()) + " rows"; };
    gaps.onTick = [&] {
        if (!shot && rows.count() >= 3000) {
            shot = true;
            vv::bench::saveShot(&window, shots, "scan-running.png");
        }
    };
    QElapsedTimer clock;
    gaps.start();
    const double cpuBefore = cpuSeconds();
    clock.start();
    window.scanPage->SkinButton2->Click();
    rows.flush();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const double cpu = cpuSeconds() - cpuBefore;
    gaps.stop();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    vv::bench::saveShot(&window, shots, "scan-done.png");

    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("window_scan_s=%.3f cpu_s=%.3f max_gap_ms=%.1f max_gap_cpu_ms=%.1f max_busy_ms=%.1f findings=%d "
                "counter=%s pump_ticks=%ld peak_rss_mb=%.1f\n",
                seconds, cpu, gaps.longestMs(), gaps.longestGapCpuMs(), gaps.longestBusyMs(), rows.count(),
                window.scanPage->NUMFILES->text().toUtf8().constData(), gaps.ticks(), double(usage.ru_maxrss) / 1024.0);
    vv::settings::finishWrites();  // the statistics' save, before its folder goes
    std::system(("rm -rf '" + std::string(work) + "'").c_str());
    return 0;
}
