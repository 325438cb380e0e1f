// Reading a file up to a limit, removing an entry of an open folder, writing
// to a descriptor, reading a link: the plain system calls the rest of the
// program would otherwise make itself.
#include "platform/fd_posix.h"
#include "platform/files.h"

#include <cerrno>
#include <optional>
#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vv::platform {

namespace {

// The one bounded read both entry points below make. O_NONBLOCK: a FIFO put
// under the name would otherwise hang the open. The size is checked on the
// open file and again while reading, as the file may grow meanwhile.
LimitedRead readUpTo(int folderFd, const char* path, std::size_t maxBytes, bool followLink, bool headOnly) {
    LimitedRead result;
    Fd fd(::openat(folderFd, path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (followLink ? 0 : O_NOFOLLOW)));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return result;
    result.opened = true;
    if (!headOnly && std::uint64_t(st.st_size) > maxBytes) {
        result.tooLarge = true;
        return result;
    }
    char buffer[65536];
    while (!headOnly || result.bytes.size() < maxBytes) {
        const std::size_t want = headOnly ? std::min(sizeof buffer, maxBytes - result.bytes.size()) : sizeof buffer;
        const ssize_t n = ::read(fd.get(), buffer, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return result;
        if (n == 0) break;
        if (result.bytes.size() + std::size_t(n) > maxBytes) {
            result.bytes.clear();
            result.tooLarge = true;
            return result;
        }
        result.bytes.append(buffer, std::size_t(n));
    }
    result.complete = true;
    return result;
}

}  // namespace

LimitedRead readFileUpTo(const std::string& path, std::size_t maxBytes) {
    return readUpTo(AT_FDCWD, path.c_str(), maxBytes, true, false);
}

std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit, bool whole) {
    LimitedRead read = readUpTo(AT_FDCWD, path.c_str(), limit, false, !whole);
    if (!read.complete) return std::nullopt;
    return std::move(read.bytes);
}

std::optional<std::string> readRegularFileAt(int folderFd, const char* name, std::size_t limit, bool whole) {
    if (folderFd < 0) return std::nullopt;
    LimitedRead read = readUpTo(folderFd, name, limit, false, !whole);
    if (!read.complete) return std::nullopt;
    return std::move(read.bytes);
}

bool removeAt(int folderFd, const char* name, bool isFolder) {
    return ::unlinkat(folderFd, name, isFolder ? AT_REMOVEDIR : 0) == 0;
}

bool removeEmptyFolder(const std::string& path) { return ::rmdir(path.c_str()) == 0; }

bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

bool isTerminal(int fd) { return ::isatty(fd) == 1; }

std::string workingFolder() {
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

std::optional<std::string> linkTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    if (n <= 0 || std::size_t(n) >= sizeof target) return std::nullopt;
    return std::string(target, std::size_t(n));
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> folderDeviceAndInode(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return std::pair{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

}  // namespace vv::platform
