#include "platform/package_locks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vv::platform {

namespace {

// Asks without taking the lock: taking it, even for a moment, could make
// apt or dpkg fail to start while we hold it.
bool heldByAnother(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

}  // namespace

bool packageManagerBusy(const PackageLocks& locks) {
    for (const auto& path : locks.fcntlLocks)
        if (heldByAnother(path)) return true;
    for (const auto& path : locks.presenceLocks) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0) return true;
    }
    return false;
}

}  // namespace vv::platform
