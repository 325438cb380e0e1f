// One accepted finding of a scan.
#pragma once

#include <cstdint>
#include <string>

namespace vv::scan {

// The file's name and folder are the walk's own bytes: the full path
// folder + "/" + name (platform::joinPath) is exactly what a removal deletes.
struct FoundFile {
    std::string name;
    std::uint64_t size = 0;
    std::string folder;
};

}  // namespace vv::scan
