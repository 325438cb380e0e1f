// Removing one file on Windows: into the Recycle Bin through the shell's
// file operation, or for good through a handle on the file itself.
#include "platform/shell.h"

#include "platform/wide_win32.h"

#include <windows.h>
#include <shellapi.h>

#include <cerrno>

namespace vv::platform {

using win32::widePath;

namespace {

// Opens the entry itself (never what a junction or link leads to) for
// deleting. Another program holding the file open without sharing its
// deletion makes this fail with a sharing violation: the file stays and
// the caller reports it in use.
HANDLE openForDelete(const std::wstring& path, DWORD extra = 0) {
    return CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | extra,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// The identity the listing gave (listing_win32.cpp): volume, file index,
// change time, size.
bool sameFile(HANDLE h, const FileIdentity& expected) {
    BY_HANDLE_FILE_INFORMATION bh{};
    if (!GetFileInformationByHandle(h, &bh)) return false;
    std::uint64_t index = (std::uint64_t(bh.nFileIndexHigh) << 32) | bh.nFileIndexLow;
    if (index == 0) index = 1;
    std::int64_t changed = win32::ticksOf(bh.ftLastWriteTime);
    FILE_BASIC_INFO basic{};
    if (GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic) && basic.ChangeTime.QuadPart != 0)
        changed = basic.ChangeTime.QuadPart;
    const std::uint64_t size = (std::uint64_t(bh.nFileSizeHigh) << 32) | bh.nFileSizeLow;
    return expected.device == bh.dwVolumeSerialNumber && expected.inode == index &&
           expected.changed == (changed - win32::kEpochTicks) * 100 && expected.size == size;
}

// Opens and checks the file: 0 and an open handle, or an errno value.
int openChecked(const std::wstring& path, const FileIdentity* expected, HANDLE& h, DWORD extra = 0) {
    h = openForDelete(path, extra);
    if (h == INVALID_HANDLE_VALUE) return win32::errnoOf(GetLastError());
    BY_HANDLE_FILE_INFORMATION bh{};
    if (!GetFileInformationByHandle(h, &bh)) {
        const int rc = win32::errnoOf(GetLastError());
        CloseHandle(h);
        return rc;
    }
    int rc = 0;
    if ((bh.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(bh.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        rc = EISDIR;
    else if (expected && !sameFile(h, *expected))
        rc = kChangedSinceListed;
    if (rc != 0) CloseHandle(h);
    return rc;
}

}  // namespace

int deleteFile(const std::string& path, bool toTrash, TrashedFile* where, const FileIdentity* expected) {
    return toTrash ? moveToTrash(path, where, expected) : unlinkNoFollow(path, expected);
}

// The shell's FO_DELETE with FOF_ALLOWUNDO for the one file, without any
// window of its own (no confirmation, no error message, no progress).
// Before it, the file is opened for deleting and checked, so a file another
// program holds without sharing, or one that is no longer the file listed,
// stays. The shell names no place in the Bin and has no call to put a
// file back from it: `where` stays empty and --undo is not offered.
int moveToTrash(const std::string& path, TrashedFile* where, const FileIdentity* expected) {
    const std::wstring wide = widePath(path);
    HANDLE h = INVALID_HANDLE_VALUE;
    if (const int rc = openChecked(wide, expected, h)) return rc;
    CloseHandle(h);
    std::wstring from = wide;
    if (from.rfind(L"\\\\?\\", 0) == 0) from.erase(0, 4);
    from.push_back(L'\0');  // the list of sources ends with two
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    const int rc = SHFileOperationW(&op);
    if (rc != 0 || op.fAnyOperationsAborted) return rc == 0 ? ECANCELED : EIO;
    // The shell reports success for a file it could not reach as well;
    // the file being gone is what counts.
    if (GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES) return EIO;
    if (where) where->original = path;
    return 0;
}

int restoreFromTrash(const TrashedFile&) { return ENOTSUP; }

// Deleted through a handle on the file itself, so what goes is the file
// that was checked. A read-only file goes as well, as the shell's delete
// without confirmation takes it: its read-only attribute is cleared on the
// same handle first, and set again when the delete fails.
int unlinkNoFollow(const std::string& path, const FileIdentity* expected) {
    HANDLE h = INVALID_HANDLE_VALUE;
    if (const int rc = openChecked(widePath(path), expected, h, FILE_WRITE_ATTRIBUTES)) return rc;
    FILE_BASIC_INFO basic{};
    const bool readOnly = GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic) &&
                          (basic.FileAttributes & FILE_ATTRIBUTE_READONLY);
    if (readOnly) {
        FILE_BASIC_INFO cleared = basic;
        cleared.FileAttributes &= ~DWORD(FILE_ATTRIBUTE_READONLY);
        if (cleared.FileAttributes == 0) cleared.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        SetFileInformationByHandle(h, FileBasicInfo, &cleared, sizeof cleared);
    }
    FILE_DISPOSITION_INFO disposition{TRUE};
    int rc = 0;
    if (!SetFileInformationByHandle(h, FileDispositionInfo, &disposition, sizeof disposition)) {
        rc = win32::errnoOf(GetLastError());
        if (readOnly) SetFileInformationByHandle(h, FileBasicInfo, &basic, sizeof basic);
    }
    CloseHandle(h);
    return rc;
}

void forgetOpenFolders() {}

bool openDocument(const std::string& pathOrUrl) {
    const std::wstring target = pathOrUrl.find("://") != std::string::npos ? win32::toWide(pathOrUrl)
                                                                            : widePath(pathOrUrl);
    return INT_PTR(ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

bool startProgram(const std::string& program, const std::string& parameter) {
    const std::wstring exe = widePath(program);
    const std::wstring param = win32::toWide(parameter);
    return INT_PTR(ShellExecuteW(nullptr, nullptr, exe.c_str(), param.empty() ? nullptr : param.c_str(), nullptr,
                                 SW_SHOWNORMAL)) > 32;
}

}  // namespace vv::platform
