/*
 * Keeps a table of the folders opened for listing and names each by a number. openFolder checks
 * the folder before storing its handle, path and identity; folderOf looks a number up, and
 * closeFolder ends the entry. One mutex guards the table and the counter.
 */
#include "platform/open_folders_win32.h"

#include "platform/wide_win32.h"

#include <cerrno>
#include <mutex>
#include <unordered_map>

namespace vv::platform::win32 {

namespace {
std::mutex g_foldersMutex;
std::unordered_map<int, OpenFolder> g_folders;
// Numbers only go up, so a closed folder's number is not handed to the next one.
int g_nextFolder = 1 << 20;
}  // namespace

// The copy holds the table's own handle, which is good only until closeFolder is called for that
// number.
std::optional<OpenFolder> folderOf(int fd) {
    std::lock_guard lock(g_foldersMutex);
    const auto it = g_folders.find(fd);
    if (it == g_folders.end()) return std::nullopt;
    return it->second;
}

std::wstring childPath(const std::wstring& folder, std::wstring_view name) {
    std::wstring out = folder;
    if (out.empty() || out.back() != L'\\') out += L'\\';
    out.append(name);
    return out;
}

int openFolder(const std::wstring& path) {
    // Backup semantics are needed to open a folder at all; the reparse flag opens a link itself,
    // so its attribute shows below.
    HANDLE h = CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        errno = win32::errnoOf(GetLastError());
        return -1;
    }
    BY_HANDLE_FILE_INFORMATION bh{};
    if (!GetFileInformationByHandle(h, &bh) || !(bh.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (bh.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        CloseHandle(h);
        errno = ENOTDIR;
        return -1;
    }
    // Widened before the shift: high 2 and low 5 give 8589934597.
    OpenFolder folder{h, path, bh.dwVolumeSerialNumber, (std::uint64_t(bh.nFileIndexHigh) << 32) | bh.nFileIndexLow};
    std::lock_guard lock(g_foldersMutex);
    const int fd = g_nextFolder++;
    g_folders.emplace(fd, std::move(folder));
    return fd;
}

void closeFolder(int fd) {
    std::lock_guard lock(g_foldersMutex);
    const auto it = g_folders.find(fd);
    if (it == g_folders.end()) return;
    CloseHandle(it->second.handle);
    g_folders.erase(it);
}

}  // namespace vv::platform::win32
