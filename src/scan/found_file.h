// One accepted finding of a scan.
#pragma once

#include "platform/files.h"

#include <cstdint>
#include <string>

namespace vv::scan {

// The file's name and folder are the walk's own bytes: the full path
// folder + "/" + name (platform::joinPath) is exactly what a removal deletes,
// and only while the file there is still the one the scan saw (`identity`).
struct FoundFile {
    std::string name;
    std::uint64_t size = 0;
    std::string folder;
    platform::FileIdentity identity{};
};

}  // namespace vv::scan
