// Files that running programs hold open. Deleting such a file on Linux
// succeeds silently and the program that holds it may lose its work, so a
// removal leaves them where they are.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace vv::platform {

class FilesInUse {
public:
    // What every process this user may inspect holds now: its open
    // descriptors and the files it has mapped (libraries, databases). Our own
    // process is left out. Processes that vanish or deny access meanwhile are
    // passed over.
    static FilesInUse snapshot();

    // Whether the file at `path` (not following a final link: a link is
    // never "in use", its target may be) is among them.
    bool holds(const std::string& path) const;
    bool holds(std::uint64_t device, std::uint64_t inode) const;
    std::size_t size() const { return files_.size(); }

    void add(std::uint64_t device, std::uint64_t inode) { files_.emplace(device, inode); }

private:
    std::set<std::pair<std::uint64_t, std::uint64_t>> files_;
};

}  // namespace vv::platform
