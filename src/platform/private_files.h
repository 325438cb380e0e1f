// The program's own files: the removal log, the undo list, the kept set of
// installed files, the user's lists and the settings store. People run the
// program as root, often with another user's environment (su without "-"),
// so nothing here trusts a path as named:
// - A folder is used only when it and every folder on the way to it (by
//   name and, through links, as the file system has it) are safe: the
//   folder itself belongs to the effective user and nobody else can write
//   it; every folder above it belongs to the effective user or to root and
//   nobody else can write it, unless it is sticky (/tmp), where nobody can
//   move another's entry; a link on the way belongs to one of those two.
//   Checked on the opened descriptors, as ssh checks its files.
// - Missing folders are made with their parents, mode 0700, each one inside
//   a folder already checked.
// - Files are opened relative to the checked folder without following a
//   link; new files are made under a fresh name with O_EXCL and renamed
//   into place; a file is read only when it too belongs to the effective
//   user and nobody else can write it.
// - When root meets a data, cache or config folder that is not safe, it uses
//   its own folders from the password database instead, and says so once.
// Every failure is told in words that name what failed.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vv::platform {

// An open folder that passed the checks above. Move-only; closes itself.
class PrivateFolder {
public:
    PrivateFolder() = default;
    ~PrivateFolder();
    PrivateFolder(PrivateFolder&& other) noexcept;
    PrivateFolder& operator=(PrivateFolder&& other) noexcept;
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // Opens `path` (absolute), making it and its missing parents when
    // `create`. On failure the folder is not open and `error` says why.
    static PrivateFolder open(const std::string& path, bool create, std::string& error);

    bool isOpen() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

    // The file `name` opened for appending, made (0600) when missing; an
    // existing one must be a regular file of the effective user that nobody
    // else can write. A descriptor, or -1 with `error` set.
    int openForAppend(std::string_view name, std::string& error) const;
    // An empty file that has replaced `name` at once (made under a fresh
    // name, then renamed over it): what was there, a link included, is gone
    // and nothing was written through it. A descriptor, or -1.
    int replaceWithEmpty(std::string_view name, std::string& error) const;
    // Replaces `name` with `bytes`, whole or not at all.
    bool writeWhole(std::string_view name, std::string_view bytes, std::string& error) const;
    // The file `name` opened for reading when it is trusted (see above); -1
    // with `error` set when it is missing (ENOENT in errno) or not trusted.
    int openTrusted(std::string_view name, std::string& error) const;
    // The whole of a trusted file of at most `maxBytes` bytes.
    std::optional<std::string> readTrusted(std::string_view name, std::size_t maxBytes, std::string& error) const;
    // Removes `name`; true when it is gone (or was never there).
    bool remove(std::string_view name, std::string& error) const;

private:
    int fd_ = -1;
    std::string path_;
};

// The same over full paths: the folder is the path's parent, opened as
// PrivateFolder::open does. `error` may be null. Only the append (the log,
// whose failure the user is told of) makes a missing folder, with parents.
int openPrivateFileForAppend(const std::string& path, std::string* error = nullptr);
int replacePrivateFileWithEmpty(const std::string& path, std::string* error = nullptr);
bool writePrivateFile(const std::string& path, std::string_view bytes, std::string* error = nullptr);
// A trusted file for reading (the caller closes it); -1 when missing or not
// trusted. Never makes a folder.
int openTrustedFile(const std::string& path, std::string* error = nullptr);
std::optional<std::string> readTrustedFile(const std::string& path, std::size_t maxBytes,
                                           std::string* error = nullptr);
bool removePrivateFile(const std::string& path, std::string* error = nullptr);

// Whether `path` is a folder the program could keep its files in as it is
// (nothing is made). For the application folder of a program run from
// where it was built.
bool isPrivateFolder(const std::string& path);

// The user's base folders: $XDG_DATA_HOME, $XDG_CACHE_HOME, $XDG_CONFIG_HOME
// when they hold an absolute path, else ~/.local/share, ~/.cache, ~/.config.
// For root, one that is not safe is replaced by the same folder under root's
// home from the password database. Made (0700, with parents) when missing.
// A choice that passed is kept for the process (the same names give the same
// folder without a new walk); what is opened in it is checked again anyway.
// On failure the folder as named is returned and `error` (when given) says
// what failed; opening a file in it fails the same way.
enum class BaseFolder { Data, Cache, Config };
std::string baseFolder(BaseFolder which, std::string* error = nullptr);

// The home the password database gives the effective user; a test sets
// another one (empty: back to the database's).
void setAccountHome(const std::string& home);

// Where the one notice of a process goes that root's own folders are used
// instead of another user's (by default: standard error). A test or a front
// end sets its own; null: back to standard error. resetFolderNotice() lets
// the next replacement speak again (for tests).
void setFolderNoticeSink(std::function<void(const std::string&)> sink);
void resetFolderNotice();

}  // namespace vv::platform
