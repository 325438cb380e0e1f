// Trees on disk for the tests that run as Windows programs (under wine on
// the build machine): a fresh folder under the temporary folder, removed
// with everything in it at the end; names and paths as UTF-8 with "/", as
// the core speaks them.
#pragma once

#include "platform/files.h"
#include "platform/wide_win32.h"

#include <windows.h>

#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <string>

namespace vv::wintest {

using platform::win32::widePath;

inline bool exists(const std::string& path) {
    return GetFileAttributesW(widePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline void writeFile(const std::string& path, const std::string& bytes = "x") {
    HANDLE h = CreateFileW(widePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) std::abort();
    DWORD done = 0;
    WriteFile(h, bytes.data(), DWORD(bytes.size()), &done, nullptr);
    CloseHandle(h);
}

inline std::string readFile(const std::string& path) {
    HANDLE h = CreateFileW(widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    std::string out;
    char buf[65536];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) out.append(buf, n);
    CloseHandle(h);
    return out;
}

inline void makeFolder(const std::string& path) { CreateDirectoryW(widePath(path).c_str(), nullptr); }

inline void removeTree(const std::string& path) {
    const std::wstring wide = widePath(path);
    const DWORD a = GetFileAttributesW(wide.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return;
    if ((a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT)) {
        WIN32_FIND_DATAW d;
        HANDLE f = FindFirstFileW((wide + L"\\*").c_str(), &d);
        if (f != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = d.cFileName;
                if (name != L"." && name != L"..") removeTree(path + "/" + platform::win32::toUtf8(name));
            } while (FindNextFileW(f, &d));
            FindClose(f);
        }
        RemoveDirectoryW(wide.c_str());
    } else {
        SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!DeleteFileW(wide.c_str())) RemoveDirectoryW(wide.c_str());
    }
}

class TempTree {
public:
    TempTree() {
        static int counter = 0;
        root_ = platform::tempFolder() + "/vv-win-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(++counter);
        makeFolder(root_);
    }
    ~TempTree() { removeTree(root_); }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;
    const std::string& root() const { return root_; }
    std::string operator/(const std::string& rel) const { return root_ + "/" + rel; }
    // Writes each file, making the folders on its way.
    void add(std::initializer_list<const char*> files) const {
        for (const char* f : files) {
            const std::string rel = f;
            for (std::size_t slash = rel.find('/'); slash != std::string::npos; slash = rel.find('/', slash + 1))
                makeFolder(root_ + "/" + rel.substr(0, slash));
            if (rel.back() == '/') makeFolder(root_ + "/" + rel);
            else writeFile(root_ + "/" + rel);
        }
    }

private:
    std::string root_;
};

// A file another program holds open without sharing anything, as an
// editor or a database does; closed at the end of the scope.
class HeldFile {
public:
    explicit HeldFile(const std::string& path)
        : h_(CreateFileW(widePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                         nullptr)) {}
    ~HeldFile() {
        if (held()) CloseHandle(h_);
    }
    bool held() const { return h_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE h_;
};

// Standard output or error of an in-process run, through a file.
class Capture {
public:
    explicit Capture(const std::string& path) : path_(path) {
        fd_ = _wopen(widePath(path).c_str(), _O_CREAT | _O_TRUNC | _O_WRONLY | _O_BINARY, 0600);
    }
    ~Capture() { close(); }
    int fd() const { return fd_; }
    std::string text() {
        close();
        return readFile(path_);
    }

private:
    void close() {
        if (fd_ >= 0) _close(fd_);
        fd_ = -1;
    }
    std::string path_;
    int fd_ = -1;
};

// A folder of the Linux side as Windows programs under wine see it.
inline std::string fromUnix(const std::string& unixPath) { return "Z:" + unixPath; }

// Where wine's Recycle Bin puts a file: the desktop Trash of the Linux
// side, in XDG_DATA_HOME (CTest points it at a folder of the build).
inline std::string trashed(const std::string& name) {
    const char* data = std::getenv("XDG_DATA_HOME");
    return data ? fromUnix(data) + "/Trash/files/" + name : std::string();
}

// Takes a name out of the Trash, its .trashinfo too: the Trash gives a file
// another name while either is there.
inline void forgetTrashed(const std::string& name) {
    if (const char* data = std::getenv("XDG_DATA_HOME")) {
        removeTree(fromUnix(data) + "/Trash/files/" + name);
        removeTree(fromUnix(data) + "/Trash/info/" + name + ".trashinfo");
    }
}

}  // namespace vv::wintest
