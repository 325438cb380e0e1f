// File and volume services: directory listings, logical drives, special
// folders. The only place that knows how the OS lists and describes files.
// Names and paths are byte strings throughout; nothing here decodes them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vv::platform {

// Attribute bits as the rest of the program speaks of them.
namespace attr {
inline constexpr std::uint32_t ReadOnly = 1;
inline constexpr std::uint32_t Hidden = 2;    // name starts with "."
inline constexpr std::uint32_t System = 4;    // never set on POSIX
inline constexpr std::uint32_t Directory = 16;
inline constexpr std::uint32_t Archive = 32;  // regular files
}  // namespace attr

// A point in time in UTC. `valid` is false where the file system keeps no
// such time (birth time on many file systems).
struct FileTime {
    std::int64_t seconds = 0;        // since 1970-01-01 UTC
    std::uint32_t nanoseconds = 0;
    bool valid = false;
};

// What tells a file from another one later put under the same name: a new
// file gets another inode (or, when the number is reused, another change
// time), and any change to the file itself (content, owner, mode, links)
// moves the change time on. The size as well, since many file systems keep
// that time only to a clock tick of a few ms. All zero: not known.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t changed = 0;  // change time, ns since 1970-01-01 UTC
    std::uint64_t size = 0;
    bool known() const { return inode != 0; }
    bool operator==(const FileIdentity&) const = default;
};

// Full metadata of one entry, fetched with one statx call.
struct FileInfo {
    std::uint32_t attributes = 0;
    std::uint64_t size = 0;
    FileTime lastWrite;
    FileTime creation;
    FileTime lastAccess;
    std::uint64_t device = 0;
    std::uint32_t mode = 0;  // type and permission bits (st_mode)
    FileIdentity identity;
};

// Metadata of the entry `name` inside the open directory `dirFd`, without
// following a symbolic link (a link describes itself). nullopt when it is gone.
std::optional<FileInfo> statAt(int dirFd, const char* name);
// Same for a whole path (not following a final symbolic link).
std::optional<FileInfo> statPath(const std::string& path);

// A directory listing that reads one entry at a time. Move-only; closes
// itself. A child listing is opened relative to its parent's open directory,
// so no path length limit applies and a renamed parent does not matter.
class DirectoryListing {
public:
    DirectoryListing() = default;
    ~DirectoryListing();
    DirectoryListing(DirectoryListing&& other) noexcept;
    DirectoryListing& operator=(DirectoryListing&& other) noexcept;
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;

    // Opens a folder by path. A symbolic link to a folder is not opened.
    static DirectoryListing open(const std::string& path);
    // Opens the sub-folder `name` of this listing's folder (O_NOFOLLOW).
    DirectoryListing openChild(const char* name) const;
    // Same, relative to any open folder descriptor (which stays the caller's).
    static DirectoryListing openChildAt(int dirFd, const char* name);

    // Reads the folder ahead into memory, on any thread, before anyone calls
    // next(): whole reads until the end or until about `maxBytes` of raw
    // entries are held. Entries the file system gives no type for are typed
    // here, so that isDirectory() and isFileOrLink() need no stat later.
    // Appends the names of the sub-folders it saw to `folders` (no "." or
    // ".."), those of entries already read and not reached by next() yet
    // first. next() serves what is held, then goes on reading the folder
    // where this stopped. True when the whole folder is held. The sizes of
    // the files and links whose names `sizeWanted` accepts are read here as
    // well, so that size() has them at hand (a walk wants the sizes of its
    // findings only, and reading them here keeps that off the walk's thread).
    bool readAhead(std::size_t maxBytes, std::vector<std::string>& folders,
                   const std::function<bool(std::string_view)>& sizeWanted = {});
    // For a file or link read ahead with a `sizeWanted`: whether that
    // accepted the current entry's name (Yes/No), so that a caller judging
    // names the same way need not judge them again. Unknown for everything
    // else: entries next() read itself, or read ahead without one.
    enum class Wanted : signed char { Unknown = -1, No = 0, Yes = 1 };
    Wanted wantedAhead() const { return wanted_; }
    // Bytes of entries held ahead and not yet reached by next().
    std::size_t bytesAhead() const;
    // Makes the first read of a listing just opened now rather than at the
    // first next() (the same one read, so no system call more), and gives its
    // size in bytes: lets a walk time what opening and reading a folder cost.
    std::size_t readFirst();

    bool isOpen() const { return dir_ != nullptr; }
    void close();

    // Advances to the next entry ("." and ".." included, as the OS lists
    // them). False at the end or on a read error.
    bool next();
    // Whether next() holds its next entry read already, so that it returns
    // true: a listing can only end at a read, and only a read reuses the
    // memory name() points into.
    bool entryAtHand() const { return atHand_; }

    // The current entry. The name stays valid until the next call to next().
    std::string_view name() const { return name_; }
    const char* nameCStr() const { return name_.data(); }
    // The inode number the listing gives the current entry (0 where the
    // system gives none). For a mount point it is the folder the mount
    // covers, not the one a walk would open (see MountPoints).
    std::uint64_t listedInode() const { return listedInode_; }
    // Whether the current entry is a folder (never a link to one). Uses the
    // type the listing already carries; stats only when the file system
    // leaves it unknown.
    bool isDirectory();
    // Whether the current entry is a regular file or a symbolic link, the
    // only kinds that can be junk: FIFOs, sockets and device nodes are not
    // (reading a FIFO's metadata is harmless, deleting one is not). Stats
    // only when the file system leaves the type unknown.
    bool isFileOrLink();
    // Attribute bits that need no stat: Directory, Hidden, Archive.
    std::uint32_t cheapAttributes();
    // Full metadata of the current entry, fetched once on first use.
    const FileInfo* info();
    // The current entry's size in bytes (0 when it cannot be read), fetched
    // once: taken from info() when that is there, otherwise asked for alone,
    // relative to the open folder, and from a network file system's cached
    // attributes rather than a round trip to its server.
    std::uint64_t size();
    // The current entry's identity, from the same fetch as size() (the one
    // statx asks for both); not known when it cannot be read.
    FileIdentity identity();

    // The open directory's descriptor, for *at() calls on its entries.
    int fd() const;
    // Device of the open folder itself.
    std::uint64_t device() const;
    // Device and inode of the open folder itself; zeros when it is not open.
    std::pair<std::uint64_t, std::uint64_t> deviceAndInode() const;

private:
    static DirectoryListing fromFd(int fd);

    void* dir_ = nullptr;  // the descriptor and its entry buffer
    std::string_view name_;
    unsigned char type_ = 0;  // d_type of the current entry
    std::uint64_t listedInode_ = 0;
    bool infoFetched_ = false;
    std::optional<FileInfo> info_;
    bool sizeFetched_ = false;
    std::uint64_t size_ = 0;
    FileIdentity identity_;
    Wanted wanted_ = Wanted::Unknown;
    bool atHand_ = false;  // set by next(), for entryAtHand()
};

// A sub-folder entry as it looks before it is opened.
struct FolderEntry {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // The root of another mount, or an automount trigger: not part of the
    // walk of the folder that lists it. A nested btrfs subvolume has a device
    // of its own but is no mount, so the device number alone does not decide.
    bool otherFileSystem = false;
    // When the folder's entries or the folder itself last changed
    // (modification and change times), for telling whether a listing read
    // earlier still stands.
    std::int64_t changedSeconds[2] = {0, 0};
    std::uint32_t changedNanoseconds[2] = {0, 0};
};
// Looks at the entry `name` of the open folder `dirFd` without following a
// link and without triggering an automount (opening an automount trigger
// would mount it). `parentDevice` is the open folder's device, which decides
// on kernels that do not mark mount roots (before 5.8). nullopt when gone.
std::optional<FolderEntry> lookAtFolderEntry(int dirFd, const char* name, std::uint64_t parentDevice);

// Whether the folder open as `fd` is still the one `entry` described, in the
// same place and unchanged since: same inode, still linked, same modification
// and change times. A change within one tick of the file system's clock can
// go unseen.
bool folderUnchangedSince(int fd, const FolderEntry& entry);

// The calling thread's time on a processor and waiting for one since it
// started (nanoseconds, /proc/thread-self/schedstat); nothing where the
// system does not keep them.
struct ThreadTimes {
    std::int64_t running = 0;
    std::int64_t waitingForProcessor = 0;
};
std::optional<ThreadTimes> threadTimes();

// How often the calling thread has given up its processor to wait (for the
// disk, a lock, a sleep) since it started; nothing where the system does not
// count it. Being taken off a processor for another thread, or by the host
// of a virtual machine, is not counted.
std::optional<std::uint64_t> threadSleeps();

// Whether the block device behind `device` (a file system's device number)
// says it is rotational; nothing when it cannot tell (network, memory, or no
// such information).
std::optional<bool> rotationalDevice(std::uint64_t device);

// Whether `path` names an existing folder (following links, as a user
// typing the path would expect).
bool folderExists(const std::string& path);

// Why the folder `path` cannot be opened for listing (an errno value such as
// EACCES), or 0 when it can. For telling a reader why a walk passed over it.
int folderOpenError(const std::string& path);

// ---- reading, removing and writing through the system -----------------------

// A file read whole, up to a limit.
struct LimitedRead {
    bool opened = false;    // a regular file was there and could be opened
    bool tooLarge = false;  // it holds more than the limit: none of it is kept
    bool complete = false;  // read to its end without an error
    std::string bytes;      // what was read; a read that failed keeps what came before
};
// Reads the regular file at `path` (a final link followed, as opening a
// path follows it) up to `maxBytes`. Anything but a regular file counts as
// no file and is never waited on (a FIFO put there has no writer). The size
// is checked on the open file and again while reading, as the file may grow
// meanwhile.
LimitedRead readFileUpTo(const std::string& path, std::size_t maxBytes);
// The bytes of the regular file at `path`, at most `limit` of them: opened
// without following a final link and without waiting (a FIFO or a device
// put where a file was expected is no file). With `whole`, a file longer
// than `limit` gives nothing rather than its beginning. Nothing when it is
// not a regular file or cannot be read.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit, bool whole);
// The same for the entry `name` of the open folder `folderFd`, reached
// relative to the folder as it was opened: a folder on the way renamed or
// swapped for a link since cannot redirect it, and no path is looked up
// again from the root.
std::optional<std::string> readRegularFileAt(int folderFd, const char* name, std::size_t limit, bool whole);

// Removes the entry `name` of the open folder `folderFd`: a file or link, or
// with `isFolder` an empty folder. Relative to the folder as opened, so a
// folder renamed or replaced by a link since cannot redirect it. True when
// it went.
bool removeAt(int folderFd, const char* name, bool isFolder);
// Removes the empty folder at `path`. True when it went.
bool removeEmptyFolder(const std::string& path);

// Writes all of `bytes` to the open descriptor (an interrupted write goes
// on). False when the descriptor takes no more (a closed pipe, a full disk).
bool writeAll(int fd, std::string_view bytes);
// Whether the open descriptor is a terminal someone watches.
bool isTerminal(int fd);

// The process's working folder; empty when it cannot be read (removed, or
// longer than 4096 bytes).
std::string workingFolder();

// Where the link at `path` points, as written in it; nothing when `path` is
// not a link or its target is longer than a path may be.
std::optional<std::string> linkTarget(const std::string& path);
// The device and inode of the folder at `path`, following links; nothing
// when it is missing or not a folder.
std::optional<std::pair<std::uint64_t, std::uint64_t>> folderDeviceAndInode(const std::string& path);

// The folder a walk starts from, for a start path as the user named it:
// absolute, with "." and ".." gone and every symbolic link on the way
// resolved, once. Every path the walk reports is then the file's own path,
// which a removal reaches again without following a link and which compares
// equal to the same file's path from any other source. Unchanged when it
// cannot be resolved.
std::string resolveStartFolder(const std::string& path);

// Drive types as the Windows services report them; the scanner maps them to
// its class bits.
enum class DriveType { Unknown = 0, NoRootDir = 1, Removable = 2, Fixed = 3, Remote = 4, CdRom = 5, RamDisk = 6 };

struct LogicalDrive {
    std::string root;        // mount point, plays the role of "C:"
    DriveType type = DriveType::Unknown;
    std::string fileSystem;  // "ext4"
    std::string label;       // volume label, empty when none
    std::string source;      // mount source, e.g. "/dev/sda1"
};

// The label a mounted local disk file system keeps in itself, asked of the
// file system through its mount point (ext2/3/4, btrfs, xfs, f2fs); empty
// when it has none or cannot tell.
std::string readFileSystemLabel(const std::string& mountPoint);

// Where the drive list is read from; tests point these at fixtures.
struct DriveSources {
    std::string mountinfo = "/proc/self/mountinfo";
    std::string sysBlock = "/sys/block";
    std::string byLabel = "/dev/disk/by-label";
    // Asked for the label of a local disk where the by-label folder is
    // missing (containers, systems without udev).
    std::string (*fileSystemLabel)(const std::string& mountPoint) = readFileSystemLabel;
};

// One line of a mount table in the /proc/self/mountinfo form, its escapes
// (\ooo) undone in the root, mount point, type and source.
struct MountEntry {
    std::string devId, root, mountPoint, fsType, source, superOptions;
};
// The lines of a mount table that carry every field a drive needs; others
// are passed over.
std::vector<MountEntry> parseMountInfo(std::string_view text);

// The mounted file systems that have a root folder (types other than
// NoRootDir), in mount-point order: one drive per file system and mount root,
// so btrfs subvolume mounts are drives of their own. A bind mount of a
// sub-folder is no drive where a mount of its file system's root (or of an
// enclosing folder) is visible, and never hides that mount; a bind-mounted
// single file is never a drive.
std::vector<LogicalDrive> logicalDrives(const DriveSources& sources = {});
// The same over a mount table given as text (sources.mountinfo unused).
std::vector<LogicalDrive> logicalDrivesFrom(std::string_view mountinfo, const DriveSources& sources);
// Type of the drive whose root is `root` (NoRootDir when no such drive).
DriveType driveType(const std::string& root, const DriveSources& sources = {});

// Classifies one file-system type; `removableDisk` says whether the block
// device behind it is marked removable.
DriveType classifyFileSystem(std::string_view fsType, bool removableDisk);

// Special folders by the Windows identifiers the scanner uses (0 desktop,
// 5 documents, ..., 255 temporary folder). Empty when there is none.
std::string specialFolderPath(int id);
// $TMPDIR, else /tmp; never ends with "/" unless it is "/".
std::string tempFolder();
// The user's home folder ($HOME, else the password database).
std::string homeFolder();
// Every user's home a scan run by root looks into: /root and each folder
// (not a link) directly under /home; for anyone else their own home.
std::vector<std::string> homeFolders();
// The folder of the running executable (the application folder), unless a
// test or a tool has set another one.
std::string applicationFolder();
void setApplicationFolder(const std::string& folder);  // empty: back to the executable's
// Where the read-only data (Lang/, loading.gif, Help.html) lies: for an
// installed program `programFolder`/../share/voze-vornix when that folder
// exists, else `programFolder` itself (the build tree, a copied folder).
std::string dataFolderFor(const std::string& programFolder);
// dataFolderFor(applicationFolder()).
std::string dataFolder();
// Where the program writes its own files (list files, the log): the
// application folder when the program is not installed and that folder is
// the user's own, nobody else can write it and the user can (private_files.h),
// else userDataFolder() (an installed program never writes next to itself,
// not even when run by root).
std::string userFilesFolder();
// Where the program keeps what it can make again (voze-vornix in the cache
// base folder of private_files.h), made on first use; empty when it cannot
// be or is not safe.
std::string userCacheFolder();
// voze-vornix in the data base folder of private_files.h (made, with its
// parents, when missing): what the program keeps for the user between runs,
// whatever folder the program itself is in.
std::string userDataFolder();


// Joins a folder and a name with one "/" (a folder ending in "/" gets none).
std::string joinPath(std::string_view folder, std::string_view name);

}  // namespace vv::platform
