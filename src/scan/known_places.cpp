/*
 * Turns the roots of the rules into a short list of folders to walk. Each root is expanded, per
 * home or from "/", and then checked one component at a time, which sorts it into found,
 * unreadable or missing. The found ones are then reduced so that no folder is walked twice.
 */
#include "scan/known_places.h"

#include "platform/files.h"

#include <algorithm>
#include <cerrno>

namespace vv::scan {

namespace {

enum class PlaceState { Folder, Missing, Unreadable };

// Each component below `base` must be a real folder.
PlaceState lookAt(const std::string& base, const std::string& rest) {
    std::string path = base;
    auto isFolder = [](const std::string& p) {
        const auto info = platform::statPath(p);
        return info && (info->mode & 0170000) == 0040000;  // a folder itself, not a link to one
    };
    if (!isFolder(path)) {
        const int error = platform::folderOpenError(path);
        return error == EACCES || error == EPERM ? PlaceState::Unreadable : PlaceState::Missing;
    }
    std::size_t start = 0;
    while (start < rest.size()) {
        std::size_t slash = rest.find('/', start);
        if (slash == std::string::npos) slash = rest.size();
        // Empty components, as in "a//b" or after a final slash, are skipped.
        if (slash > start) {
            const std::string next = platform::joinPath(path, rest.substr(start, slash - start));
            if (!isFolder(next)) {
                // Asks about the parent, not the missing child: a parent closed to us means the
                // place may exist unseen, while an open one means there is no real folder of that
                // name, a link included.
                const int error = platform::folderOpenError(path);
                if (error == EACCES || error == EPERM) return PlaceState::Unreadable;
                return PlaceState::Missing;
            }
            path = next;
        }
        start = slash + 1;
    }
    return PlaceState::Folder;
}

bool inside(const std::string& path, const std::string& folder) {
    if (folder == "/") return true;
    // The byte after the prefix must be a slash, so "/var/log" holds "/var/log/apt" but not
    // "/var/logs".
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

}  // namespace

KnownPlaces knownPlaces(const std::vector<TypeRule>& rules, const std::vector<std::string>& homes) {
    KnownPlaces out;
    std::vector<std::string> found;
    auto take = [&](const std::string& base, const std::string& rest) {
        const std::string full = rest.empty() ? base : platform::joinPath(base, rest);
        switch (lookAt(base, rest)) {
        case PlaceState::Folder: found.push_back(full); break;
        case PlaceState::Unreadable:
            // Several rules may name the same root; it is listed once so that the count stays
            // right.
            if (std::find(out.unreadable.begin(), out.unreadable.end(), full) == out.unreadable.end())
                out.unreadable.push_back(full);
            break;
        case PlaceState::Missing: break;
        }
    };
    for (const TypeRule& rule : rules) {
        for (const std::string& root : splitPatterns(rule.roots)) {
            // "~/.cache" becomes ".cache" under each home. Roots that start with neither "~/" nor
            // "/" are passed over.
            if (root.rfind("~/", 0) == 0) {
                for (const std::string& home : homes) take(home, root.substr(2));
            } else if (!root.empty() && root[0] == '/') {
                take("/", root.substr(1));
            }
        }
    }
    std::sort(found.begin(), found.end());
    // Equal paths are not inside one another, so the filter below would keep both copies.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (const std::string& f : found)
        if (std::none_of(found.begin(), found.end(), [&](const std::string& o) { return inside(f, o); }))
            out.folders.push_back(f);
    return out;
}

std::vector<std::string> scannedHomes() { return platform::homeFolders(); }

}  // namespace vv::scan
