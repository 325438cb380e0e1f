// The folders that listings hold open on Windows: a handle each, shared for
// reading, writing and deleting (its identity is read from the handle), its
// full wide path for FindFirstFileExW, volume and file index. The rest of
// the program names one by a number where the POSIX side has a descriptor;
// the calls that take a `dirFd` look it up here.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vv::platform::win32 {

struct OpenFolder {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::wstring path;
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
};

// Opens a folder for listing; a reparse point (junction, symbolic link,
// mount point) is refused as the POSIX side refuses a link. Its number, or
// -1 with errno set.
int openFolder(const std::wstring& path);
void closeFolder(int fd);
std::optional<OpenFolder> folderOf(int fd);
// `folder` "\" `name`.
std::wstring childPath(const std::wstring& folder, std::wstring_view name);

}  // namespace vv::platform::win32
