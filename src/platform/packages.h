// The package managers' lists of installed files: which paths belong to an
// installed package. Reads dpkg's file lists (with its diversions) and asks
// rpm, where each exists; elsewhere there is no list.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vv::platform {

// Where the lists are read from; tests point these at fixtures.
struct PackageSources {
    std::string dpkgInfo = "/var/lib/dpkg/info";            // <package>.list, one path a line
    std::string dpkgDiversions = "/var/lib/dpkg/diversions";  // from, to, package: three lines each
    // rpm is asked only when one of these databases exists and the command
    // is found in one of the system's binary folders (never through PATH:
    // root started from a user's session may have "." or her folders in
    // it); a path with a slash is taken as it is; empty: never.
    std::string rpmCommand = "rpm";
    std::vector<std::string> rpmDatabases = {"/var/lib/rpm", "/usr/lib/sysimage/rpm"};
    // Where a command named without a slash is looked for.
    std::vector<std::string> commandFolders = {"/usr/bin", "/bin", "/usr/sbin", "/sbin"};
};

// Calls `add` with every path that an installed package owns, as the
// package manager lists it (folders included; links in it not resolved).
// A diverted file counts at both places: where the diverting package's file
// now is and where the package's own file was moved to. False when no
// package manager was found at all.
bool forEachPackagePath(const PackageSources& sources, const std::function<void(std::string_view)>& add);

// A text that changes whenever packages are installed or removed (the times
// the lists were last changed); empty when there are no lists.
std::string packageListsStamp(const PackageSources& sources);

}  // namespace vv::platform
