// Listings and what the walk asks of entries, on Windows: folders are listed
// with FindFirstFileExW in its basic, large-fetch form; paths are UTF-16
// inside and UTF-8 with "/" outside (wide_win32.h); open folders are held as
// open_folders_win32.h says.
#include "platform/files.h"

#include "platform/open_folders_win32.h"
#include "platform/wide_win32.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vv::platform {

using win32::childPath;
using win32::closeFolder;
using win32::folderOf;
using win32::narrowPath;
using win32::OpenFolder;
using win32::openFolder;
using win32::toUtf8;
using win32::toWide;
using win32::widePath;

namespace {

// Turns a count of 100 ns ticks into seconds and nanoseconds since 1970. A count of zero returns
// before valid is set, so a missing stamp is not mistaken for a real date.
FileTime timeOf(std::int64_t ticks) {
    FileTime t;
    if (ticks == 0) return t;
    const std::int64_t since1970 = ticks - win32::kEpochTicks;
    // Rounds down for dates before 1970 too, so that the nanoseconds never come out negative. For
    // since1970 = -15000000 (1.5 seconds before) plain division would give -1; this gives -2, and
    // the next line gives (-15000000 + 20000000) * 100 = 500000000.
    t.seconds = since1970 >= 0 ? since1970 / 10000000 : -((-since1970 + 9999999) / 10000000);
    t.nanoseconds = std::uint32_t((since1970 - t.seconds * 10000000) * 100);
    t.valid = true;
    return t;
}

// Type bits in the form the POSIX side fills FileInfo::mode with.
std::uint32_t modeOf(DWORD attributes) {
    // Tested before the directory bit because a junction carries both bits and must come out as a
    // link, not as a folder to go down into.
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return 0120777;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return 0040755;
    return (attributes & FILE_ATTRIBUTE_READONLY) ? 0100444 : 0100644;
}

// Opens an entry itself, never what a reparse point leads to, for reading
// its attributes only: that access shares with every other opener, so even
// a file held open without sharing can be looked at.
HANDLE openEntry(const std::wstring& path, DWORD access = FILE_READ_ATTRIBUTES) {
    // Backup semantics is what lets CreateFileW open a folder at all, and the reparse flag is what
    // keeps it on the link itself. The caller closes the handle.
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// Fills a FileInfo from an open handle, which stays open for the caller to close. Nothing is
// returned only when the first query fails; a missing change time is made up for below.
std::optional<FileInfo> infoOfHandle(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION bh{};
    if (!GetFileInformationByHandle(h, &bh)) return std::nullopt;
    FileInfo info;
    info.attributes = bh.dwFileAttributes & (attr::ReadOnly | attr::Hidden | attr::System | attr::Directory |
                                             attr::Archive);
    // The size comes in two 32-bit halves, and the cast must come before the shift or the high
    // half would be lost: high 1 and low 5 give 4294967301.
    info.size = (std::uint64_t(bh.nFileSizeHigh) << 32) | bh.nFileSizeLow;
    info.lastWrite = timeOf(win32::ticksOf(bh.ftLastWriteTime));
    info.creation = timeOf(win32::ticksOf(bh.ftCreationTime));
    info.lastAccess = timeOf(win32::ticksOf(bh.ftLastAccessTime));
    info.device = bh.dwVolumeSerialNumber;
    info.mode = modeOf(bh.dwFileAttributes);
    FILE_BASIC_INFO basic{};
    // The last write stands in for the change time where the file system does not report one or
    // reports zero, so the identity has a time to compare in either case.
    std::int64_t changed = win32::ticksOf(bh.ftLastWriteTime);
    if (GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic) && basic.ChangeTime.QuadPart != 0)
        changed = basic.ChangeTime.QuadPart;
    info.identity.device = bh.dwVolumeSerialNumber;
    info.identity.inode = (std::uint64_t(bh.nFileIndexHigh) << 32) | bh.nFileIndexLow;
    // A file system that keeps no file index still names the file by path.
    if (info.identity.inode == 0) info.identity.inode = 1;
    // Ticks of 100 ns since 1970, times 100, make nanoseconds.
    info.identity.changed = (changed - win32::kEpochTicks) * 100;
    info.identity.size = info.size;
    return info;
}

std::optional<FileInfo> infoOfPath(const std::wstring& path) {
    HANDLE h = openEntry(path);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<FileInfo> info = infoOfHandle(h);
    CloseHandle(h);
    return info;
}

// One entry as FindFirstFileExW gives it: everything the walk asks of a
// file except its identity comes with the listing.
struct Entry {
    std::string name;
    DWORD attributes = 0;
    std::uint64_t size = 0;
    FILETIME creation{}, lastAccess{}, lastWrite{};
    // What sizeWanted answered during readAhead: -1 when it was not asked, 0 for no, 1 for yes.
    // next() turns this into wanted_.
    signed char wanted = -1;
};

Entry entryOf(const WIN32_FIND_DATAW& d) {
    Entry e;
    e.name = toUtf8(d.cFileName);
    e.attributes = d.dwFileAttributes;
    e.size = (std::uint64_t(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
    e.creation = d.ftCreationTime;
    e.lastAccess = d.ftLastAccessTime;
    e.lastWrite = d.ftLastWriteTime;
    return e;
}

// A folder the walk may go down into. Junctions and folder links have the directory bit as well,
// and are left out so that the walk does not leave its tree through them.
bool isFolderEntry(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// The state behind DirectoryListing::dir_. It owns both the search handle and the folder
// descriptor, and its destructor releases them, so deleting it is all that close() has to do.
struct Listing {
    int fd = -1;
    std::wstring path;
    std::uint64_t volume = 0;
    HANDLE find = INVALID_HANDLE_VALUE;
    // The search starts only at the first read, so an opened listing costs no search until it is
    // used. Once ended is set it stays set, and the search handle is not asked again.
    bool started = false, ended = false;
    std::vector<Entry> ahead;  // read ahead, served before the search goes on
    // Index of the first entry in ahead not yet served; those before it have been moved from and
    // must not be read.
    std::size_t aheadAt = 0;
    Entry current;

    ~Listing() {
        if (find != INVALID_HANDLE_VALUE) FindClose(find);
        closeFolder(fd);
    }
    // The next entry from the search itself.
    bool read(Entry& out) {
        if (ended) return false;
        WIN32_FIND_DATAW d;
        if (!started) {
            started = true;
            // The pattern "*" also matches "." and "..", which are passed on as ordinary entries;
            // readAhead leaves them out of its folder names itself.
            find = FindFirstFileExW(childPath(path, L"*").c_str(), FindExInfoBasic, &d, FindExSearchNameMatch,
                                    nullptr, FIND_FIRST_EX_LARGE_FETCH);
            // A search that cannot start reads as an empty listing: the caller sees false, as at a
            // normal end.
            if (find == INVALID_HANDLE_VALUE) {
                ended = true;
                return false;
            }
        } else if (!FindNextFileW(find, &d)) {
            ended = true;
            return false;
        }
        // Replaces the whole entry, so a caller that reuses one Entry in a loop gets wanted back
        // at -1 each time.
        out = entryOf(d);
        return true;
    }
};

Listing* listingOf(void* p) { return static_cast<Listing*>(p); }

}  // namespace

// ---- DirectoryListing ------------------------------------------------------

DirectoryListing DirectoryListing::fromFd(int fd) {
    // Takes over fd: the listing closes it when it is closed. A negative fd, as from a failed
    // open, gives a listing without dir_, on which the other methods return empty values.
    DirectoryListing listing;
    if (fd < 0) return listing;
    const std::optional<OpenFolder> folder = folderOf(fd);
    auto* l = new Listing;
    l->fd = fd;
    l->path = folder ? folder->path : std::wstring();
    l->volume = folder ? folder->volume : 0;
    listing.dir_ = l;
    return listing;
}

DirectoryListing DirectoryListing::open(const std::string& path) { return fromFd(openFolder(widePath(path))); }

DirectoryListing DirectoryListing::openChild(const char* name) const {
    if (!dir_) return {};
    return fromFd(openFolder(childPath(listingOf(dir_)->path, toWide(name))));
}

// dirFd is only used to find the parent's path and stays the caller's to close; the new listing
// has a descriptor of its own.
DirectoryListing DirectoryListing::openChildAt(int dirFd, const char* name) {
    const std::optional<OpenFolder> parent = folderOf(dirFd);
    if (!parent) return {};
    return fromFd(openFolder(childPath(parent->path, toWide(name))));
}

void DirectoryListing::close() {
    delete listingOf(dir_);
    dir_ = nullptr;
    name_ = {};
    atHand_ = false;
}

// Reads entries into memory until about maxBytes are held, and adds the names of the sub-folders
// among them to folders. Returns true once the search has no more to give. next() later serves the
// same entries in the same order.
bool DirectoryListing::readAhead(std::size_t maxBytes, std::vector<std::string>& folders,
                                 const std::function<bool(std::string_view)>& sizeWanted) {
    if (!dir_) return true;
    Listing& l = *listingOf(dir_);
    // Entries already waiting, such as one from readFirst, are reported too, since their names may
    // not have been handed out yet. A second call therefore adds the names of those still unserved
    // again.
    for (std::size_t i = l.aheadAt; i < l.ahead.size(); ++i)
        if (isFolderEntry(l.ahead[i].attributes) && l.ahead[i].name != "." && l.ahead[i].name != "..")
            folders.push_back(l.ahead[i].name);
    std::size_t bytes = bytesAhead();
    Entry e;
    // The limit is checked before each read, so the last entry may go past it by its own size. The
    // order of the two tests matters: an entry read after the limit was reached would be lost.
    while (bytes < maxBytes && l.read(e)) {
        bytes += sizeof(Entry) + e.name.size();
        if (isFolderEntry(e.attributes)) {
            if (e.name != "." && e.name != "..") folders.push_back(e.name);
        } else if (sizeWanted) {
            // Asked once, at reading time, and kept with the entry; next() shows the answer as
            // Wanted::Yes or Wanted::No.
            e.wanted = sizeWanted(e.name) ? 1 : 0;
        }
        l.ahead.push_back(std::move(e));
    }
    return l.ended;
}

// Counts only entries not yet served, by the same measure as readAhead and readFirst, so the
// figures can be added and compared.
std::size_t DirectoryListing::bytesAhead() const {
    if (!dir_) return 0;
    const Listing& l = *listingOf(dir_);
    std::size_t bytes = 0;
    for (std::size_t i = l.aheadAt; i < l.ahead.size(); ++i) bytes += sizeof(Entry) + l.ahead[i].name.size();
    return bytes;
}

// Starts the search and keeps its first entry for next(). Returns the bytes this added, or 0 when
// the search had already started or gave nothing.
std::size_t DirectoryListing::readFirst() {
    if (!dir_) return 0;
    Listing& l = *listingOf(dir_);
    if (l.started) return 0;
    Entry e;
    if (!l.read(e)) return 0;
    const std::size_t bytes = sizeof(Entry) + e.name.size();
    l.ahead.insert(l.ahead.begin() + std::ptrdiff_t(l.aheadAt), std::move(e));
    return bytes;
}

// Moves to the next entry: first from those read ahead, then from the search. What info() and
// identity() kept for the previous entry is dropped first, or it would be reported for this one.
bool DirectoryListing::next() {
    if (!dir_) return false;
    Listing& l = *listingOf(dir_);
    infoFetched_ = false;
    info_.reset();
    sizeFetched_ = false;
    size_ = 0;
    identity_ = {};
    wanted_ = Wanted::Unknown;
    if (l.aheadAt < l.ahead.size()) {
        // Advancing an index instead of erasing from the front keeps each step cheap; the vector
        // is emptied only when its last entry has gone out.
        l.current = std::move(l.ahead[l.aheadAt++]);
        if (l.aheadAt == l.ahead.size()) {
            l.ahead.clear();
            l.aheadAt = 0;
        }
    } else if (!l.read(l.current)) {
        name_ = {};
        atHand_ = false;
        return false;
    }
    name_ = l.current.name;
    // True when the following entry is already in memory, so the next call will not have to ask
    // the system.
    atHand_ = l.aheadAt < l.ahead.size();
    if (l.current.wanted >= 0) wanted_ = l.current.wanted ? Wanted::Yes : Wanted::No;
    return true;
}

bool DirectoryListing::isDirectory() { return dir_ && isFolderEntry(listingOf(dir_)->current.attributes); }

// Files, and reparse points of any kind (a junction or a link is removed
// itself, never what it leads to), as symbolic links are on POSIX.
bool DirectoryListing::isFileOrLink() {
    if (!dir_) return false;
    const DWORD a = listingOf(dir_)->current.attributes;
    return !(a & FILE_ATTRIBUTE_DIRECTORY) || (a & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::uint32_t DirectoryListing::cheapAttributes() {
    if (!dir_) return 0;
    return listingOf(dir_)->current.attributes &
           (attr::ReadOnly | attr::Hidden | attr::System | attr::Directory | attr::Archive);
}

// Built from the listing's own data, except for the identity, which opens the entry. The result is
// kept until next() resets it, so the pointer must not be used beyond that.
const FileInfo* DirectoryListing::info() {
    if (!dir_) return nullptr;
    if (!infoFetched_) {
        infoFetched_ = true;
        const Listing& l = *listingOf(dir_);
        const Entry& e = l.current;
        FileInfo info;
        info.attributes = cheapAttributes();
        info.size = e.size;
        info.lastWrite = timeOf(win32::ticksOf(e.lastWrite));
        info.creation = timeOf(win32::ticksOf(e.creation));
        info.lastAccess = timeOf(win32::ticksOf(e.lastAccess));
        info.device = l.volume;
        info.mode = modeOf(e.attributes);
        info.identity = identity();
        info_ = info;
    }
    return info_ ? &*info_ : nullptr;
}

std::uint64_t DirectoryListing::size() {
    if (!dir_) return 0;
    return listingOf(dir_)->current.size;
}

// Opens the entry by path, at most once per entry. The flag is set before the attempt, so an entry
// that cannot be opened gives an empty identity and is not tried again.
FileIdentity DirectoryListing::identity() {
    if (!dir_) return {};
    if (!sizeFetched_) {
        sizeFetched_ = true;
        const Listing& l = *listingOf(dir_);
        if (const auto info = infoOfPath(childPath(l.path, toWide(name_)))) identity_ = info->identity;
        size_ = listingOf(dir_)->current.size;
    }
    return identity_;
}

int DirectoryListing::fd() const { return dir_ ? listingOf(dir_)->fd : -1; }

std::uint64_t DirectoryListing::device() const { return dir_ ? listingOf(dir_)->volume : 0; }

// ---- entries by folder and name ----------------------------------------------

std::optional<FileInfo> statAt(int dirFd, const char* name) {
    const std::optional<OpenFolder> folder = folderOf(dirFd);
    if (!folder) return std::nullopt;
    return infoOfPath(childPath(folder->path, toWide(name)));
}

std::optional<FileInfo> statPath(const std::string& path) { return infoOfPath(widePath(path)); }

std::optional<FolderEntry> lookAtFolderEntry(int dirFd, const char* name, std::uint64_t parentDevice) {
    const std::optional<OpenFolder> folder = folderOf(dirFd);
    if (!folder) return std::nullopt;
    HANDLE h = openEntry(childPath(folder->path, toWide(name)));
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION bh{};
    FILE_BASIC_INFO basic{};
    const bool ok = GetFileInformationByHandle(h, &bh);
    const bool haveBasic = ok && GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic);
    // Closed before the results are judged, so that no return below can leak the handle.
    CloseHandle(h);
    if (!ok) return std::nullopt;
    FolderEntry entry;
    entry.device = bh.dwVolumeSerialNumber;
    entry.inode = (std::uint64_t(bh.nFileIndexHigh) << 32) | bh.nFileIndexLow;
    // A mount point or any other reparse point leads elsewhere: not part of
    // this walk, whatever volume it names.
    entry.otherFileSystem = (bh.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || entry.device != parentDevice;
    const FileTime written = timeOf(win32::ticksOf(bh.ftLastWriteTime));
    // Slot 0 holds the last write and slot 1 the change time, or the last write again if that is
    // not to be had. folderUnchangedSince falls back the same way; the two must stay alike for
    // their comparison to hold.
    const FileTime changed = haveBasic ? timeOf(basic.ChangeTime.QuadPart) : written;
    entry.changedSeconds[0] = written.seconds;
    entry.changedNanoseconds[0] = written.nanoseconds;
    entry.changedSeconds[1] = changed.seconds;
    entry.changedNanoseconds[1] = changed.nanoseconds;
    return entry;
}

// Whether the open folder is the one lookAtFolderEntry saw, with both times as they were. Any
// query that fails counts as changed.
bool folderUnchangedSince(int fd, const FolderEntry& entry) {
    const std::optional<OpenFolder> folder = folderOf(fd);
    if (!folder) return false;
    BY_HANDLE_FILE_INFORMATION bh{};
    FILE_BASIC_INFO basic{};
    // Asks through the held handle rather than the path, so the answer is about the folder that
    // was opened, even if the name now leads to another.
    if (!GetFileInformationByHandle(folder->handle, &bh)) return false;
    const FileTime written = timeOf(win32::ticksOf(bh.ftLastWriteTime));
    const FileTime changed = GetFileInformationByHandleEx(folder->handle, FileBasicInfo, &basic, sizeof basic)
                                 ? timeOf(basic.ChangeTime.QuadPart)
                                 : written;
    return folder->index == entry.inode && bh.nNumberOfLinks > 0 && written.seconds == entry.changedSeconds[0] &&
           written.nanoseconds == entry.changedNanoseconds[0] && changed.seconds == entry.changedSeconds[1] &&
           changed.nanoseconds == entry.changedNanoseconds[1];
}

std::pair<std::uint64_t, std::uint64_t> DirectoryListing::deviceAndInode() const {
    const std::optional<OpenFolder> folder = dir_ ? folderOf(listingOf(dir_)->fd) : std::nullopt;
    if (!folder) return {0, 0};
    return {folder->volume, folder->index};
}

// Opened without the reparse flag, unlike openEntry, so a link or junction is followed and the
// numbers are those of the folder it leads to. A path that leads to a file gives nothing.
std::optional<std::pair<std::uint64_t, std::uint64_t>> folderDeviceAndInode(const std::string& path) {
    HANDLE h = CreateFileW(widePath(path).c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION bh{};
    const bool ok = GetFileInformationByHandle(h, &bh) && (bh.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(h);
    if (!ok) return std::nullopt;
    return std::pair{std::uint64_t(bh.dwVolumeSerialNumber),
                     (std::uint64_t(bh.nFileIndexHigh) << 32) | bh.nFileIndexLow};
}

// Package lists are what asks for link targets, and Windows has none of
// them (packages_win32.cpp); a reparse point is never resolved by hand.
std::optional<std::string> linkTarget(const std::string&) { return std::nullopt; }

// The caller must say which kind it is, since each call refuses the other kind. RemoveDirectoryW
// takes only an empty folder, and on a junction removes the junction itself.
bool removeAt(int dirFd, const char* name, bool folder) {
    const std::optional<OpenFolder> parent = folderOf(dirFd);
    if (!parent) return false;
    const std::wstring path = childPath(parent->path, toWide(name));
    return folder ? RemoveDirectoryW(path.c_str()) : DeleteFileW(path.c_str());
}

bool removeEmptyFolder(const std::string& path) { return RemoveDirectoryW(widePath(path).c_str()); }

std::string workingFolder() {
    wchar_t buf[32768];
    const DWORD n = GetCurrentDirectoryW(DWORD(std::size(buf)), buf);
    // When the buffer is too small the system returns the size it needs instead of the length
    // written, so n must be checked before buf is read.
    if (n == 0 || n >= std::size(buf)) return {};
    std::string out = narrowPath(std::wstring_view(buf, n));
    // A drive root keeps its slash: "C:/" has three characters, and "C:" alone would mean the
    // current folder of that drive. A longer path such as "C:/work/" loses it.
    if (out.size() > 3 && out.back() == '/') out.pop_back();
    return out;
}

// The system keeps no per-thread wait times or sleep counts that the walk
// could read, and says nothing about spinning disks to a plain program.
std::optional<ThreadTimes> threadTimes() { return std::nullopt; }
std::optional<std::uint64_t> threadSleeps() { return std::nullopt; }
std::optional<bool> rotationalDevice(std::uint64_t) { return std::nullopt; }

bool folderExists(const std::string& path) {
    const DWORD a = GetFileAttributesW(widePath(path).c_str());
    // The first test is needed because INVALID_FILE_ATTRIBUTES has all bits set, the directory bit
    // among them, so a missing path would pass the second.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Tries the open and gives it up at once: 0 when it works, otherwise an error number. EIO fills in
// where errno is zero, so that a failure cannot read as success.
int folderOpenError(const std::string& path) {
    const int fd = openFolder(widePath(path));
    if (fd < 0) return errno ? errno : EIO;
    closeFolder(fd);
    return 0;
}

// The full path with every junction and link on the way resolved, as the
// system names the folder it opens.
std::string resolveStartFolder(const std::string& path) {
    const std::wstring wide = widePath(path);
    HANDLE h = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        wchar_t buf[32768];
        const DWORD n = GetFinalPathNameByHandleW(h, buf, DWORD(std::size(buf)), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        CloseHandle(h);
        if (n > 0 && n < std::size(buf)) {
            std::string out = narrowPath(std::wstring_view(buf, n));
            if (out.size() > 3 && out.back() == '/') out.pop_back();
            return out;
        }
    }
    // Reached when the folder cannot be opened or its final name not fetched. GetFullPathNameW
    // works on the text alone, so the path becomes absolute but its links stay unresolved; if that
    // fails too, the path comes back as given.
    wchar_t buf[32768];
    const DWORD n = GetFullPathNameW(wide.c_str(), DWORD(std::size(buf)), buf, nullptr);
    if (n == 0 || n >= std::size(buf)) return path;
    std::string out = narrowPath(std::wstring_view(buf, n));
    if (out.size() > 3 && out.back() == '/') out.pop_back();
    return out;
}

}  // namespace vv::platform
