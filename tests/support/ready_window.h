// The main window loaded and past its welcome and drive pages, as a user
// leaves it just before starting a scan of `folders` (none: the list is left
// as loaded). Closing it ends nothing.
#pragma once

#include "app/gui/form1.h"

#include <string>
#include <utility>
#include <vector>

namespace vv::test {

inline void loadReadyToScan(app::Form1& window, std::vector<std::string> folders = {}) {
    window.endProgram = [] {};
    window.Form_Load();
    window.Frame3->hide();
    window.Frame4->hide();
    if (!folders.empty()) window.List3 = std::move(folders);
}

}  // namespace vv::test
