// A removal without a window, for tests that kill it part-way: every file of
// a list is ticked and removed through the removal core, as "Delete Selected
// Files" does after the user's Yes.
//
//   removal_driver LIST trash|permanent LOG [PUMP_US]
//
// LIST holds one file per line, its folder and its name separated by a tab.
// PUMP_US: each time the removal lets window events run, that many
// microseconds pass, as a window repainting would take (default 0).
// Prints "started" once the list is read and the removal is about to begin.
#include "platform/toolkit.h"
#include "results/removal.h"
#include "support/removal_fakes.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using vv::test::ListRows;
using vv::test::NoDisplay;

class PacedPump final : public vv::platform::EventPump {
public:
    std::chrono::microseconds pause{0};
    void pumpOnce() override {
        if (pause.count() > 0) std::this_thread::sleep_for(pause);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: removal_driver LIST trash|permanent LOG [PUMP_US]\n");
        return 2;
    }
    ListRows rows;
    std::ifstream list(argv[1], std::ios::binary);
    std::string line;
    while (std::getline(list, line)) {
        const auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        rows.files.push_back(vv::test::listed(line.substr(tab + 1), line.substr(0, tab)));
    }
    vv::platform::ScriptedMessageBoxes boxes;
    boxes.fallback = vv::platform::MsgResult::Yes;
    vv::platform::setMessageBoxService(&boxes);
    PacedPump pump;
    if (argc == 5) {
        pump.pause = std::chrono::microseconds(std::atol(argv[4]));
        pump.setInterval(std::chrono::microseconds(0));  // a pass at every step
        vv::platform::setEventPump(&pump);
    }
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
