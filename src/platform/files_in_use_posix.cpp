/*
 * Walks /proc and collects the device and inode of regular files that other processes hold open or
 * have mapped, so that a path can later be tested against that set. The snapshot visits the
 * numeric folders once and fills one set from two sources, the descriptor links and the memory
 * map. It is a picture of that moment: a file opened afterwards is missing from it, and an
 * unreadable /proc gives an empty set.
 */
#include "platform/files_in_use.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace vv::platform {

namespace {

bool isNumber(const char* text) {
    if (!*text) return false;
    for (; *text; ++text)
        if (*text < '0' || *text > '9') return false;
    return true;
}

void addOpenDescriptors(int procFd, const char* pid, FilesInUse& out) {
    const std::string fdDir = std::string(pid) + "/fd";
    const int dirFd = ::openat(procFd, fdDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return;  // another user's process, or gone
    // On success the stream owns dirFd and closedir() closes it; on failure it is still ours to
    // close.
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        // Following the descriptor's link reaches the open file itself, even
        // when it was renamed since.
        struct stat st {};
        if (::fstatat(dirFd, entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode)) out.add(st.st_dev, st.st_ino);
    }
    ::closedir(dir);
}

// Lines of /proc/PID/maps: "start-end perms offset major:minor inode path".
void addMappedFiles(int procFd, const char* pid, FilesInUse& out) {
    const std::string maps = std::string(pid) + "/maps";
    const int fd = ::openat(procFd, maps.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    std::FILE* in = ::fdopen(fd, "r");
    if (!in) {
        ::close(fd);
        return;
    }
    char* line = nullptr;
    size_t capacity = 0;
    // Zero matches no real line, since inode 0 is skipped below. The set would drop repeats
    // anyway; this spares the insertions.
    unsigned long long lastInode = 0;
    unsigned lastMajor = 0, lastMinor = 0;
    while (::getline(&line, &capacity, in) > 0) {
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        // Device numbers are hexadecimal, the inode decimal: "fd:01 1234" gives 253, 1 and 1234.
        // Anonymous memory has inode 0.
        if (std::sscanf(line, "%*s %*s %*s %x:%x %llu", &major, &minor, &inode) != 3 || inode == 0) continue;
        // A mapped file shows up as several ranges in a row.
        if (inode == lastInode && major == lastMajor && minor == lastMinor) continue;
        lastInode = inode;
        lastMajor = major;
        lastMinor = minor;
        out.add(makedev(major, minor), inode);
    }
    std::free(line);
    std::fclose(in);
}

}  // namespace

FilesInUse FilesInUse::snapshot() {
    FilesInUse out;
    const int procFd = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (procFd < 0) return out;
    // The stream gets a duplicate because closedir() closes its descriptor, while procFd must stay
    // open for the openat() calls in the loop.
    DIR* proc = ::fdopendir(::dup(procFd));
    if (!proc) {
        ::close(procFd);
        return out;
    }
    const std::string self = std::to_string(::getpid());
    while (const dirent* entry = ::readdir(proc)) {
        if (!isNumber(entry->d_name) || self == entry->d_name) continue;
        addOpenDescriptors(procFd, entry->d_name, out);
        addMappedFiles(procFd, entry->d_name, out);
    }
    ::closedir(proc);
    ::close(procFd);
    return out;
}

bool FilesInUse::holds(const std::string& path) const {
    if (files_.empty()) return false;
    struct stat st {};
    // Only regular files are looked up; a link or folder is answered false here.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    return holds(st.st_dev, st.st_ino);
}

bool FilesInUse::holds(std::uint64_t device, std::uint64_t inode) const {
    return files_.count({device, inode}) != 0;
}

}  // namespace vv::platform
