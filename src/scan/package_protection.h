// Files that installed packages own are never findings: a junk pattern made
// for another platform matches library checksums, copybooks and theme
// pictures that the system needs. The package managers' lists say which
// files those are.
#pragma once

#include "platform/packages.h"
#include "scan/found_file.h"

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace vv::scan {

// The set of paths that installed packages own, with the folders of each
// path resolved as the file system has them (on a merged-/usr system a
// package lists /lib/x86_64-linux-gnu/..., which a walk of "/" meets as
// /usr/lib/x86_64-linux-gnu/...; "/lib" is a link the walk never follows).
class InstalledFiles {
public:
    // Reads the lists now (a few hundred milliseconds on a full system).
    static InstalledFiles load(const platform::PackageSources& sources);
    // From paths as a package manager lists them; for tests.
    static InstalledFiles fromPaths(const std::vector<std::string>& paths);

    // The set as read before, from `file`, when it was written for lists
    // that `key` names (where they are and when they last changed); nothing
    // when the file is missing, for other lists, damaged, or not trusted (it
    // or its folder belongs to another user or others can write them).
    static std::optional<InstalledFiles> readCache(const std::string& file, const std::string& key);
    // Writes the set for the next process (whole or not at all).
    bool writeCache(const std::string& file, const std::string& key) const;

    // Whether the file `name` in `folder` (a path with no link in it, as a
    // walk reports it) belongs to an installed package. A folder reached
    // through another mount of the same file system (a bind mount of /usr
    // under /mnt) is known by its device and inode as well as by its path.
    bool owns(std::string_view folder, std::string_view name) const;
    bool empty() const { return keys_.empty(); }
    std::size_t size() const { return keys_.size(); }

    // The two halves of owns(), for callers that meet many files of one
    // folder in a row: most folders a scan meets hold no package's file, and
    // those are answered once per folder instead of once per file.
    static std::uint64_t folderKey(std::string_view folder);
    bool holdsFilesIn(std::uint64_t folderKey) const;
    bool owns(std::uint64_t folderKey, std::string_view name) const;
    // The key of the package folder that `folder` is on disk (same device and
    // inode), when its own path is not one the lists name; nothing otherwise.
    // `known`: the folder's identity as the walk opened it, which spares
    // looking the folder up by its path.
    std::optional<std::uint64_t> packageFolderAt(std::string_view folder, FolderIdentity known = {}) const;

private:
    class Builder;
    // 64-bit hashes of the resolved paths (folder and name hashed apart, then
    // mixed), sorted; and the hashes of the folders that hold them. A clash
    // could only make a junk file look owned (passed over), never the other
    // way round, and at ~10^5 paths its odds are ~10^-9 per scan.
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint64_t> folders_;
    // (device and inode mixed, folder key) of every package folder that
    // exists, sorted by the first.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> identities_;
};

// The rule as a scan uses it: on by default, turned off for the session by
// the user; the lists are read at most once per change of the installed
// packages (the result is shared by every scan of the process), in the
// background from the start of a scan, and waited for only when the first
// finding needs them.
class PackageProtection {
public:
    explicit PackageProtection(platform::PackageSources sources = {});
    ~PackageProtection();
    PackageProtection(const PackageProtection&) = delete;
    PackageProtection& operator=(const PackageProtection&) = delete;

    // Where the lists are read from (tests point it at fixtures).
    void setSources(platform::PackageSources sources);
    // Where the set read from the lists is kept between processes (empty:
    // nowhere); by default in the user's cache folder.
    void setCacheFile(std::string file) { cacheFile_ = std::move(file); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

    // At the start of a scan: starts a thread that asks whether the lists
    // changed since they were last read (or were never read) and reads them
    // when they did; the caller's thread asks nothing of the disk.
    void prepare();
    // Whether protects() answers without waiting: the rule is off, or the
    // set is read (or will be read on the caller's thread, when prepare()
    // started nothing). A window asks this first and holds its findings back
    // while the set is still being read.
    bool ready();
    // Whether the finding `name` in `folder` belongs to a package and must
    // be passed over; each such file counts in passedOver(). Waits for the
    // set when it is still being read. `folderOnDisk`: the folder as the walk
    // opened it (cScanDirectories::CurrentFileFolder), when known.
    bool protects(std::string_view folder, std::string_view name, FolderIdentity folderOnDisk = {});

    int passedOver() const { return passedOver_; }
    void resetCount() { passedOver_ = 0; }

private:
    const InstalledFiles& files();

    platform::PackageSources sources_;
    std::string cacheFile_;
    bool enabled_ = true;
    int passedOver_ = 0;
    // The folder of the last finding asked about and what the lists say of it.
    std::string lastFolder_;
    std::uint64_t lastFolderKey_ = 0;
    bool lastFolderHolds_ = false;
    bool lastFolderKnown_ = false;
    std::shared_ptr<const InstalledFiles> files_;
    std::future<std::shared_ptr<const InstalledFiles>> loading_;
};

}  // namespace vv::scan
