#include "platform/shell.h"

#include "platform/path_walk_posix.h"
#include "platform/trash_posix.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <optional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vv::platform {

namespace {

bool g_componentWalkOnly = false;

int walkToParent(const std::string& path, size_t slash) {
    int dirFd = ::open(path[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return -1;
    if (slash == std::string::npos) return dirFd;
    size_t pos = 0;
    while (pos < slash) {
        size_t end = path.find('/', pos);
        if (end == std::string::npos || end > slash) end = slash;
        std::string part = path.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty() || part == ".") continue;
        int next = ::openat(dirFd, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        int saved = errno;
        ::close(dirFd);
        if (next < 0) {
            errno = saved;
            return -1;
        }
        dirFd = next;
    }
    return dirFd;
}

// The whole folder part in one call where the kernel has openat2 (5.6 on):
// RESOLVE_NO_SYMLINKS refuses a link in any component, as the walk above
// does one component at a time. nullopt: no openat2 here, walk instead.
std::optional<int> openFolderNoSymlinks(const std::string& folder, bool absolute) {
    static bool unavailable = false;
    if (unavailable) return std::nullopt;
    open_how how {};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS;
    const char* name = folder.empty() ? (absolute ? "/" : ".") : folder.c_str();
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, name, &how, sizeof how);
    if (fd < 0 && (errno == ENOSYS || errno == EPERM)) {
        // ENOSYS: an older kernel; EPERM: a seccomp filter that does not know
        // the call. Either way the walk gives the same answer.
        unavailable = true;
        return std::nullopt;
    }
    return int(fd);
}

}  // namespace

void forgetOpenFolders() { trash::forgetHomeTrash(); }

void forceComponentWalkForTesting(bool on) { g_componentWalkOnly = on; }

FileIdentity identityOf(const struct stat& st) {
    return FileIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino),
                        std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec, std::uint64_t(st.st_size)};
}

bool isSameFile(const struct stat& st, const FileIdentity& expected) {
    return expected.known() && identityOf(st) == expected;
}

int openParentNoFollow(const std::string& path, std::string& leaf) {
    if (path.empty() || path.back() == '/') {
        errno = EINVAL;
        return -1;
    }
    size_t slash = path.rfind('/');
    leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    if (leaf == "." || leaf == "..") {
        errno = EINVAL;
        return -1;
    }
    // Found afresh for every file, never kept from an earlier one: a folder
    // renamed or replaced since must not send this delete, or the Path its
    // .trashinfo records, to the folder the name used to lead to.
    const bool absolute = path[0] == '/';
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    if (!g_componentWalkOnly)
        if (std::optional<int> fd = openFolderNoSymlinks(folder, absolute)) return *fd;
    return walkToParent(path, slash);
}

int unlinkNoFollow(const std::string& path, const FileIdentity* expected) {
    std::string leaf;
    int dirFd = openParentNoFollow(path, leaf);
    if (dirFd < 0) return errno ? errno : EIO;
    struct stat st {};
    int rc = 0;
    if (::fstatat(dirFd, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) rc = errno;
    else if (S_ISDIR(st.st_mode)) rc = EISDIR;
    else if (expected && !isSameFile(st, *expected)) rc = kChangedSinceListed;
    else if (::unlinkat(dirFd, leaf.c_str(), 0) != 0) rc = errno;
    ::close(dirFd);
    return rc;
}

int deleteFile(const std::string& path, bool toTrash, TrashedFile* where, const FileIdentity* expected) {
    return toTrash ? moveToTrash(path, where, expected) : unlinkNoFollow(path, expected);
}

}  // namespace vv::platform
