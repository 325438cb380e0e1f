// Opening the parent folder of a path without following any symbolic link on
// the way, for operations that must act on exactly the path given.
#pragma once

#include "platform/files.h"

#include <string>
#include <sys/stat.h>

namespace vv::platform {

// Opens the folder that holds the last component of `path`, component by
// component with O_NOFOLLOW. On success returns an O_PATH descriptor (the
// caller closes it) and sets `leaf` to the last component; on failure returns
// -1 with errno set. A path ending in "/" or naming "." or ".." has no leaf
// and fails with EINVAL.
// The folder is found afresh on every call (openat2 with RESOLVE_NO_SYMLINKS
// where the kernel has it, else the component walk), so a folder renamed
// between two calls is never reached through its old name.
int openParentNoFollow(const std::string& path, std::string& leaf);

// The identity of the entry `st` describes (st from an lstat-like call).
FileIdentity identityOf(const struct stat& st);
// Whether `st` describes the very file `expected` names; never true for an
// identity that is not known.
bool isSameFile(const struct stat& st, const FileIdentity& expected);

// Makes openParentNoFollow take the component walk even where openat2
// exists, so tests and benchmarks reach the path older kernels take.
void forceComponentWalkForTesting(bool on);

}  // namespace vv::platform
