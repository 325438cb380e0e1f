// Long runs and big sets through the main window, as a user meets them:
//   window_long_runs findings N   N junk files found (100,000): memory with
//                                 them listed, the longest time the window
//                                 went without handling events while they
//                                 were found and while the list was scrolled
//   window_long_runs wide N       one folder of N entries (1,000,000), 1% junk
//   window_long_runs deep N       a path N levels deep (10,000) with junk at its
//                                 bottom: scanned, listed, ticked and removed
//                                 into the Trash
//   window_long_runs repeat N     N scans of the same tree in a row: memory after
//                                 the 10th and after the last
// A third argument "--no-package-protection" clears that option first, to
// tell its start-up cost apart from the walk's.
// Each prints one line of key=value figures. The trees are made in a private
// folder under /var/tmp and removed afterwards.
#include "app/gui/drive_list_page.h"
#include "app/gui/form1.h"
#include "app/gui/result_page.h"
#include "app/gui/scan_page.h"
#include "app/gui/settings_page.h"
#include "catalogue/gui/other_options_tab.h"
#include "app/gui/welcome_page.h"
#include "controls/gui/skin_button.h"
#include "e2e_support.h"
#include "platform/gui/toolkit_qt.h"
#include "platform/settings.h"
#include "platform/toolkit.h"
#include "results/gui/found_files_model.h"
#include "results/gui/found_files_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Resident and peak resident memory in MB, from /proc/self/status.
double statusMb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::strlen(key))) / 1024.0;
    return -1;
}

void touch(int dirFd, const std::string& name) {
    const int fd = ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
}

bool g_noPackageProtection = false;

struct Window {
    vv::app::Form1 form;
    Window() {
        form.endProgram = [] {};
        form.Form_Load();
        form.Frame3->hide();
        form.Frame4->hide();
        form.show();
        if (g_noPackageProtection) form.settingsPage->otherOptionsTab->protectPackages->setChecked(false);
    }
    vv::results::FoundFilesModel& results() { return *form.resultPage->ListView1->rows(); }
    double nextGapMs = 0;  // the longest gap of the last "Next"
    // Start Scan, scan, Next; returns the scan's seconds and its longest gap.
    std::pair<double, double> scan(const std::string& tree) {
        form.List3 = {tree};
        form.SkinButton1->Click();
        vv::bench::GapMeter gaps;
        QElapsedTimer clock;
        gaps.start();
        clock.start();
        form.scanPage->SkinButton2->Click();
        gaps.stop();
        const double seconds = double(clock.nsecsElapsed()) / 1e9, scanGap = gaps.longestMs();
        gaps.start();
        form.scanPage->SkinButton4->Click();
        results().flush();
        QCoreApplication::processEvents();
        gaps.stop();
        nextGapMs = gaps.longestMs();
        return {seconds, scanGap};
    }
};

// The longest gap of an idle event loop over `ms`: what the machine's load
// alone costs, to read the other gaps against.
double idleGapMs(int ms) {
    vv::bench::GapMeter gaps;
    QElapsedTimer clock;
    gaps.start();
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    gaps.stop();
    return gaps.longestMs();
}

int findings(const std::string& work, long n) {
    const std::string tree = work + "/tree";
    ::mkdir(tree.c_str(), 0755);
    for (long folder = 0; folder * 1000 < n; ++folder) {
        const std::string dir = tree + "/folder" + std::to_string(folder);
        ::mkdir(dir.c_str(), 0755);
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        for (long i = folder * 1000; i < std::min(n, (folder + 1) * 1000); ++i) touch(fd, "junk" + std::to_string(i) + ".old");
        ::close(fd);
    }
    const double before = statusMb("VmRSS:");
    Window w;
    const auto [seconds, gap] = w.scan(tree);
    // The user scrolls through the list: page by page with the keyboard.
    QWidget* list = w.form.resultPage->ListView1;
    list->setFocus();
    vv::bench::GapMeter scrollGaps;
    scrollGaps.start();
    for (int i = 0; i < 200; ++i) {
        QTest::keyClick(list, Qt::Key_PageDown);
        QCoreApplication::processEvents();
    }
    QTest::keyClick(list, Qt::Key_End);
    QCoreApplication::processEvents();
    scrollGaps.stop();
    std::printf("findings=%d scan_s=%.2f max_gap_idle_ms=%.1f max_gap_scan_ms=%.1f max_gap_next_ms=%.1f "
                "max_gap_scroll_ms=%.1f rss_before_mb=%.1f rss_mb=%.1f peak_rss_mb=%.1f\n",
                w.results().count(), seconds, idleGapMs(2000), gap, w.nextGapMs, scrollGaps.longestMs(), before, statusMb("VmRSS:"),
                statusMb("VmHWM:"));
    return w.results().count() == n ? 0 : 1;
}

int wide(const std::string& work, long n) {
    const std::string tree = work + "/wide";
    ::mkdir(tree.c_str(), 0755);
    const int fd = ::open(tree.c_str(), O_RDONLY | O_DIRECTORY);
    for (long i = 0; i < n; ++i) touch(fd, (i % 100 == 0 ? "junk" : "file") + std::to_string(i) + (i % 100 == 0 ? ".old" : ".txt"));
    ::close(fd);
    Window w;
    const auto [seconds, gap] = w.scan(tree);
    std::printf("entries=%ld findings=%d scan_s=%.2f max_gap_scan_ms=%.1f max_gap_next_ms=%.1f peak_rss_mb=%.1f\n", n,
                w.results().count(), seconds, gap, w.nextGapMs, statusMb("VmHWM:"));
    return w.results().count() == (n + 99) / 100 ? 0 : 1;
}

int deep(const std::string& work, long n) {
    const std::string tree = work + "/deep";
    ::mkdir(tree.c_str(), 0755);
    int fd = ::open(tree.c_str(), O_RDONLY | O_DIRECTORY);
    for (long level = 0; level < n; ++level) {
        ::mkdirat(fd, "d", 0755);
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
    }
    touch(fd, "bottom.old");
    ::close(fd);
    Window w;
    const auto [seconds, gap] = w.scan(tree);
    const int found = w.results().count();
    const std::size_t folderBytes = found ? w.results().file(0).folder.size() : 0;
    // Tick it and remove it into the Trash, as the user would.
    vv::platform::ScriptedMessageBoxes boxes;
    boxes.fallback = vv::platform::MsgResult::Yes;
    vv::platform::setMessageBoxService(&boxes);
    w.form.Check14 = true;
    if (found) w.results().setChecked(0, true);
    w.form.resultPage->SkinButton8->Click();
    const std::string trashed = std::string(std::getenv("XDG_DATA_HOME")) + "/Trash/files/bottom.old";
    const bool inTrash = ::access(trashed.c_str(), F_OK) == 0;
    std::printf("levels=%ld findings=%d folder_bytes=%zu scan_s=%.2f max_gap_idle_ms=%.1f max_gap_scan_ms=%.1f "
                "max_gap_next_ms=%.1f removed_to_trash=%d not_removed_messages=%zu\n",
                n, found, folderBytes, seconds, idleGapMs(2000), gap, w.nextGapMs, inTrash, boxes.shown.size() - 1);
    return found == 1 && inTrash ? 0 : 1;
}

int repeat(const std::string& work, long n) {
    const std::string tree = work + "/repeat";
    ::mkdir(tree.c_str(), 0755);
    for (int f = 0; f < 20; ++f) {
        const std::string dir = tree + "/d" + std::to_string(f);
        ::mkdir(dir.c_str(), 0755);
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; i < 200; ++i) touch(fd, (i % 2 ? "a" : "b") + std::to_string(i) + (i % 2 ? ".old" : ".txt"));
        ::close(fd);
    }
    Window w;
    double heap10 = 0, rss10 = 0;
    for (long round = 1; round <= n; ++round) {
        w.scan(tree);
        w.form.resultPage->SkinButton5->Click();  // Finish
        QCoreApplication::processEvents();
        if (round == 10) {
            heap10 = double(::mallinfo2().uordblks) / 1048576.0;
            rss10 = statusMb("VmRSS:");
        }
    }
    const double heapN = double(::mallinfo2().uordblks) / 1048576.0;
    std::printf("scans=%ld heap_after_10_mb=%.2f heap_after_last_mb=%.2f rss_after_10_mb=%.1f rss_after_last_mb=%.1f\n",
                n, heap10, heapN, rss10, statusMb("VmRSS:"));
    return heapN <= heap10 * 1.05 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_long_runs findings|wide|deep|repeat N\n");
        return 2;
    }
    char work[] = "/var/tmp/vv-long-runs-XXXXXX";
    if (!::mkdtemp(work)) return 2;
    vv::bench::privateEnvironment(work);
    QApplication app(argc, argv);
    vv::platform::installQtToolkit();
    vv::platform::ScriptedMessageBoxes boxes;
    boxes.fallback = vv::platform::MsgResult::Yes;
    vv::platform::setMessageBoxService(&boxes);
    vv::platform::setApplicationFolder(work);
    const std::string what = argv[1];
    const long n = std::atol(argv[2]);
    g_noPackageProtection = argc > 3 && std::string(argv[3]) == "--no-package-protection";
    int rc = 2;
    if (what == "findings") rc = findings(work, n);
    else if (what == "wide") rc = wide(work, n);
    else if (what == "deep") rc = deep(work, n);
    else if (what == "repeat") rc = repeat(work, n);
    vv::settings::finishWrites();  // the statistics' save, before its folder goes
    std::system(("rm -rf '" + std::string(work) + "'").c_str());
    return rc;
}
