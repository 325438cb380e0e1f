// The program's own files on Windows. The POSIX side checks owners and
// permission bits on every folder on the way, because root may be run with
// another user's environment; Windows has no such owner-and-mode rule to
// check against. Here the folders are the user's profile folders
// (%APPDATA%, %LOCALAPPDATA%), which the system's own access lists keep to
// the user, and the checks are not made. What stays: files are never opened
// through a reparse point, new files are written under a fresh name and
// moved into place whole, and every failure names what failed.
#include "platform/private_files.h"

#include "platform/wide_win32.h"

#include <windows.h>
#include <shlobj.h>
#include <knownfolders.h>
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace vv::platform {

using win32::narrowPath;
using win32::widePath;

namespace {

std::function<void(const std::string&)> g_noticeSink;

// Reads the thread's last error, so call it before any other system call can replace that value.
std::string lastErrorText(const std::string& what) {
    return what + ": " + std::strerror(win32::errnoOf(GetLastError()));
}

// Adds a slash only where the folder does not end in one: "C:/data" and "log" give "C:/data/log".
std::string childOf(const std::string& folder, std::string_view name) {
    std::string out = folder;
    if (out.empty() || out.back() != '/') out += '/';
    out.append(name);
    return out;
}

// Makes `path` and its missing parents.
bool makeFolders(const std::wstring& path) {
    // An existing name counts as made even if it is a file; PrivateFolder::open() looks at the
    // attributes afterwards and refuses one that is no folder.
    if (CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) return true;
    if (GetLastError() != ERROR_PATH_NOT_FOUND) return false;
    const std::size_t slash = path.find_last_of(L'\\');
    // Ends the recursion at the drive root: in "C:\a" the last backslash is at index 2, so there
    // is no parent left to make.
    if (slash == std::wstring::npos || slash < 3) return false;
    if (!makeFolders(path.substr(0, slash))) return false;
    // Tried again now that the parent exists; another process may have made the folder meanwhile,
    // which is as good.
    return CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// A missing path answers false, so openFile() goes on and lets CreateFileW create the file or
// report the error.
bool isReparsePoint(const std::wstring& path) {
    const DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
}

// A CRT descriptor over a handle opened without following a reparse point.
int openFile(const std::wstring& path, DWORD access, DWORD disposition, int crtFlags, std::string& error,
             const std::string& name) {
    if (isReparsePoint(path)) {
        error = name + " is a link or junction, not used";
        errno = ELOOP;
        return -1;
    }
    // The flag makes the system open a link itself rather than its target. The share mode lets
    // others read, write, rename or delete the file while the descriptor is open.
    HANDLE h = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        errno = win32::errnoOf(GetLastError());
        error = name + " could not be opened: " + std::strerror(errno);
        return -1;
    }
    // On success the descriptor owns the handle and _close() closes both; on failure the handle is
    // still ours and must be closed here.
    const int fd = _open_osfhandle(intptr_t(h), crtFlags | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        CloseHandle(h);
        error = name + " could not be opened";
    }
    return fd;
}

// WriteFile takes a 32-bit count and may write less than asked, so the loop sends at most 1 GiB at
// a time and drops what was written: 2.5 GiB goes out as 1, 1 and 0.5. A write of zero bytes
// counts as failure, or the loop might never end. Empty input succeeds without a call, which
// replaceWithEmpty() relies on.
bool writeAll(HANDLE h, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD done = 0;
        const DWORD chunk = DWORD(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!WriteFile(h, bytes.data(), chunk, &done, nullptr) || done == 0) return false;
        bytes.remove_prefix(done);
    }
    return true;
}

// A bare name such as "log.txt" belongs to the current folder, hence "."; nameOf() cuts at the
// same slash and gives the other half.
std::string parentOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Nothing to close: fd_ holds only a marker here, 0 or -1, and no real descriptor.
PrivateFolder::~PrivateFolder() = default;

PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept { *this = std::move(other); }

PrivateFolder& PrivateFolder::operator=(PrivateFolder&& other) noexcept {
    // The source is left marked as not open.
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    return *this;
}

PrivateFolder PrivateFolder::open(const std::string& path, bool create, std::string& error) {
    PrivateFolder folder;
    const std::wstring wide = widePath(path);
    if (create && !makeFolders(wide)) {
        error = lastErrorText(path + " could not be made");
        return folder;
    }
    // Checked after makeFolders() too, since that also accepts a name that already existed. Each
    // early return hands back the folder still unopened, with the reason in error.
    const DWORD a = GetFileAttributesW(wide.c_str());
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY)) {
        error = path + " is no folder";
        return folder;
    }
    if (a & FILE_ATTRIBUTE_REPARSE_POINT) {
        error = path + " is a link or junction, not used";
        return folder;
    }
    folder.fd_ = 0;  // open: Windows names the folder by its path
    folder.path_ = path;
    return folder;
}

int PrivateFolder::openForAppend(std::string_view name, std::string& error) const {
    const std::string path = childOf(path_, name);
    // Append access without general write access makes the system put each write at the end of the
    // file, wherever the file position is. OPEN_ALWAYS creates a missing file.
    const int fd = openFile(widePath(path), FILE_APPEND_DATA | SYNCHRONIZE, OPEN_ALWAYS, _O_APPEND | _O_WRONLY,
                            error, path);
    return fd;
}

int PrivateFolder::replaceWithEmpty(std::string_view name, std::string& error) const {
    // The old content is replaced by a new empty file rather than cut off in place; that file is
    // then opened by name for writing.
    if (!writeWhole(name, {}, error)) return -1;
    const std::string path = childOf(path_, name);
    return openFile(widePath(path), GENERIC_WRITE, OPEN_EXISTING, _O_WRONLY, error, path);
}

bool PrivateFolder::writeWhole(std::string_view name, std::string_view bytes, std::string& error) const {
    const std::string path = childOf(path_, name);
    const std::wstring target = widePath(path);
    // "a.ini" in process 1234 is first written as "a.ini.new1234". It lies in the same folder, so
    // the move is a rename and not a copy. CREATE_NEW fails if that name is already taken.
    const std::wstring fresh = target + L".new" + std::to_wstring(GetCurrentProcessId());
    HANDLE h = CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = lastErrorText(path + " could not be written");
        return false;
    }
    // Flushed before the move, so that the final name does not come to stand for content that has
    // not reached the disk.
    const bool written = writeAll(h, bytes) && FlushFileBuffers(h);
    // The handle was opened without sharing, so the move would fail while it is open.
    CloseHandle(h);
    if (!written || !MoveFileExW(fresh.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = lastErrorText(path + " could not be written");
        // A leftover would make the next write of this name by this process fail at CREATE_NEW.
        // The error text is taken first because this call can change the last error.
        DeleteFileW(fresh.c_str());
        return false;
    }
    return true;
}

int PrivateFolder::openTrusted(std::string_view name, std::string& error) const {
    const std::string path = childOf(path_, name);
    return openFile(widePath(path), GENERIC_READ, OPEN_EXISTING, _O_RDONLY, error, path);
}

// The size is checked after each block, so memory use can pass maxBytes by up to one 64 KiB buffer
// before the file is refused. A file of exactly maxBytes is accepted, and an empty one gives an
// empty string, not nullopt.
std::optional<std::string> PrivateFolder::readTrusted(std::string_view name, std::size_t maxBytes,
                                                      std::string& error) const {
    const int fd = openTrusted(name, error);
    if (fd < 0) return std::nullopt;
    std::string out;
    char buf[65536];
    for (;;) {
        const int n = _read(fd, buf, sizeof buf);
        if (n < 0) {
            error = childOf(path_, name) + " could not be read";
            _close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buf, std::size_t(n));
        if (out.size() > maxBytes) {
            error = childOf(path_, name) + " is too large";
            _close(fd);
            return std::nullopt;
        }
    }
    _close(fd);
    return out;
}

bool PrivateFolder::remove(std::string_view name, std::string& error) const {
    const std::string path = childOf(path_, name);
    // A file that is already gone counts as removed.
    if (DeleteFileW(widePath(path).c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) return true;
    error = lastErrorText(path + " could not be removed");
    return false;
}

int openPrivateFileForAppend(const std::string& path, std::string* error) {
    std::string e;
    // Makes the parent folders if they are missing, which the other functions taking a whole path
    // do not.
    const PrivateFolder folder = PrivateFolder::open(parentOf(path), true, e);
    const int fd = folder.isOpen() ? folder.openForAppend(nameOf(path), e) : -1;
    // Written on success too, so an older message in the caller's string is cleared.
    if (error) *error = e;
    return fd;
}

int replacePrivateFileWithEmpty(const std::string& path, std::string* error) {
    std::string e;
    const PrivateFolder folder = PrivateFolder::open(parentOf(path), false, e);
    const int fd = folder.isOpen() ? folder.replaceWithEmpty(nameOf(path), e) : -1;
    if (error) *error = e;
    return fd;
}

bool writePrivateFile(const std::string& path, std::string_view bytes, std::string* error) {
    std::string e;
    const PrivateFolder folder = PrivateFolder::open(parentOf(path), false, e);
    const bool ok = folder.isOpen() && folder.writeWhole(nameOf(path), bytes, e);
    if (error) *error = e;
    return ok;
}

int openTrustedFile(const std::string& path, std::string* error) {
    std::string e;
    const PrivateFolder folder = PrivateFolder::open(parentOf(path), false, e);
    const int fd = folder.isOpen() ? folder.openTrusted(nameOf(path), e) : -1;
    if (error) *error = e;
    return fd;
}

std::optional<std::string> readTrustedFile(const std::string& path, std::size_t maxBytes, std::string* error) {
    std::string e;
    const PrivateFolder folder = PrivateFolder::open(parentOf(path), false, e);
    std::optional<std::string> out;
    if (folder.isOpen()) out = folder.readTrusted(nameOf(path), maxBytes, e);
    if (error) *error = e;
    return out;
}

bool removePrivateFile(const std::string& path, std::string* error) {
    std::string e;
    const PrivateFolder folder = PrivateFolder::open(parentOf(path), false, e);
    // A parent folder that cannot be opened counts as success, yet *error then holds its message;
    // callers must go by the return value.
    const bool ok = !folder.isOpen() || folder.remove(nameOf(path), e);
    if (error) *error = e;
    return ok;
}

// Tells only that the path is an existing folder and no reparse point; access lists are not looked
// at.
bool isPrivateFolder(const std::string& path) {
    std::string error;
    return PrivateFolder::open(path, false, error).isOpen();
}

// %APPDATA% for data and settings, %LOCALAPPDATA% for what can be made again.
std::string baseFolder(BaseFolder which, std::string* error) {
    const KNOWNFOLDERID& id = which == BaseFolder::Cache ? FOLDERID_LocalAppData : FOLDERID_RoamingAppData;
    PWSTR path = nullptr;
    std::string out;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path))) out = narrowPath(path);
    // The buffer is the caller's to free whether or not the call succeeded; a null pointer is
    // allowed.
    CoTaskMemFree(path);
    if (out.empty() && error) *error = "the application data folder could not be found";
    return out;
}

// Nothing to keep: baseFolder() asks the system for the profile folders.
void setAccountHome(const std::string&) {}

void setFolderNoticeSink(std::function<void(const std::string&)> sink) { g_noticeSink = std::move(sink); }

void resetFolderNotice() {}

}  // namespace vv::platform
