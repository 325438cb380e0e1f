// How a finding of a platform type leaves, beside the one-file removal both
// front ends share. An old Trash entry goes for good: moving it into the
// Trash again would only put it back where it was; its .trashinfo goes with
// it, so no file manager lists an entry whose file is gone. A downloaded
// package file stays while the package manager holds its lock, which it may
// have taken since the scan.
#pragma once

#include "platform/package_locks.h"
#include "scan/found_file.h"

#include <string>

namespace vv::results {

// Whether the finding is removed for good whatever the Trash switch says.
bool removedForGood(const scan::FoundFile& file);
// What the log line says after the path ("" for most files).
std::string removalNote(const scan::FoundFile& file);
// Once the file itself went: removes what belongs to it (an old Trash
// entry's .trashinfo). 0 or an errno value.
int removeCompanions(const scan::FoundFile& file);
// Whether the file must stay now: a package file while the package manager
// works.
bool heldByPackageManager(const scan::FoundFile& file, const platform::PackageLocks& locks = {});

}  // namespace vv::results
