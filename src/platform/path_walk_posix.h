// Opening the parent folder of a path without following any symbolic link on
// the way, for operations that must act on exactly the path given.
#pragma once

#include <string>

namespace vv::platform {

// Opens the folder that holds the last component of `path`, component by
// component with O_NOFOLLOW. On success returns an O_PATH descriptor (the
// caller closes it) and sets `leaf` to the last component; on failure returns
// -1 with errno set. A path ending in "/" or naming "." or ".." has no leaf
// and fails with EINVAL.
int openParentNoFollow(const std::string& path, std::string& leaf);

}  // namespace vv::platform
