// What a walk reports beyond its filter: the files the platform's types take
// by their own names and places (type_rules.h). Kept apart so that the walk
// needs to know nothing of the types themselves.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vv::scan {

struct BeyondFilter {
    // Names taken in any folder. The walk looks at a name once for these and
    // its filter together.
    std::vector<std::string> anywhere;
    // Whether some names in this folder (as CurrentFile gets it) may be
    // taken besides; asked once a folder, for its first file that neither
    // the filter nor `anywhere` took. None: no folder is.
    std::function<bool(std::string_view folder)> covers;
    // In a folder `covers` took: whether it takes a name that neither the
    // filter nor `anywhere` took.
    std::function<bool(std::string_view folder, std::string_view name)> takes;
};

}  // namespace vv::scan
