// Removal of every row of a large results list into the Trash, from the
// "Delete Selected Files" button to the end of the removal, on the real
// main window (confirmation off, the question answered by script).
//   window_removal FOLDER COUNT [SHOTS_DIR]
// VV_COMPONENT_WALK=1 times the path that kernels without openat2 take.
// FOLDER must be on the file system of the private XDG_DATA_HOME (the home
// Trash), as the files of a scan of the user's own folders are.
#include "app/gui/drive_list_page.h"
#include "app/gui/form1.h"
#include "app/gui/result_page.h"
#include "app/gui/welcome_page.h"
#include "controls/gui/skin_button.h"
#include "e2e_support.h"
#include "platform/gui/toolkit_qt.h"
#include "platform/path_walk_posix.h"
#include "platform/toolkit.h"
#include "results/gui/found_files_view.h"

#include <QApplication>
#include <QLabel>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

int entriesIn(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return -1;
    int n = 0;
    while (dirent* e = ::readdir(dir))
        if (e->d_name[0] != '.') ++n;
    ::closedir(dir);
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: window_removal FOLDER COUNT [SHOTS_DIR]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int count = std::atoi(argv[2]);
    const std::string shots = argc > 3 ? argv[3] : "";
    const std::string work = folder + "/.work";
    vv::bench::privateEnvironment(work);
    ::mkdir((folder + "/files").c_str(), 0755);
    for (int i = 0; i < count; ++i) {
        const std::string path = folder + "/files/junk" + std::to_string(i) + ".tmp";
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, "junk", 4) != 4) return 2;
        ::close(fd);
    }

    QApplication app(argc, argv);
    vv::platform::installQtToolkit();
    if (const char* walk = std::getenv("VV_COMPONENT_WALK"); walk && *walk == '1')
        vv::platform::forceComponentWalkForTesting(true);
    vv::platform::ScriptedMessageBoxes boxes;
    boxes.fallback = vv::platform::MsgResult::Yes;
    vv::platform::setMessageBoxService(&boxes);
    vv::platform::setApplicationFolder(work);

    vv::app::Form1 window;
    window.endProgram = [] {};
    window.Form_Load();
    window.Frame3->hide();
    window.Frame4->hide();
    window.Check14 = true;  // into the Trash
    window.show();
    vv::app::ResultPage& page = *window.resultPage;
    // Each row as the scan lists it: with the file's identity, which the
    // removal checks before the file goes.
    for (int i = 0; i < count; ++i) {
        const std::string name = "junk" + std::to_string(i) + ".tmp";
        const auto info = vv::platform::statPath(folder + "/files/" + name);
        page.ListView1->addRow({name, 4, folder + "/files", info ? info->identity : vv::platform::FileIdentity{}});
    }
    window.ShowPage(2);
    page.SkinButton6->Click();  // select all
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();

    vv::results::FoundFilesModel& rows = *page.ListView1->rows();
    vv::bench::GapMeter gaps;
    gaps.describe = [&] { return ", " + std::to_string(rows.count()) + " rows left"; };
    bool shot = false;
    gaps.onTick = [&] {
        if (!shot && rows.count() <= count / 2) {
            shot = true;
            vv::bench::saveShot(&window, shots, "result-removing.png");
        }
    };
    QElapsedTimer clock;
    gaps.start();
    clock.start();
    page.SkinButton8->Click();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    gaps.stop();
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    vv::bench::saveShot(&window, shots, "result-done.png");

    const int left = entriesIn(folder + "/files");
    const int trashed = entriesIn(work + "/data/Trash/files");
    std::printf("window_removal_s=%.3f max_gap_ms=%.1f rows_left=%d files_left=%d in_trash=%d messages=%zu\n",
                seconds, gaps.longestMs(), rows.count(), left, trashed, boxes.shown.size());
    return left == 0 && trashed == count ? 0 : 1;
}
