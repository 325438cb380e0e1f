// Whether a package manager is at work now. Its downloaded package files are
// junk only while it is not: apt fetches into its cache and dpkg unpacks from
// it under their locks, and a file taken from under them breaks the upgrade.
#pragma once

#include <string>
#include <vector>

namespace vv::platform {

struct PackageLocks {
    // Files the package managers hold a POSIX (fcntl) lock on while they work.
    std::vector<std::string> fcntlLocks = {"/var/cache/apt/archives/lock", "/var/lib/dpkg/lock-frontend",
                                           "/var/lib/dpkg/lock"};
    // Files whose mere presence says a package manager works (pacman).
    std::vector<std::string> presenceLocks = {"/var/lib/pacman/db.lck"};
};

// True when another process holds one of the fcntl locks or a presence lock
// exists. A lock file that is missing or cannot be opened says nothing.
bool packageManagerBusy(const PackageLocks& locks = {});

}  // namespace vv::platform
