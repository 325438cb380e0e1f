// Reading a file up to a limit, removing an entry of an open folder, writing
// to a descriptor, reading a link: the plain system calls the rest of the
// program would otherwise make itself.
#include "platform/fd_posix.h"
#include "platform/files.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vv::platform {

LimitedRead readFileUpTo(const std::string& path, std::size_t maxBytes) {
    LimitedRead result;
    // O_NONBLOCK: a FIFO put under the name would otherwise hang the open.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return result;
    result.opened = true;
    if (std::uint64_t(st.st_size) > maxBytes) {
        result.tooLarge = true;
        return result;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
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
