// One accepted finding of a scan.
#pragma once

#include "platform/files.h"

#include <cstdint>
#include <string>

namespace vv::scan {

// The file's name and folder are the walk's own bytes: the full path
// folder + "/" + name (platform::joinPath) is exactly what a removal deletes,
// and only while the file there is still the one the scan saw (`identity`).
// The folder a finding lies in as the walk opened it: saves a look-up by
// path of a folder the walk already knows. 0 and 0: not known.
struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool known() const { return inode != 0; }
};

struct FoundFile {
    std::string name;
    std::uint64_t size = 0;
    std::string folder;
    platform::FileIdentity identity{};
    // The type-list row of the platform type that found it (56 on); 0 when
    // the scan filter did (a catalogue row or a custom type: the reason
    // names the pattern).
    int type = 0;
    // A backup-named file whose original does not stand beside it: perhaps
    // the only copy of what it holds.
    bool onlyCopy = false;
};

}  // namespace vv::scan
