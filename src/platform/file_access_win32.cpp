// Reading a file up to a limit, removing an entry of an open folder, writing
// to a descriptor, the working folder, on Windows.
#include "platform/files.h"

#include "platform/open_folders_win32.h"
#include "platform/wide_win32.h"

#include <windows.h>
#include <io.h>

#include <algorithm>
#include <optional>

namespace vv::platform {

using win32::childPath;
using win32::folderOf;
using win32::narrowPath;
using win32::OpenFolder;
using win32::toWide;
using win32::widePath;

namespace {

// The one bounded read of this platform. A final reparse point is opened as
// itself (FILE_FLAG_OPEN_REPARSE_POINT) when the caller must not follow one,
// and then is no regular file; a pipe or device is never read.
LimitedRead readUpTo(const std::string& path, std::size_t maxBytes, bool followLink, bool headOnly) {
    LimitedRead result;
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    HANDLE h = CreateFileW(widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) return result;
    LARGE_INTEGER size{};
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &size) || !GetFileInformationByHandle(h, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        CloseHandle(h);
        return result;
    }
    result.opened = true;
    if (!headOnly && std::uint64_t(size.QuadPart) > maxBytes) {
        result.tooLarge = true;
        CloseHandle(h);
        return result;
    }
    char buffer[65536];
    while (!headOnly || result.bytes.size() < maxBytes) {
        const DWORD want = DWORD(headOnly ? std::min(sizeof buffer, maxBytes - result.bytes.size()) : sizeof buffer);
        DWORD n = 0;
        if (!ReadFile(h, buffer, want, &n, nullptr)) {
            CloseHandle(h);
            return result;
        }
        if (n == 0) break;
        if (result.bytes.size() + n > maxBytes) {
            result.bytes.clear();
            result.tooLarge = true;
            CloseHandle(h);
            return result;
        }
        result.bytes.append(buffer, n);
    }
    CloseHandle(h);
    result.complete = true;
    return result;
}

}  // namespace

LimitedRead readFileUpTo(const std::string& path, std::size_t maxBytes) {
    return readUpTo(path, maxBytes, true, false);
}

std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit, bool whole) {
    LimitedRead read = readUpTo(path, limit, false, !whole);
    if (!read.complete) return std::nullopt;
    return std::move(read.bytes);
}

std::optional<std::string> readRegularFileAt(int folderFd, const char* name, std::size_t limit, bool whole) {
    const std::optional<OpenFolder> folder = folderOf(folderFd);
    if (!folder) return std::nullopt;
    return readRegularFile(narrowPath(childPath(folder->path, toWide(name))), limit, whole);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const int n = _write(fd, bytes.data(), unsigned(std::min<std::size_t>(bytes.size(), 1u << 30)));
        if (n <= 0) return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

bool isTerminal(int fd) { return _isatty(fd) != 0; }

}  // namespace vv::platform
