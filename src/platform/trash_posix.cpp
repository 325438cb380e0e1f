// The freedesktop.org Trash on byte paths. Every step works on open folder
// descriptors, so a folder renamed or swapped for a link half-way cannot send
// the file anywhere else, and the file is only ever renamed, never copied: a
// file that no trash on its own file system can take stays where it is.
#include "platform/trash_posix.h"

#include "platform/fd_posix.h"
#include "platform/files.h"
#include "platform/path_walk_posix.h"
#include "platform/private_files.h"
#include "platform/shell.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vv::platform {
namespace trash {
namespace {

struct TrashFolders {
    Fd files;
    Fd info;
};

constexpr const char* kInfoSuffix = ".trashinfo";
constexpr size_t kMaxNameBytes = NAME_MAX - 10;  // room for ".trashinfo"
constexpr int kNumberedAttempts = 9;              // name, name.2 ... name.9
constexpr int kRandomAttempts = 100;

int lastError() { return errno ? errno : EIO; }

// Folders that are made on the way get 0700: the trash holds the user's
// files and must not be readable by others.
int makeDirs(const std::string& path) {
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos != path.size() && path[pos] != '/') continue;
        std::string prefix = path.substr(0, pos);
        if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return lastError();
    }
    return 0;
}

// The device of the path, or of its nearest existing ancestor when it does
// not exist yet: the device a folder made there would land on.
std::optional<dev_t> nearestExistingDevice(std::string path) {
    while (!path.empty()) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) return st.st_dev;
        if (errno != ENOENT) return std::nullopt;
        size_t slash = path.rfind('/');
        if (slash == std::string::npos) return std::nullopt;
        path.resize(slash == 0 ? 1 : slash);
        if (path == "/") {
            if (::stat("/", &st) == 0) return st.st_dev;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Opens (making it when missing) the folder `name` inside `atFd` without
// following a link, and accepts it only on device `dev` and, when asked,
// owned by `uid`: in a shared top folder someone else may have planted it.
int openTrashFolder(int atFd, const char* name, dev_t dev, std::optional<uid_t> owner, Fd& out) {
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    // Almost always there already: open first, make it only when missing.
    Fd fd(::openat(atFd, name, kFlags));
    if (!fd.valid() && errno == ENOENT) {
        if (::mkdirat(atFd, name, 0700) != 0 && errno != EEXIST) return lastError();
        fd = Fd(::openat(atFd, name, kFlags));
    }
    if (!fd.valid()) return lastError();
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return lastError();
    if (st.st_dev != dev) return EXDEV;
    if (owner && st.st_uid != *owner) return EPERM;
    out = std::move(fd);
    return 0;
}

int openFilesAndInfo(int trashFd, dev_t dev, std::optional<uid_t> owner, TrashFolders& folders) {
    if (int rc = openTrashFolder(trashFd, "files", dev, owner, folders.files)) return rc;
    return openTrashFolder(trashFd, "info", dev, owner, folders.info);
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The home trash stays open between calls: a removal of thousands of files
// would otherwise open, check and close the same three folders for each one.
// Before every use the open folders are checked against their names, so a
// trash that was moved away, deleted or replaced meanwhile is opened anew.
struct HomeTrash {
    std::string path;
    // The folder's own path, no link in it, as the undo list records it:
    // putting a file back opens the Trash without following any link.
    std::string resolved;
    Fd trash;
    TrashFolders folders;
    struct stat trashId {}, filesId {}, infoId {};
};
HomeTrash g_home;

bool homeTrashStillOpen(const std::string& path) {
    if (!g_home.trash.valid() || g_home.path != path) return false;
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && sameFile(st, g_home.trashId) &&
           ::fstatat(g_home.trash.get(), "files", &st, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(st, g_home.filesId) &&
           ::fstatat(g_home.trash.get(), "info", &st, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(st, g_home.infoId);
}

}  // namespace

void forgetHomeTrash() { g_home = HomeTrash(); }

namespace {

// The path the kernel knows an open folder by: the folder's own path, with
// no link in it. Empty when it cannot be read or the folder was removed.
std::string resolvedPath(int fd) {
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        const ssize_t n = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (n < 0) return {};
        if (size_t(n) < buffer.size()) {
            std::string path(buffer.data(), size_t(n));
            if (path.empty() || path[0] != '/' || path.ends_with(" (deleted)")) return {};
            return path;
        }
        buffer.resize(buffer.size() * 2);
    }
}

FolderIdentity folderIdentityOf(const struct stat& st) {
    return FolderIdentity{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::uint32_t(st.st_uid)};
}

// EXDEV means "not the home trash's file system": the caller then looks for
// the trash of the file's own top folder.
int openHomeTrash(dev_t dev, const TrashFolders*& out) {
    std::string home = homeTrashPath();
    if (home.empty()) return EXDEV;
    if (homeTrashStillOpen(home)) {
        if (g_home.trashId.st_dev != dev) return EXDEV;
        out = &g_home.folders;
        return 0;
    }
    g_home = HomeTrash();
    std::optional<dev_t> homeDev = nearestExistingDevice(home);
    if (!homeDev || *homeDev != dev) return EXDEV;
    // The user's own Trash may be a link they made; only the device matters.
    Fd trashFd(::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!trashFd.valid() && errno == ENOENT) {
        if (int rc = makeDirs(home)) return rc;
        trashFd = Fd(::open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    if (!trashFd.valid()) return lastError();
    HomeTrash opened;
    if (::fstat(trashFd.get(), &opened.trashId) != 0) return lastError();
    if (opened.trashId.st_dev != dev) return EXDEV;
    if (int rc = openFilesAndInfo(trashFd.get(), dev, std::nullopt, opened.folders)) return rc;
    if (::fstat(opened.folders.files.get(), &opened.filesId) != 0 ||
        ::fstat(opened.folders.info.get(), &opened.infoId) != 0)
        return lastError();
    opened.path = home;
    opened.resolved = resolvedPath(trashFd.get());
    if (opened.resolved.empty()) opened.resolved = home;
    opened.trash = std::move(trashFd);
    g_home = std::move(opened);
    out = &g_home.folders;
    return 0;
}

int openTopdirTrash(int topFd, dev_t dev, uid_t uid, std::string& relTrash, TrashFolders& folders) {
    const std::string uidText = std::to_string(uid);
    struct stat st {};
    if (::fstatat(topFd, ".Trash", &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
        (st.st_mode & S_ISVTX)) {
        Fd shared(::openat(topFd, ".Trash", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat again {};
        // Checked again on the open folder: it may have been swapped meanwhile.
        if (shared.valid() && ::fstat(shared.get(), &again) == 0 && (again.st_mode & S_ISVTX) &&
            again.st_dev == dev) {
            Fd own;
            if (openTrashFolder(shared.get(), uidText.c_str(), dev, uid, own) == 0 &&
                openFilesAndInfo(own.get(), dev, uid, folders) == 0) {
                relTrash = ".Trash/" + uidText;
                return 0;
            }
        }
    }
    const std::string name = ".Trash-" + uidText;
    Fd own;
    if (int rc = openTrashFolder(topFd, name.c_str(), dev, uid, own)) return rc;
    if (int rc = openFilesAndInfo(own.get(), dev, uid, folders)) return rc;
    relTrash = name;
    return 0;
}

// The absolute path with ".", ".." and doubled slashes resolved by text.
// That matches the folders actually opened because no component of the path
// may be a symbolic link. Empty when the working folder is unknown.
std::string absolutePath(const std::string& path) {
    std::string full;
    if (path.empty() || path[0] != '/') {
        std::vector<char> cwd(PATH_MAX);
        while (!::getcwd(cwd.data(), cwd.size())) {
            if (errno != ERANGE) return {};
            cwd.resize(cwd.size() * 2);
        }
        full = std::string(cwd.data()) + "/" + path;
    } else {
        full = path;
    }
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= full.size()) {
        size_t end = full.find('/', pos);
        if (end == std::string::npos) end = full.size();
        std::string part = full.substr(pos, end - pos);
        pos = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(std::move(part));
    }
    std::string result;
    for (const std::string& part : parts) result += "/" + part;
    return result.empty() ? "/" : result;
}

std::string parentOf(const std::string& absolute) {
    size_t slash = absolute.rfind('/');
    return slash == 0 ? "/" : absolute.substr(0, slash);
}

// Walks up from the file's folder while the device stays the same; the last
// folder on the device is its top folder (the mount point). Returns an open
// descriptor of it and its path.
int findTopdir(int parentFd, const std::string& absDir, dev_t dev, std::string& topdir, Fd& topFd) {
    Fd current(::fcntl(parentFd, F_DUPFD_CLOEXEC, 0));
    if (!current.valid()) return lastError();
    struct stat st {};
    if (::fstat(current.get(), &st) != 0) return lastError();
    // A file mounted over its own name cannot be renamed anywhere.
    if (st.st_dev != dev) return EXDEV;
    std::string dir = absDir;
    while (dir != "/") {
        Fd up(::openat(current.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!up.valid()) return lastError();
        struct stat upSt {};
        if (::fstat(up.get(), &upSt) != 0) return lastError();
        if (upSt.st_dev != dev || upSt.st_ino == st.st_ino) break;
        current = std::move(up);
        st = upSt;
        dir = parentOf(dir);
    }
    topdir = dir;
    topFd = std::move(current);
    return 0;
}

std::string randomSuffix() {
    unsigned int value = 0;
    if (::getrandom(&value, sizeof value, GRND_NONBLOCK) != sizeof value) {
        static unsigned int counter = 0;
        value = unsigned(std::time(nullptr)) ^ (unsigned(::getpid()) << 16) ^ ++counter * 2654435761u;
    }
    char text[16];
    std::snprintf(text, sizeof text, ".%08x", value);
    return text;
}

// The name in files/ for attempt `n` (1 = the file's own name). Numbers keep
// the names readable; after a few clashes a random part keeps a trash full of
// one name ("Thumbs.db") from costing a probe per earlier copy.
std::string candidateName(const std::string& leaf, int n) {
    std::string suffix;
    if (n > kNumberedAttempts) suffix = randomSuffix();
    else if (n > 1) suffix = "." + std::to_string(n);
    size_t room = kMaxNameBytes - suffix.size();
    return (leaf.size() > room ? leaf.substr(0, room) : leaf) + suffix;
}

int renameNoReplace(int fromDir, const std::string& from, int toDir, const std::string& to) {
    if (::renameat2(fromDir, from.c_str(), toDir, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return lastError();
    // File systems without RENAME_NOREPLACE: the name was checked free and is
    // held by our .trashinfo, which every trash user respects.
    if (::renameat(fromDir, from.c_str(), toDir, to.c_str()) == 0) return 0;
    return lastError();
}

// Moving a file into the Trash, step by step: look at the file, open the
// Trash folder for it, pick a name (claimed by creating its .trashinfo),
// write the .trashinfo, move the file, and say where it went.

// The file as it is about to go: its opened folder, its name there, what it
// is, and its absolute path.
struct FileToTrash {
    Fd parent;
    std::string leaf;
    struct stat st {};
    std::string absolute;
};

// Opens the file's folder without following a link and looks at the file on
// it: only the very file expected goes, and never a folder.
int lookAtFile(const std::string& path, const FileIdentity* expected, FileToTrash& file) {
    file.parent = Fd(openParentNoFollow(path, file.leaf));
    if (!file.parent.valid()) return lastError();
    if (::fstatat(file.parent.get(), file.leaf.c_str(), &file.st, AT_SYMLINK_NOFOLLOW) != 0) return lastError();
    if (S_ISDIR(file.st.st_mode)) return EISDIR;
    if (expected && !isSameFile(file.st, *expected)) return kChangedSinceListed;
    file.absolute = absolutePath(path);
    if (file.absolute.empty()) return lastError();
    return 0;
}

// The Trash folder a file goes into: the home trash when it is on the file's
// file system, else the trash of the file's top folder (held in `own`).
struct TrashForFile {
    const TrashFolders* folders = nullptr;
    TrashFolders own;
    std::string dir;         // the trash folder's absolute path, as the undo list records it
    std::string pathInInfo;  // the file's path as its .trashinfo names it
};

int openTrashFor(const FileToTrash& file, TrashForFile& trash) {
    const dev_t dev = file.st.st_dev;
    int rc = openHomeTrash(dev, trash.folders);
    if (rc == 0) {
        trash.dir = g_home.resolved;
        trash.pathInInfo = file.absolute;
        return 0;
    }
    if (rc != EXDEV) return rc;
    std::string topdir;
    Fd topFd;
    if ((rc = findTopdir(file.parent.get(), parentOf(file.absolute), dev, topdir, topFd))) return rc;
    std::string relTrash;
    if ((rc = openTopdirTrash(topFd.get(), dev, ::geteuid(), relTrash, trash.own))) return rc;
    trash.folders = &trash.own;
    trash.dir = (topdir == "/" ? std::string() : topdir) + "/" + relTrash;
    // Relative to the top folder, so the entry still restores when the file
    // system is mounted elsewhere.
    trash.pathInInfo = topdir == "/" ? file.absolute.substr(1) : file.absolute.substr(topdir.size() + 1);
    return 0;
}

// A name in files/ made ours by creating its .trashinfo with O_EXCL: every
// trash user respects a name whose .trashinfo exists.
struct ClaimedName {
    std::string name;
    Fd info;
    std::string infoName() const { return name + kInfoSuffix; }
};

// Takes the .trashinfo's name back, for a move that did not happen.
void giveBack(const TrashFolders& folders, const ClaimedName& claimed) {
    ::unlinkat(folders.info.get(), claimed.infoName().c_str(), 0);
}

// Picks the first free name from candidate `attempt` on (and leaves `attempt`
// at the one taken). EEXIST when every candidate is taken.
int pickName(const TrashFolders& folders, const std::string& leaf, int& attempt, ClaimedName& out) {
    for (; attempt <= kNumberedAttempts + kRandomAttempts; ++attempt) {
        ClaimedName claimed;
        claimed.name = candidateName(leaf, attempt);
        claimed.info = Fd(::openat(folders.info.get(), claimed.infoName().c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!claimed.info.valid()) {
            if (errno == EEXIST) continue;
            return lastError();
        }
        struct stat st {};
        if (::fstatat(folders.files.get(), claimed.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            // A file without its .trashinfo; it is someone's, leave it be.
            giveBack(folders, claimed);
            continue;
        }
        out = std::move(claimed);
        return 0;
    }
    return EEXIST;
}

// Written and closed before the move, so that a program killed at any moment
// leaves the file either in place or in the trash with its entry. No fsync:
// it guards only against a power cut, costs ~0.4 ms a file, and other trash
// implementations do not pay it either.
int writeInfo(ClaimedName& claimed, const std::string& text) {
    int rc = writeAll(claimed.info.get(), text) ? 0 : lastError();
    if (::close(claimed.info.release()) != 0 && rc == 0) rc = lastError();
    return rc;
}

// The .trashinfo is on disk before the file arrives; a failed move takes it
// away again, and a name someone took meanwhile sends us to the next one.
int moveInto(const FileToTrash& file, const TrashFolders& folders, const std::string& pathInInfo,
             std::string& nameInTrash) {
    const std::string text = trashInfoText(pathInInfo, std::time(nullptr));
    for (int attempt = 1;; ++attempt) {
        ClaimedName claimed;
        if (int rc = pickName(folders, file.leaf, attempt, claimed)) return rc;
        int rc = writeInfo(claimed, text);
        if (rc == 0) rc = renameNoReplace(file.parent.get(), file.leaf, folders.files.get(), claimed.name);
        if (rc == 0) {
            nameInTrash = claimed.name;
            return 0;
        }
        giveBack(folders, claimed);
        if (rc != EEXIST) return rc;
    }
}

// Where the file went, read on the descriptors the move used, not by path:
// the undo list must hold the folders the file really left and entered.
TrashedFile describeEntry(const FileToTrash& file, const TrashForFile& trash, const std::string& name) {
    TrashedFile where;
    where.original = file.absolute;
    where.inTrash = trash.dir + "/files/" + name;
    where.info = trash.dir + "/info/" + name + kInfoSuffix;
    where.device = file.st.st_dev;
    where.inode = file.st.st_ino;
    struct stat now {};
    const int filesFd = trash.folders->files.get();
    if (::fstatat(filesFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0)
        where.changed = std::int64_t(now.st_ctim.tv_sec) * 1000000000 + now.st_ctim.tv_nsec;
    if (::fstat(filesFd, &now) == 0) where.trashFolder = folderIdentityOf(now);
    if (::fstat(file.parent.get(), &now) == 0) where.originalFolder = folderIdentityOf(now);
    return where;
}

int moveToTrashImpl(const std::string& path, TrashedFile* where, const FileIdentity* expected) {
    FileToTrash file;
    if (int rc = lookAtFile(path, expected, file)) return rc;
    TrashForFile trash;
    if (int rc = openTrashFor(file, trash)) return rc;
    std::string name;
    if (int rc = moveInto(file, *trash.folders, trash.pathInInfo, name)) return rc;
    if (where) *where = describeEntry(file, trash, name);
    return 0;
}

// Opens the folder that holds `path`'s last component without following a
// link and accepts it only when it is `recorded`: same device, inode and
// owner, read on the open descriptor itself.
int openRecordedFolder(const std::string& path, const FolderIdentity& recorded, std::string& leaf, Fd& out) {
    Fd fd(openParentNoFollow(path, leaf));
    if (!fd.valid()) return lastError();
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return lastError();
    if (!recorded.known() || folderIdentityOf(st) != recorded) return kFolderNotAsRecorded;
    out = std::move(fd);
    return 0;
}

int restoreImpl(const TrashedFile& file) {
    // An entry that recorded neither folder (written by an older version)
    // cannot be checked, so it is not put back: it stays in the Trash.
    if (!file.trashFolder.known() || !file.originalFolder.known()) return kFolderNotAsRecorded;
    std::string entry;
    Fd files;
    if (int rc = openRecordedFolder(file.inTrash, file.trashFolder, entry, files))
        return rc == ENOENT ? ESTALE : rc;
    struct stat st {};
    // The entry must still be the very file we moved there: a name in files/
    // is reused once another program restored or emptied ours.
    if (::fstatat(files.get(), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? ESTALE : lastError();
    if (st.st_dev != file.device || st.st_ino != file.inode ||
        std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec != file.changed)
        return ESTALE;
    // The .trashinfo beside it: info/ of the same trash folder, under the
    // entry's name. Reached from the checked files/ folder, never by path.
    const std::string infoName = entry + kInfoSuffix;
    {
        const size_t slash = file.info.rfind('/');
        if (slash == std::string::npos || file.info.compare(slash + 1, std::string::npos, infoName) != 0)
            return kFolderNotAsRecorded;
    }
    Fd info(::openat(files.get(), "../info", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat infoSt {};
    if (!info.valid() || ::fstat(info.get(), &infoSt) != 0) return errno == ENOENT ? ESTALE : lastError();
    if (infoSt.st_dev != file.trashFolder.device || infoSt.st_uid != file.trashFolder.owner)
        return kFolderNotAsRecorded;
    if (::fstatat(info.get(), infoName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? ESTALE : lastError();

    std::string leaf;
    Fd parent;
    if (int rc = openRecordedFolder(file.original, file.originalFolder, leaf, parent)) return rc;
    if (::fstatat(parent.get(), leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    if (int rc = renameNoReplace(files.get(), entry, parent.get(), leaf)) return rc;
    ::unlinkat(info.get(), infoName.c_str(), 0);
    return 0;
}

}  // namespace

std::string homeTrashPath() {
    // Where the user's data folder is, by the same rule as the program's own
    // files: root does not put its files into another user's Trash.
    return joinPath(baseFolder(BaseFolder::Data), "Trash");
}

std::string trashInfoText(std::string_view pathInInfo, std::time_t when) {
    std::tm local {};
    ::localtime_r(&when, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + percentEncodePath(pathInInfo) + "\nDeletionDate=" + date + "\n";
}

int prepareTopdirTrash(const std::string& topdir, dev_t dev, uid_t uid, std::string& trashDir) {
    try {
        Fd topFd(::open(topdir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!topFd.valid()) return lastError();
        TrashFolders folders;
        std::string relTrash;
        if (int rc = openTopdirTrash(topFd.get(), dev, uid, relTrash, folders)) return rc;
        trashDir = (topdir == "/" ? std::string() : topdir) + "/" + relTrash;
        return 0;
    } catch (...) {
        return ENOMEM;
    }
}

}  // namespace trash

int moveToTrash(const std::string& path, TrashedFile* where, const FileIdentity* expected) {
    try {
        return trash::moveToTrashImpl(path, where, expected);
    } catch (...) {
        return ENOMEM;
    }
}

int restoreFromTrash(const TrashedFile& file) {
    try {
        return trash::restoreImpl(file);
    } catch (...) {
        return ENOMEM;
    }
}

}  // namespace vv::platform
