// Windows keeps no list of the files programs hold open that a plain
// program could read. It needs none: a file held open without sharing its
// deletion cannot be opened for deleting, so the removal's own open fails
// with a sharing violation (shell_win32.cpp), the file stays and is reported
// in use. The snapshot is therefore empty.
#include "platform/files_in_use.h"

#include "platform/files.h"

namespace vv::platform {

FilesInUse FilesInUse::snapshot() { return {}; }

bool FilesInUse::holds(const std::string& path) const {
    if (files_.empty()) return false;
    const auto info = statPath(path);
    return info && holds(info->identity.device, info->identity.inode);
}

bool FilesInUse::holds(std::uint64_t device, std::uint64_t inode) const {
    return files_.count({device, inode}) != 0;
}

}  // namespace vv::platform
