// What the user chose in the window, as vv-scan applies it: the filter and
// the platform types from the stored type selection and custom types (unless
// --filter or --types replaces them) and the stored exceptions, read through the same catalogue code and from
// the same folder as the window's "Settings" page, installed or not. A cron
// job then keeps what the user excluded in the window.
#pragma once

#include "cli/options.h"
#include "scan/type_rules.h"

#include <string>
#include <vector>

namespace vv::cli {

struct ScanChoices {
    std::string filter;
    std::vector<std::string> exceptions;
    // The ticked platform types' rules, beside the filter.
    std::vector<scan::TypeRule> typeRules;
    // Where the filter came from, for messages about it.
    std::string filterSource;
    // "PATH (what)" for every list file that was there and was read.
    std::vector<std::string> listsRead;
    // Why no scan can start (no type selected); empty when one can.
    std::string error;
};

// --filter alone keeps its old meaning, the patterns and nothing else: no
// platform type joins it unless --types names one.
ScanChoices choicesFor(const Options& options);

}  // namespace vv::cli
