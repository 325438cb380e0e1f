// No package manager on Windows whose downloads could be taken from under
// it (packages_win32.cpp): never busy.
#include "platform/package_locks.h"

namespace vv::platform {

bool packageManagerBusy(const PackageLocks&) { return false; }

}  // namespace vv::platform
