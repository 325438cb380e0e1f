/*
 * Opens, writes and reads the program's own files only in folders whose whole path has been
 * checked. walkTo does that check on descriptors, one component at a time; PrivateFolder keeps the
 * descriptor it ends with, and its methods reach files relative to it by a plain name. The
 * functions over full paths split off the name, open such a folder and pass the call on.
 * baseFolder uses the same walk to choose where data, cache and settings go, and remembers choices
 * that passed. The remembered choices, the test home and the notice state are shared under one
 * mutex.
 */
#include "platform/private_files.h"

#include "platform/fd_posix.h"
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <grp.h>
#include <map>
#include <mutex>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vv::platform {

namespace {

// Counted over the whole walk, not per component: a loop of links ends at the 41st with ELOOP.
constexpr int kMaxLinks = 40;

// An errno of 0 would read as success in a message about a failure, so it is told as an
// input/output error.
std::string errorText(int err) { return std::strerror(err ? err : EIO); }

std::string childPath(const std::string& folder, std::string_view name) {
    std::string out = folder;
    if (out.empty() || out.back() != '/') out += '/';
    out.append(name);
    return out;
}

// "/a/b" gives "/a"; "/a" and "/" both give "/", so going up from the root stays there.
std::string parentPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return path.substr(0, slash);
}

// Group write is harmless when the group is the user's own private group
// (a group of the user's name with nobody else in it), which systems that
// set umask 002 give every user.
bool groupIsOnlyTheUser(gid_t gid) {
    if (gid != ::getegid()) return false;
    // One buffer in two halves of 8192 bytes: the user's name must stay readable while the group's
    // entry is filled in.
    std::vector<char> buffer(16384);
    passwd pw {};
    passwd* user = nullptr;
    group gr {};
    group* grp = nullptr;
    // A failed lookup answers no, so a group we cannot learn about counts as other people.
    if (::getpwuid_r(::geteuid(), &pw, buffer.data(), buffer.size() / 2, &user) != 0 || !user) return false;
    if (::getgrgid_r(gid, &gr, buffer.data() + buffer.size() / 2, buffer.size() / 2, &grp) != 0 || !grp)
        return false;
    if (std::strcmp(grp->gr_name, user->pw_name) != 0) return false;
    for (char** member = grp->gr_mem; member && *member; ++member)
        if (std::strcmp(*member, user->pw_name) != 0) return false;
    return true;
}

// Mode 0777 is always true; 0775 is true unless the group is the user's own. The databases are
// asked only when the group bit is set.
bool othersCanWrite(const struct stat& st) {
    if (st.st_mode & S_IWOTH) return true;
    return (st.st_mode & S_IWGRP) && !groupIsOnlyTheUser(st.st_gid);
}

// A folder on the way to the one the program uses: someone who owns it, or
// can write it, can put anything in place of what comes next.
std::string problemAbove(const struct stat& st, const std::string& shown) {
    if (st.st_uid != ::geteuid() && st.st_uid != 0) return "the folder " + shown + " belongs to another user";
    // The sticky bit excuses a folder on the way: mode 1777 passes here where 0777 does not.
    if (othersCanWrite(st) && !(st.st_mode & S_ISVTX)) return "the folder " + shown + " can be written by other users";
    return {};
}

// Stricter than problemAbove: root's ownership is not enough for another user, and the sticky bit
// excuses nothing. So /tmp can be passed through but cannot be the folder itself.
std::string problemOwn(const struct stat& st, const std::string& shown, const char* what) {
    if (st.st_uid != ::geteuid()) return std::string(what) + " " + shown + " belongs to another user";
    if (othersCanWrite(st)) return std::string(what) + " " + shown + " can be written by other users";
    return {};
}

// The result of a walk. Whether it succeeded is told by `fd` alone: fail() empties it, and the
// other fields matter only then.
struct Walked {
    Fd fd;
    std::string error;
    int err = 0;             // errno of a failed open or make (ENOENT: missing)
    bool untrusted = false;  // the failure is a folder or link someone else controls
};

Walked fail(Walked w, std::string error, int err, bool untrusted = false) {
    w.fd.reset();
    w.error = std::move(error);
    w.err = err;
    w.untrusted = untrusted;
    return w;
}

// Puts the parts of `path` in front of what is still to do, dropping empty ones. With "c" left to
// do, a link to "x/y" makes the list x, y, c.
void pushComponents(std::deque<std::string>& todo, std::string_view path) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t end = path.find('/', pos);
        if (end == std::string_view::npos) end = path.size();
        if (end > pos) parts.emplace_back(path.substr(pos, end - pos));
        pos = end + 1;
    }
    todo.insert(todo.begin(), parts.begin(), parts.end());
}

// Opens `path` one component at a time, checking every folder reached (and
// every link met, which is followed by hand) before going into it, and the
// last folder as the program's own. Folders are made only inside folders
// that passed, so nothing is made in a place someone else controls.
Walked walkTo(const std::string& path, bool create) {
    Walked w;
    if (path.empty() || path[0] != '/') return fail(std::move(w), "\"" + path + "\" is not an absolute path", EINVAL);
    // O_PATH needs no right to read the folder, so one that may only be passed through still
    // works. With O_NOFOLLOW it opens a link itself instead of its target.
    constexpr int kOpen = O_PATH | O_NOFOLLOW | O_CLOEXEC;
    // Puts the walk back at "/" and checks it. Used at the start and again for each link with an
    // absolute target.
    auto openRoot = [&w](std::string& shown) {
        w.fd = Fd(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        shown = "/";
        struct stat st {};
        if (!w.fd.valid() || ::fstat(w.fd.get(), &st) != 0) return std::string("/ could not be opened: ") + errorText(errno);
        return problemAbove(st, shown);
    };
    std::string shown;
    if (std::string problem = openRoot(shown); !problem.empty()) return fail(std::move(w), problem, EACCES, true);
    std::deque<std::string> todo;
    pushComponents(todo, path);
    int links = 0;
    while (!todo.empty()) {
        const std::string name = std::move(todo.front());
        todo.pop_front();
        if (name == ".") continue;
        // `shown` never holds a link's name, since links are replaced by their targets, so cutting
        // off its last part for ".." names the real parent.
        const std::string next = name == ".." ? parentPath(shown) : childPath(shown, name);
        Fd fd(::openat(w.fd.get(), name.c_str(), kOpen));
        // Only a missing component is made, and never for "..". The fresh folder is then opened
        // and checked like any other.
        if (!fd.valid() && errno == ENOENT && create && name != "..") {
            // EEXIST is fine: another process made it between the open and this call, and the
            // checks below judge what it made.
            if (::mkdirat(w.fd.get(), name.c_str(), 0700) != 0 && errno != EEXIST) {
                const int err = errno;
                return fail(std::move(w), next + " could not be created: " + errorText(err), err);
            }
            fd = Fd(::openat(w.fd.get(), name.c_str(), kOpen));
        }
        if (!fd.valid()) {
            // Kept before the message is built, which may change errno.
            const int err = errno;
            return fail(std::move(w), next + " could not be opened: " + errorText(err), err);
        }
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0) {
            const int err = errno;
            return fail(std::move(w), next + " could not be read: " + errorText(err), err);
        }
        if (S_ISLNK(st.st_mode)) {
            if (st.st_uid != ::geteuid() && st.st_uid != 0)
                return fail(std::move(w), "the link " + next + " belongs to another user", EACCES, true);
            if (++links > kMaxLinks) return fail(std::move(w), next + ": " + errorText(ELOOP), ELOOP);
            std::vector<char> target(4096);
            // The empty name reads the very link that `fd` holds and whose owner was just checked,
            // not whatever bears the name by now.
            const ssize_t n = ::readlinkat(fd.get(), "", target.data(), target.size());
            // A full buffer may mean a target that was cut off, and following half a path would
            // lead elsewhere.
            if (n <= 0 || std::size_t(n) >= target.size()) {
                const int err = n < 0 ? errno : ENAMETOOLONG;
                return fail(std::move(w), "the link " + next + " could not be read: " + errorText(err), err);
            }
            const std::string_view to(target.data(), std::size_t(n));
            pushComponents(todo, to);
            // For a relative target `w.fd` and `shown` stay as they are: the folder that holds the
            // link is where the target starts.
            if (to.front() == '/') {
                if (std::string problem = openRoot(shown); !problem.empty())
                    return fail(std::move(w), problem, EACCES, true);
            }
            continue;
        }
        if (!S_ISDIR(st.st_mode)) return fail(std::move(w), next + " is not a folder", ENOTDIR);
        // Checked before `w.fd` moves on, so nothing is opened or made inside a folder that fails.
        if (std::string problem = problemAbove(st, next); !problem.empty())
            return fail(std::move(w), problem, EACCES, true);
        w.fd = std::move(fd);
        shown = next;
    }
    // The last folder has passed the rule for folders on the way; now it must also pass the one
    // for the program's own. For the path "/" this is the check that decides.
    struct stat st {};
    if (::fstat(w.fd.get(), &st) != 0) return fail(std::move(w), shown + " could not be read: " + errorText(errno), EIO);
    if (std::string problem = problemOwn(st, shown, "the folder"); !problem.empty())
        return fail(std::move(w), problem, EACCES, true);
    return w;
}

// Keeps each call inside the checked folder: a name with a slash or ".." would lead out of it,
// past the walk's checks.
bool plainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// A regular file of the effective user that nobody else can write.
std::string problemWithFile(int fd, const std::string& shown) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return shown + " could not be read: " + errorText(errno);
    if (!S_ISREG(st.st_mode)) return shown + " is not a regular file";
    return problemOwn(st, shown, "the file");
}

std::string openFailure(const std::string& shown, int err) {
    // The name is a single component opened with O_NOFOLLOW, so ELOOP means that the entry itself
    // is a link.
    if (err == ELOOP) return shown + " is a symbolic link, which is never followed";
    return shown + " could not be opened: " + errorText(err);
}

// A new file under a name nobody can have guessed: made with O_EXCL, so it
// is never a file or link that was there before.
int createFresh(int dirFd, std::string_view name, std::string& tempName) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[8];
        if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random)) return -1;
        // Two digits for each of 8 bytes and the closing zero make 17. Each snprintf writes its
        // zero where the next pair begins.
        char suffix[2 * sizeof random + 1];
        for (std::size_t i = 0; i < sizeof random; ++i) std::snprintf(suffix + 2 * i, 3, "%02x", random[i]);
        // For "log" this is a dot, "log", a dot, 16 hex digits and ".new". The caller must rename
        // or remove it.
        tempName = "." + std::string(name) + "." + suffix + ".new";
        const int fd = ::openat(dirFd, tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a name already taken is worth another try; any other error goes back at once with
        // errno as openat set it.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Guards the four variables below. accountHome and tellOnce take it themselves, so they must not
// be called while it is held.
std::mutex g_lock;
std::string g_accountHome;
bool g_noticeGiven = false;
std::function<void(const std::string&)> g_noticeSink;
std::map<std::string, std::string> g_chosen;  // base folders that passed, by what named them

// A home set by setAccountHome wins over the database. Empty when neither gives an absolute path;
// callers then fall back to "/".
std::string accountHome() {
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (!g_accountHome.empty()) return g_accountHome;
    }
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

void tellOnce(const std::string& text) {
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        if (g_noticeGiven) return;
        // Set under the lock before anything is said, so two threads cannot both give the notice.
        g_noticeGiven = true;
        sink = g_noticeSink;
    }
    // Called after the lock is released, so a sink may itself call the functions that take it.
    if (sink) sink(text);
    else std::fprintf(stderr, "voze-vornix: %s\n", text.c_str());
}

}  // namespace

// ---- PrivateFolder ----------------------------------------------------------

PrivateFolder::~PrivateFolder() {
    if (fd_ >= 0) ::close(fd_);
}

PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) {
    // Leaves the other one not open, so its destructor does not close the descriptor that now
    // belongs here.
    other.fd_ = -1;
}

PrivateFolder& PrivateFolder::operator=(PrivateFolder&& other) noexcept {
    // Without this check, assigning a folder to itself would close its descriptor and leave it not
    // open.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

PrivateFolder PrivateFolder::open(const std::string& path, bool create, std::string& error) {
    PrivateFolder folder;
    Walked w = walkTo(path, create);
    if (!w.fd.valid()) {
        error = w.error;
        // Passed on for callers that must tell a missing folder (ENOENT) from one that was
        // refused.
        errno = w.err;
        return folder;
    }
    folder.fd_ = w.fd.release();
    // The path as it was given, with links unresolved; it serves for messages, while files are
    // reached through the descriptor.
    folder.path_ = path;
    return folder;
}

int PrivateFolder::openForAppend(std::string_view name, std::string& error) const {
    const std::string shown = childPath(path_, name);
    if (!plainName(name)) {
        error = "\"" + std::string(name) + "\" is not a file name";
        return -1;
    }
    // Without O_TRUNC, a file that is there but fails the check below has lost nothing. O_NONBLOCK
    // keeps a FIFO without a reader from hanging the open. The name is copied because a
    // string_view need not end in a zero.
    Fd fd(::openat(fd_, std::string(name).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                   0600));
    if (!fd.valid()) {
        error = openFailure(shown, errno);
        return -1;
    }
    if (std::string problem = problemWithFile(fd.get(), shown); !problem.empty()) {
        error = problem;
        return -1;
    }
    return fd.release();
}

namespace {

// Replaces `name` by a file made under a fresh name, filled with `bytes` and
// renamed over it: whole or not at all, and never written through what was
// there (a link included). The new file stays open for the caller; on
// failure `error` names the step that failed and what is left is as before.
Fd replaceByRename(int dirFd, std::string_view name, std::string_view bytes, const std::string& shown,
                   std::string& error) {
    std::string temp;
    Fd fd(createFresh(dirFd, name, temp));
    if (!fd.valid()) {
        error = shown + " could not be created: " + errorText(errno);
        return Fd();
    }
    if (!writeAll(fd.get(), bytes)) {
        // The message is built before the unlink, which may change errno. Removing the temporary
        // file keeps failed writes from piling up.
        error = shown + " could not be written: " + errorText(errno);
        ::unlinkat(dirFd, temp.c_str(), 0);
        return Fd();
    }
    // Both names lie in the same folder, so the rename is one step: a reader opening `name` finds
    // the old file or the whole new one. The descriptor stays with the file under its new name.
    if (::renameat(dirFd, temp.c_str(), dirFd, std::string(name).c_str()) != 0) {
        error = shown + " could not be replaced: " + errorText(errno);
        ::unlinkat(dirFd, temp.c_str(), 0);
        return Fd();
    }
    return fd;
}

}  // namespace

int PrivateFolder::replaceWithEmpty(std::string_view name, std::string& error) const {
    if (!plainName(name)) {
        error = "\"" + std::string(name) + "\" is not a file name";
        return -1;
    }
    // The descriptor was opened for writing only and goes to the caller, who must close it.
    Fd fd = replaceByRename(fd_, name, {}, childPath(path_, name), error);
    return fd.valid() ? fd.release() : -1;
}

bool PrivateFolder::writeWhole(std::string_view name, std::string_view bytes, std::string& error) const {
    if (!plainName(name)) {
        error = "\"" + std::string(name) + "\" is not a file name";
        return false;
    }
    return replaceByRename(fd_, name, bytes, childPath(path_, name), error).valid();
}

// Every failure here leaves a chosen errno: EINVAL for a bad name, the open's own error, EACCES
// for a file that fails the check.
int PrivateFolder::openTrusted(std::string_view name, std::string& error) const {
    const std::string shown = childPath(path_, name);
    if (!plainName(name)) {
        error = "\"" + std::string(name) + "\" is not a file name";
        errno = EINVAL;
        return -1;
    }
    // O_NONBLOCK: a FIFO put there would otherwise hang the open.
    Fd fd(::openat(fd_, std::string(name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!fd.valid()) {
        const int err = errno;
        error = openFailure(shown, err);
        errno = err;
        return -1;
    }
    if (std::string problem = problemWithFile(fd.get(), shown); !problem.empty()) {
        error = problem;
        errno = EACCES;
        return -1;
    }
    // Waiting was unwanted only during the open, so the flag is taken off again before the caller
    // gets the descriptor.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
    return fd.release();
}

std::optional<std::string> PrivateFolder::readTrusted(std::string_view name, std::size_t maxBytes,
                                                      std::string& error) const {
    Fd fd(openTrusted(name, error));
    if (!fd.valid()) return std::nullopt;
    struct stat st {};
    // Checked before memory is set aside for the contents; a file of exactly `maxBytes` still
    // passes.
    if (::fstat(fd.get(), &st) != 0 || std::uint64_t(st.st_size) > maxBytes) {
        error = childPath(path_, name) + " is larger than such a file can be";
        return std::nullopt;
    }
    std::string bytes(std::size_t(st.st_size), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = childPath(path_, name) + " could not be read: " + errorText(errno);
            return std::nullopt;
        }
        // The file became shorter since its size was taken: with 100 bytes expected and 60 read,
        // the result is cut to 60. Bytes added meanwhile are not read.
        if (n == 0) break;
        got += std::size_t(n);
    }
    bytes.resize(got);
    return bytes;
}

bool PrivateFolder::remove(std::string_view name, std::string& error) const {
    if (!plainName(name)) {
        error = "\"" + std::string(name) + "\" is not a file name";
        return false;
    }
    // Removes the entry itself, so for a link the target stays. The file's owner is not checked,
    // and a folder is not removed.
    if (::unlinkat(fd_, std::string(name).c_str(), 0) == 0 || errno == ENOENT) return true;
    error = childPath(path_, name) + " could not be removed: " + errorText(errno);
    return false;
}

// ---- over full paths ----------------------------------------------------------

namespace {

// The folder of `path` and the name in it; false with `error` set when the
// folder does not pass.
bool splitAndOpen(const std::string& path, bool create, PrivateFolder& folder, std::string& name,
                  std::string& error) {
    // "/a/b/log" gives the folder "/a/b" and the name "log"; "/log" gives "/" and "log".
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 == path.size()) {
        error = "\"" + path + "\" is not the path of a file";
        // Set so that removePrivateFile does not take an old ENOENT for a missing folder and
        // report success.
        errno = EINVAL;
        return false;
    }
    name = path.substr(slash + 1);
    folder = PrivateFolder::open(slash == 0 ? "/" : path.substr(0, slash), create, error);
    return folder.isOpen();
}

void setError(std::string* out, std::string text) {
    if (out) *out = std::move(text);
}

}  // namespace

int openPrivateFileForAppend(const std::string& path, std::string* error) {
    PrivateFolder folder;
    std::string name, why;
    int fd = -1;
    // The folder is closed on return, but the file's descriptor does not depend on it.
    if (splitAndOpen(path, true, folder, name, why)) fd = folder.openForAppend(name, why);
    if (fd < 0) setError(error, why);
    return fd;
}

int replacePrivateFileWithEmpty(const std::string& path, std::string* error) {
    PrivateFolder folder;
    std::string name, why;
    int fd = -1;
    if (splitAndOpen(path, false, folder, name, why)) fd = folder.replaceWithEmpty(name, why);
    if (fd < 0) setError(error, why);
    return fd;
}

bool writePrivateFile(const std::string& path, std::string_view bytes, std::string* error) {
    PrivateFolder folder;
    std::string name, why;
    const bool ok = splitAndOpen(path, false, folder, name, why) && folder.writeWhole(name, bytes, why);
    if (!ok) setError(error, why);
    return ok;
}

int openTrustedFile(const std::string& path, std::string* error) {
    PrivateFolder folder;
    std::string name, why;
    int fd = -1;
    if (splitAndOpen(path, false, folder, name, why)) fd = folder.openTrusted(name, why);
    if (fd < 0) {
        // Saved because passing on the text may change errno, by which the caller tells a missing
        // file from a refused one.
        const int err = errno;
        setError(error, why);
        errno = err;
    }
    return fd;
}

std::optional<std::string> readTrustedFile(const std::string& path, std::size_t maxBytes, std::string* error) {
    PrivateFolder folder;
    std::string name, why;
    std::optional<std::string> bytes;
    if (splitAndOpen(path, false, folder, name, why)) bytes = folder.readTrusted(name, maxBytes, why);
    if (!bytes) setError(error, why);
    return bytes;
}

bool removePrivateFile(const std::string& path, std::string* error) {
    PrivateFolder folder;
    std::string name, why;
    if (!splitAndOpen(path, false, folder, name, why)) {
        // No folder, no file: nothing is left to remove.
        if (errno == ENOENT) return true;
        setError(error, why);
        return false;
    }
    const bool ok = folder.remove(name, why);
    if (!ok) setError(error, why);
    return ok;
}

bool isPrivateFolder(const std::string& path) { return walkTo(path, false).fd.valid(); }

// ---- base folders ---------------------------------------------------------------

std::string baseFolder(BaseFolder which, std::string* error) {
    const char* variable = which == BaseFolder::Data ? "XDG_DATA_HOME" : which == BaseFolder::Cache ? "XDG_CACHE_HOME"
                                                                                                  : "XDG_CONFIG_HOME";
    const char* below = which == BaseFolder::Data ? ".local/share" : which == BaseFolder::Cache ? ".cache" : ".config";
    std::string named;
    // An empty or relative value counts as not set; the same holds for HOME below.
    if (const char* value = std::getenv(variable); value && value[0] == '/') {
        named = value;
    } else {
        std::string home;
        if (const char* h = std::getenv("HOME"); h && h[0] == '/') home = h;
        else home = accountHome();
        // With no home from either source the folder lies under the root, as "/.cache".
        if (home.empty()) home = "/";
        named = childPath(home, below);
    }
    // A folder that passed once is not walked again for the same names: the
    // home Trash asks for every file it takes. What is opened in it is
    // checked again then, so a folder changed since is still refused.
    const std::string key = std::to_string(int(which)) + '\n' + std::to_string(::geteuid()) + '\n' + named;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        // The test home is in the key too, since root's replacement is built from it. The value
        // found can differ from `named`: for root it may be the folder used instead.
        if (auto found = g_chosen.find(key + '\n' + g_accountHome); found != g_chosen.end()) return found->second;
    }
    // Called only for folders that passed. A failure is not kept, so the next call walks again and
    // notices when the cause is gone.
    auto remember = [&key](const std::string& chosen) {
        std::lock_guard<std::mutex> hold(g_lock);
        g_chosen[key + '\n' + g_accountHome] = chosen;
        return chosen;
    };
    Walked w = walkTo(named, true);
    if (w.fd.valid()) return remember(named);
    // Only root changes folders, and only when someone else controls part of the path. A full disk
    // or a file in the way is reported as it is.
    if (::geteuid() != 0 || !w.untrusted) {
        setError(error, w.error);
        return named;
    }
    // Root with someone else's environment: a folder of theirs would let them
    // steer what root writes and trusts.
    const std::string home = accountHome();
    // Built from the database's home alone, so neither HOME nor the XDG variable has a say in it.
    const std::string own = childPath(home.empty() ? "/" : home, below);
    Walked ownWalk = walkTo(own, true);
    if (!ownWalk.fd.valid()) {
        setError(error, ownWalk.error);
        return own;
    }
    // Said only once root's own folder has passed, so the notice never announces a folder that
    // cannot be used.
    tellOnce(w.error + ": root's own folders under " + (home.empty() ? "/" : home) + " are used instead");
    // Kept under the key of the folder first named, so later calls with the same environment come
    // straight here.
    return remember(own);
}

// Choices made under another home stay in `g_chosen` but are not found, as the home is part of
// their key; they count again when it is set back.
void setAccountHome(const std::string& home) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_accountHome = home;
}

// Does not make a notice already given come again; that takes resetFolderNotice.
void setFolderNoticeSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> hold(g_lock);
    g_noticeSink = std::move(sink);
}

void resetFolderNotice() {
    std::lock_guard<std::mutex> hold(g_lock);
    g_noticeGiven = false;
}

}  // namespace vv::platform
