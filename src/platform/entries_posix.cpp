/*
 * Wraps single POSIX calls that identify folders, read links and remove entries, turning failure
 * into nullopt, false or an empty string. Both id functions return a device and inode pair, so an
 * open descriptor can be matched against a path.
 */
#include "platform/files.h"

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vv::platform {

std::optional<std::pair<std::uint64_t, std::uint64_t>> openFolderId(int dirFd) {
    struct stat st {};
    if (dirFd < 0 || ::fstat(dirFd, &st) != 0) return std::nullopt;
    return std::pair{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

// stat follows links, so a link to a folder yields the id of the folder it leads to.
std::optional<std::pair<std::uint64_t, std::uint64_t>> folderIdAt(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return std::pair{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

std::optional<std::string> linkTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    // readlink cuts a long target silently and adds no terminator, so a completely filled buffer
    // counts as truncated.
    if (n <= 0 || std::size_t(n) >= sizeof target) return std::nullopt;
    return std::string(target, std::size_t(n));
}

// unlinkat removes a folder only with AT_REMOVEDIR, and then only an empty one.
bool removeEntryAt(int dirFd, const char* name, bool folder) {
    return ::unlinkat(dirFd, name, folder ? AT_REMOVEDIR : 0) == 0;
}

bool removeEmptyFolder(const std::string& path) { return ::rmdir(path.c_str()) == 0; }

std::string currentFolder() {
    char buf[4096];
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

}  // namespace vv::platform
