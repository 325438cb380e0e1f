// What the user chose in the window, as vv-scan applies it: the filter from
// the stored type selection and custom types (unless --filter replaces it)
// and the stored exceptions, read through the same catalogue code and from
// the same folder as the window's "Settings" page, installed or not. A cron
// job then keeps what the user excluded in the window.
#pragma once

#include "cli/options.h"

#include <string>
#include <vector>

namespace vv::cli {

struct ScanChoices {
    std::string filter;
    std::vector<std::string> exceptions;
    // Where the filter came from, for messages about it.
    std::string filterSource;
    // "PATH (what)" for every list file that was there and was read.
    std::vector<std::string> listsRead;
    // Why no scan can start (no type selected); empty when one can.
    std::string error;
};

ScanChoices choicesFor(const Options& options);

}  // namespace vv::cli
