// A removal without a window, for tests that kill it part-way: every file of
// a list is ticked and removed through the removal core, as "Delete Selected
// Files" does after the user's Yes.
//
//   removal_driver LIST trash|permanent LOG
//
// LIST holds one file per line, its folder and its name separated by a tab.
// Prints "started" once the list is read and the removal is about to begin.
#include "platform/toolkit.h"
#include "results/removal.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using vv::results::RemovalRows;

class ListRows final : public RemovalRows {
public:
    std::vector<vv::scan::FoundFile> files;
    std::vector<bool> present;
    std::vector<RowId> rowIds() const override {
        std::vector<RowId> ids;
        for (RowId i = 0; i < files.size(); ++i)
            if (present[i]) ids.push_back(i);
        return ids;
    }
    std::optional<vv::scan::FoundFile> checkedFile(RowId id) const override {
        if (id >= files.size() || !present[id]) return std::nullopt;
        return files[id];
    }
    void removeRow(RowId id) override {
        if (id < files.size()) present[id] = false;
    }
};

class NoDisplay final : public vv::results::RemovalDisplay {
public:
    void setMenuButtonsEnabled(bool) override {}
    void focusMainWindow() override {}
    void setProgressMaximum(int) override {}
    void setProgressValue(int) override {}
    void showProgress() override {}
    void setStatusLine(const std::string&) override {}
    void setCurrentFileLine(const std::string&) override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: removal_driver LIST trash|permanent LOG\n");
        return 2;
    }
    ListRows rows;
    std::ifstream list(argv[1], std::ios::binary);
    std::string line;
    while (std::getline(list, line)) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        rows.files.push_back({line.substr(tab + 1), 0, line.substr(0, tab)});
        rows.present.push_back(true);
    }
    vv::platform::ScriptedMessageBoxes boxes;
    boxes.fallback = vv::platform::MsgResult::Yes;
    vv::platform::setMessageBoxService(&boxes);
    NoDisplay display;
    vv::results::DeletingOptions options;
    options.recycle = std::string(argv[2]) == "trash";
    vv::results::Removal removal(rows, display, options, argv[3]);
    std::printf("started\n");
    std::fflush(stdout);
    const vv::results::RemovalOutcome outcome = removal.run();
    std::printf("handled %d not removed %d\n", outcome.handled, outcome.notRemoved);
    return outcome.notRemoved == 0 ? 0 : 1;
}
