// The mount points a walk can meet inside the mount it started on, known
// without looking at each sub-folder before it is opened.
//
// A folder that is a mount point lists in its parent with the inode number
// of the folder the mount covers, which the parent's listing gives for free.
// Knowing those numbers for every mount whose parent is the walk's own, the
// walk looks (lookAtFolderEntry) only at the sub-folders listed with one of
// them, and opens every other one straight away: on a tree of a hundred
// thousand folders that is a hundred thousand system calls fewer.
//
// The table is read again whenever the system says it changed (cheap to ask:
// refreshIfChanged). Where the mount cannot be told apart this way (no mount
// table, a kernel without mount ids, or a file system that may hold
// automount triggers of its own, such as autofs or a network file system),
// every folder is looked at, as before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vv::platform {

class MountPoints {
public:
    MountPoints() = default;  // looks at every folder
    ~MountPoints();
    MountPoints(MountPoints&& other) noexcept;
    MountPoints& operator=(MountPoints&& other) noexcept;
    MountPoints(const MountPoints&) = delete;
    MountPoints& operator=(const MountPoints&) = delete;

    // For the mount that holds the open folder `folderFd`.
    static MountPoints around(int folderFd);

    // Whether a sub-folder listed with `listedInode` must be looked at before
    // it is opened: it may be a mount point (or the table is not known).
    bool mustLook(std::uint64_t listedInode) const {
        if (everyFolder_) return true;
        for (std::uint64_t inode : covered_)
            if (inode == listedInode) return true;
        return false;
    }
    // Whether every folder is looked at (nothing is known of the mounts).
    bool looksAtEveryFolder() const { return everyFolder_; }
    // Reads the table again when a mount or unmount happened since it was
    // last read (one poll of the open table otherwise).
    void refreshIfChanged();

private:
    void read();

    // What one reading of the table may cost, and how many readings one
    // walk makes: a user who mounts and unmounts over and over (FUSE needs no
    // root), or mounts on a folder of a million entries, would otherwise
    // make the walk read the table and list that folder again and again.
    // Past either, every folder is looked at, as without a table.
    static constexpr std::size_t kMostEntriesPerReading = 1u << 16;
    static constexpr int kMostReadings = 16;

    bool everyFolder_ = true;
    int readings_ = 0;
    std::vector<std::uint64_t> covered_;
    std::uint64_t mountId_ = 0;
    int tableFd_ = -1;
};

}  // namespace vv::platform
