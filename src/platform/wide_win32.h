// Text and paths at the edge of the Windows calls: UTF-8 with "/" outside,
// UTF-16 with "\" inside. Windows takes "/" as well, but the long-path form
// ("\\?\") does not, and the shell's file operations want "\".
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace vv::platform::win32 {

inline std::wstring toWide(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(std::size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

inline std::string toUtf8(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(std::size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

// A path for the wide calls: separators turned to "\", and a drive path
// past the old length limit in the "\\?\" form that lifts it.
inline std::wstring widePath(std::string_view utf8) {
    std::wstring out = toWide(utf8);
    for (wchar_t& c : out)
        if (c == L'/') c = L'\\';
    if (out.size() >= 240 && out.size() > 2 && out[1] == L':') out.insert(0, L"\\\\?\\");
    return out;
}

// A path from the wide calls as the rest of the program writes it: UTF-8,
// "/" between names, without a "\\?\" in front.
inline std::string narrowPath(std::wstring_view wide) {
    if (wide.substr(0, 4) == L"\\\\?\\") wide.remove_prefix(4);
    std::string out = toUtf8(wide);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

// 100 ns ticks since 1601 to seconds and nanoseconds since 1970.
inline constexpr std::int64_t kEpochTicks = 116444736000000000LL;
inline std::int64_t ticksOf(const FILETIME& t) {
    return std::int64_t((std::uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}
inline std::int64_t ticksOf(const LARGE_INTEGER& t) { return t.QuadPart; }

// Windows error codes as the errno values the rest of the program speaks.
inline int errnoOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EBUSY;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return EEXIST;
    case ERROR_NOT_SUPPORTED:
    case ERROR_CALL_NOT_IMPLEMENTED:
        return ENOTSUP;
    default:
        return EIO;
    }
}

}  // namespace vv::platform::win32
