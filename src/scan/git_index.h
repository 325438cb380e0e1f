// The paths a git work tree tracks, read from its index file (the staging
// area: every tracked file, committed or added, with its path relative to
// the work tree). Read directly rather than through `git ls-files`: no
// process per repository, and no git needed on the machine.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vv::scan {

struct GitIndex {
    std::vector<std::string> files;    // tracked paths, "/"-separated, relative to the work tree
    std::vector<std::string> folders;  // folders a sparse index keeps whole ("dir/sub"): all below is tracked
};

// Parses the bytes of an index file, versions 2, 3 and 4, with object names
// of `hashSize` bytes (20 for SHA-1, 32 for SHA-256 repositories). Nothing
// when the bytes are not an index or are cut short.
std::optional<GitIndex> parseGitIndex(std::string_view bytes, std::size_t hashSize = 20);

}  // namespace vv::scan
