// Reading a file up to a limit, removing an entry of an open folder, writing
// to a descriptor, the working folder, on Windows.
#include "platform/files.h"

#include "platform/open_folders_win32.h"
#include "platform/wide_win32.h"

#include <windows.h>
#include <io.h>

#include <algorithm>

namespace vv::platform {

using win32::childPath;
using win32::folderOf;
using win32::narrowPath;
using win32::OpenFolder;
using win32::toWide;
using win32::widePath;

LimitedRead readFileUpTo(const std::string& path, std::size_t maxBytes) {
    LimitedRead result;
    HANDLE h = CreateFileW(widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return result;
    LARGE_INTEGER size{};
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &size)) {
        CloseHandle(h);
        return result;
    }
    result.opened = true;
    if (std::uint64_t(size.QuadPart) > maxBytes) {
        result.tooLarge = true;
        CloseHandle(h);
        return result;
    }
    char buffer[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(h, buffer, sizeof buffer, &n, nullptr)) {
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
