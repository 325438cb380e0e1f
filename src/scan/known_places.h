// The quick scan of the known places: instead of every folder of a drive,
// only the folders where the ticked place-bound types keep their files (the
// package caches, /var/log, /var/crash, each home folder's .cache and
// Trash). Both front ends walk the list this gives.
#pragma once

#include "scan/type_rules.h"

#include <string>
#include <vector>

namespace vv::scan {

struct KnownPlaces {
    // Existing folders to walk, none inside another.
    std::vector<std::string> folders;
    // Places that exist but could not be looked into (another user's home
    // when not run as root): passed over and counted.
    std::vector<std::string> unreadable;
};

// The places of `rules` for the given home folders ("~" in a rule's roots
// stands for each). A place is taken only when it and every folder between
// its home (or "/") and it are real folders, not links: a link in a home
// must not send a root scan elsewhere.
KnownPlaces knownPlaces(const std::vector<TypeRule>& rules, const std::vector<std::string>& homes);

// The home folders a quick scan visits: /root and every folder under /home
// when run as root, the user's own home otherwise.
std::vector<std::string> scannedHomes();

}  // namespace vv::scan
