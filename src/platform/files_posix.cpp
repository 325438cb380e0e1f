#include "platform/files.h"
#include "platform/private_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <pwd.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <new>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace vv::platform {

namespace {

FileTime toFileTime(const struct statx_timestamp& t, bool valid) {
    return FileTime{t.tv_sec, t.tv_nsec, valid};
}

// The fields a size fetch asks for: the identity comes in the same call.
constexpr unsigned kSizeAndIdentity = STATX_SIZE | STATX_INO | STATX_CTIME;

FileIdentity identityOf(const struct statx& sx) {
    if (!(sx.stx_mask & STATX_INO) || !(sx.stx_mask & STATX_CTIME)) return {};
    if (!(sx.stx_mask & STATX_SIZE)) return {};
    return FileIdentity{makedev(sx.stx_dev_major, sx.stx_dev_minor), sx.stx_ino,
                        std::int64_t(sx.stx_ctime.tv_sec) * 1000000000 + sx.stx_ctime.tv_nsec, sx.stx_size};
}

std::optional<FileInfo> statxAt(int dirFd, const char* name, int flags) {
    struct statx sx {};
    if (statx(dirFd, name, flags | AT_NO_AUTOMOUNT, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return std::nullopt;
    FileInfo info;
    const bool isDir = S_ISDIR(sx.stx_mode);
    if (isDir) info.attributes |= attr::Directory;
    if (S_ISREG(sx.stx_mode)) info.attributes |= attr::Archive;
    // Read-only: the owner may not write it (the closest match to the
    // Windows flag, which is about the file, not about who asks).
    if (!(sx.stx_mode & S_IWUSR)) info.attributes |= attr::ReadOnly;
    info.size = sx.stx_size;
    info.lastWrite = toFileTime(sx.stx_mtime, true);
    info.lastAccess = toFileTime(sx.stx_atime, true);
    info.creation = toFileTime(sx.stx_btime, (sx.stx_mask & STATX_BTIME) != 0);
    info.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    info.mode = sx.stx_mode;
    info.identity = identityOf(sx);
    return info;
}

std::uint32_t hiddenBit(std::string_view name) {
    return (!name.empty() && name[0] == '.') ? attr::Hidden : 0;
}

std::string readFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

bool isDirectoryPath(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string g_applicationFolder;

}  // namespace

std::optional<FileInfo> statAt(int dirFd, const char* name) {
    return statxAt(dirFd, name, AT_SYMLINK_NOFOLLOW);
}

std::optional<FileInfo> statPath(const std::string& path) {
    return statxAt(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW);
}

// ---- DirectoryListing --------------------------------------------------------

// The listing reads the folder with getdents64 into its own buffer instead of
// going through fdopendir/readdir: fdopendir spends an fstat and an fcntl on
// every folder, a quarter of the system calls of a walk.
namespace {
struct RawDirent64 {
    std::uint64_t d_ino;
    std::int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};
constexpr std::size_t kReadSize = 32768;
// One read's worth of entries, held at its own size.
struct Chunk {
    std::unique_ptr<char[]> data;
    std::size_t length = 0;
    // Read ahead with a `sizeWanted`, which judged every file and link in it.
    bool judged = false;
    // The entries it accepted, in order: where each starts in the chunk, and
    // its size and identity when they could be read.
    struct Wanted {
        std::uint32_t at;
        bool sizeKnown;
        std::uint64_t size;
        FileIdentity identity;
    };
    std::vector<Wanted> wanted;
};
struct ListingState {
    int fd;
    // Read ahead, from `ahead[aheadNext]` on not reached yet. Most folders
    // fit one chunk: a vector costs one allocation where a deque took two.
    std::vector<Chunk> ahead;
    std::size_t aheadNext = 0;
    std::size_t aheadBytes = 0;
    bool ended = false;       // the folder held nothing more after `ahead`
    Chunk held;               // the chunk next() walks through, when read ahead
    const char* data = nullptr;  // entries next() walks through
    std::size_t length = 0;
    std::size_t position = 0;
    std::size_t nextSize = 0;  // the first of held.wanted not reached yet
    std::unique_ptr<char[]> buffer;  // for reads made by next() itself
};
ListingState* state(void* p) { return static_cast<ListingState*>(p); }

bool isDotOrDotDot(const char* n) { return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)); }

unsigned char typeOfMode(std::uint32_t mode) {
    if (S_ISDIR(mode)) return DT_DIR;
    if (S_ISREG(mode)) return DT_REG;
    if (S_ISLNK(mode)) return DT_LNK;
    if (S_ISFIFO(mode)) return DT_FIFO;
    if (S_ISSOCK(mode)) return DT_SOCK;
    if (S_ISCHR(mode)) return DT_CHR;
    if (S_ISBLK(mode)) return DT_BLK;
    return DT_UNKNOWN;
}

// Where the file system gives no type, the entry's own type is asked for
// and written into it, so that whoever reads the entry next need not ask.
void typeInPlace(int dirFd, RawDirent64& entry) {
    if (entry.d_type != DT_UNKNOWN) return;
    struct statx sx {};
    if (statx(dirFd, entry.d_name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE, &sx) == 0)
        entry.d_type = typeOfMode(sx.stx_mode);
}
}  // namespace

DirectoryListing::~DirectoryListing() { close(); }

DirectoryListing::DirectoryListing(DirectoryListing&& other) noexcept { *this = std::move(other); }

DirectoryListing& DirectoryListing::operator=(DirectoryListing&& other) noexcept {
    if (this != &other) {
        close();
        dir_ = other.dir_;
        name_ = other.name_;
        type_ = other.type_;
        infoFetched_ = other.infoFetched_;
        info_ = other.info_;
        sizeFetched_ = other.sizeFetched_;
        size_ = other.size_;
        identity_ = other.identity_;
        other.dir_ = nullptr;
        other.name_ = {};
    }
    return *this;
}

DirectoryListing DirectoryListing::open(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno == ELOOP) {
        // A root given as a link to a folder ("/home" -> "/usr/home") is what
        // the user asked for; only links met during a walk are not followed.
        fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    return fromFd(fd);
}

DirectoryListing DirectoryListing::openChild(const char* name) const {
    if (!dir_) return {};
    return openChildAt(fd(), name);
}

DirectoryListing DirectoryListing::openChildAt(int dirFd, const char* name) {
    if (dirFd < 0) return {};
    return fromFd(::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW));
}

DirectoryListing DirectoryListing::fromFd(int fd) {
    DirectoryListing listing;
    if (fd < 0) return listing;
    auto* st = new (std::nothrow) ListingState;
    if (!st) {
        ::close(fd);
        return listing;
    }
    st->fd = fd;
    listing.dir_ = st;
    return listing;
}

void DirectoryListing::close() {
    if (dir_) {
        ::close(state(dir_)->fd);
        delete state(dir_);
    }
    dir_ = nullptr;
    name_ = {};
}

bool DirectoryListing::readAhead(std::size_t maxBytes, std::vector<std::string>& folders,
                                 const std::function<bool(std::string_view)>& sizeWanted) {
    if (!dir_) return true;
    ListingState* st = state(dir_);
    // What was read already and not reached by next(): the rest of the
    // entries it is going through and chunks read ahead before. Their
    // sub-folders come first, typed in place where the file system left them
    // untyped.
    const auto foldersIn = [st, &folders](char* data, std::size_t from, std::size_t length) {
        for (std::size_t at = from; at < length;) {
            auto* entry = reinterpret_cast<RawDirent64*>(data + at);
            at += entry->d_reclen;
            if (isDotOrDotDot(entry->d_name)) continue;
            typeInPlace(st->fd, *entry);
            if (entry->d_type == DT_DIR) folders.emplace_back(entry->d_name);
        }
    };
    foldersIn(const_cast<char*>(st->data), st->position, st->length);
    for (std::size_t k = st->aheadNext; k < st->ahead.size(); ++k)
        foldersIn(st->ahead[k].data.get(), 0, st->ahead[k].length);
    if (st->ended) return true;
    thread_local std::unique_ptr<char[]> scratch(new char[kReadSize]);
    do {
        const long n = ::syscall(SYS_getdents64, st->fd, scratch.get(), kReadSize);
        if (n <= 0) {
            // A read error ends the listing here, as it would in next().
            st->ended = true;
            break;
        }
        Chunk chunk{std::unique_ptr<char[]>(new char[std::size_t(n)]), std::size_t(n), bool(sizeWanted), {}};
        std::memcpy(chunk.data.get(), scratch.get(), chunk.length);
        for (std::size_t at = 0; at < chunk.length;) {
            auto* entry = reinterpret_cast<RawDirent64*>(chunk.data.get() + at);
            at += entry->d_reclen;
            if (isDotOrDotDot(entry->d_name)) continue;
            typeInPlace(st->fd, *entry);
            if (entry->d_type == DT_DIR) {
                folders.emplace_back(entry->d_name);
            } else if ((entry->d_type == DT_REG || entry->d_type == DT_LNK) && sizeWanted && sizeWanted(entry->d_name)) {
                struct statx sx {};
                const bool read = statx(st->fd, entry->d_name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT |
                                        AT_STATX_DONT_SYNC, kSizeAndIdentity, &sx) == 0;
                const bool known = read && (sx.stx_mask & STATX_SIZE);
                chunk.wanted.push_back({std::uint32_t(at - entry->d_reclen), known, known ? sx.stx_size : 0,
                                        read ? identityOf(sx) : FileIdentity{}});
            }
        }
        st->aheadBytes += chunk.length;
        st->ahead.push_back(std::move(chunk));
    } while (st->aheadBytes < maxBytes);
    return st->ended;
}

std::size_t DirectoryListing::bytesAhead() const { return dir_ ? state(dir_)->aheadBytes : 0; }

std::size_t DirectoryListing::readFirst() {
    if (!dir_) return 0;
    ListingState* st = state(dir_);
    if (st->ended || st->length != 0 || !st->ahead.empty()) return 0;
    if (!st->buffer) st->buffer.reset(new (std::nothrow) char[kReadSize]);
    const long n = st->buffer ? ::syscall(SYS_getdents64, st->fd, st->buffer.get(), kReadSize) : 0;
    if (n <= 0) return 0;
    st->data = st->buffer.get();
    st->length = std::size_t(n);
    st->position = 0;
    return std::size_t(n);
}

bool DirectoryListing::next() {
    if (!dir_) return false;
    ListingState* st = state(dir_);
    infoFetched_ = false;
    info_.reset();
    sizeFetched_ = false;
    identity_ = {};
    wanted_ = Wanted::Unknown;
    if (st->position >= st->length) {
        st->position = 0;
        st->length = 0;
        st->held = Chunk{};
        st->nextSize = 0;
        if (st->aheadNext < st->ahead.size()) {
            st->held = std::move(st->ahead[st->aheadNext++]);
            if (st->aheadNext == st->ahead.size()) {
                st->ahead.clear();
                st->aheadNext = 0;
            }
            st->aheadBytes -= st->held.length;
            st->data = st->held.data.get();
            st->length = st->held.length;
        } else if (!st->ended) {
            // Made on the first read of its own: a listing read ahead whole
            // never needs one.
            if (!st->buffer) st->buffer.reset(new (std::nothrow) char[kReadSize]);
            const long n = st->buffer ? ::syscall(SYS_getdents64, st->fd, st->buffer.get(), kReadSize) : 0;
            if (n > 0) {
                st->data = st->buffer.get();
                st->length = std::size_t(n);
            }
        }
        if (st->length == 0) {
            name_ = {};
            type_ = DT_UNKNOWN;
            return false;
        }
    }
    const auto* entry = reinterpret_cast<const RawDirent64*>(st->data + st->position);
    const auto& wanted = st->held.wanted;
    if (st->nextSize < wanted.size() && wanted[st->nextSize].at == st->position) {
        wanted_ = Wanted::Yes;
        sizeFetched_ = wanted[st->nextSize].sizeKnown;
        size_ = wanted[st->nextSize].size;
        identity_ = wanted[st->nextSize].identity;
        ++st->nextSize;
    } else if (st->held.judged && (entry->d_type == DT_REG || entry->d_type == DT_LNK)) {
        wanted_ = Wanted::No;
    }
    st->position += entry->d_reclen;
    name_ = std::string_view(entry->d_name);
    type_ = entry->d_type;
    return true;
}

bool DirectoryListing::isDirectory() {
    if (type_ != DT_UNKNOWN) return type_ == DT_DIR;
    const FileInfo* i = info();
    return i && (i->attributes & attr::Directory);
}

bool DirectoryListing::isFileOrLink() {
    if (type_ != DT_UNKNOWN) return type_ == DT_REG || type_ == DT_LNK;
    const FileInfo* i = info();
    return i && (S_ISREG(i->mode) || S_ISLNK(i->mode));
}

std::uint32_t DirectoryListing::cheapAttributes() {
    std::uint32_t bits = hiddenBit(name_);
    if (type_ == DT_DIR) return bits | attr::Directory;
    if (type_ == DT_REG) return bits | attr::Archive;
    if (type_ == DT_UNKNOWN) {
        const FileInfo* i = info();
        if (i) bits |= i->attributes & (attr::Directory | attr::Archive);
    }
    return bits;
}

const FileInfo* DirectoryListing::info() {
    if (!infoFetched_) {
        infoFetched_ = true;
        if (dir_ && !name_.empty()) {
            info_ = statAt(fd(), name_.data());
            if (info_) info_->attributes |= hiddenBit(name_);
        }
    }
    return info_ ? &*info_ : nullptr;
}

std::uint64_t DirectoryListing::size() {
    if (infoFetched_) return info_ ? info_->size : 0;
    if (!sizeFetched_) {
        sizeFetched_ = true;
        size_ = 0;
        identity_ = {};
        struct statx sx {};
        if (dir_ && !name_.empty() &&
            statx(fd(), name_.data(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC, kSizeAndIdentity,
                  &sx) == 0) {
            if (sx.stx_mask & STATX_SIZE) size_ = sx.stx_size;
            identity_ = identityOf(sx);
        }
    }
    return size_;
}

FileIdentity DirectoryListing::identity() {
    if (infoFetched_) return info_ ? info_->identity : FileIdentity{};
    size();
    return identity_;
}

int DirectoryListing::fd() const { return dir_ ? state(dir_)->fd : -1; }

std::uint64_t DirectoryListing::device() const {
    struct stat st {};
    if (!dir_ || ::fstat(fd(), &st) != 0) return 0;
    return st.st_dev;
}

std::optional<FolderEntry> lookAtFolderEntry(int dirFd, const char* name, std::uint64_t parentDevice) {
    struct statx sx {};
    if (statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
              STATX_TYPE | STATX_INO | STATX_MTIME | STATX_CTIME, &sx) != 0)
        return std::nullopt;
    FolderEntry entry;
    entry.changedSeconds[0] = sx.stx_mtime.tv_sec;
    entry.changedNanoseconds[0] = sx.stx_mtime.tv_nsec;
    entry.changedSeconds[1] = sx.stx_ctime.tv_sec;
    entry.changedNanoseconds[1] = sx.stx_ctime.tv_nsec;
    entry.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    entry.inode = sx.stx_ino;
    const auto marked = [&sx](std::uint64_t bit) { return (sx.stx_attributes_mask & bit) != 0; };
    const auto set = [&sx](std::uint64_t bit) { return (sx.stx_attributes & bit) != 0; };
    if (marked(STATX_ATTR_AUTOMOUNT) && set(STATX_ATTR_AUTOMOUNT)) entry.otherFileSystem = true;
    else if (marked(STATX_ATTR_MOUNT_ROOT)) entry.otherFileSystem = set(STATX_ATTR_MOUNT_ROOT);
    else entry.otherFileSystem = entry.device != parentDevice;
    return entry;
}

bool folderUnchangedSince(int fd, const FolderEntry& entry) {
    struct statx sx {};
    if (fd < 0 || statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_NLINK | STATX_MTIME | STATX_CTIME, &sx) != 0)
        return false;
    return sx.stx_ino == entry.inode && sx.stx_nlink > 0 && sx.stx_mtime.tv_sec == entry.changedSeconds[0] &&
           sx.stx_mtime.tv_nsec == entry.changedNanoseconds[0] && sx.stx_ctime.tv_sec == entry.changedSeconds[1] &&
           sx.stx_ctime.tv_nsec == entry.changedNanoseconds[1];
}

std::optional<ThreadTimes> threadTimes() {
    const int fd = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char text[128];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return std::nullopt;
    text[n] = '\0';
    ThreadTimes times;
    char* end = nullptr;
    times.running = std::strtoll(text, &end, 10);
    if (end == text) return std::nullopt;
    char* rest = end;
    times.waitingForProcessor = std::strtoll(rest, &end, 10);
    if (end == rest) return std::nullopt;
    return times;
}

std::optional<bool> rotationalDevice(std::uint64_t device) {
    // A partition's queue is its disk's: one level up from the partition.
    const std::string base = "/sys/dev/block/" + std::to_string(major(device)) + ":" + std::to_string(minor(device));
    for (const char* queue : {"/queue/rotational", "/../queue/rotational"}) {
        const int fd = ::open((base + queue).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        ::close(fd);
        if (n == 1 && (c == '0' || c == '1')) return c == '1';
    }
    return std::nullopt;
}

bool folderExists(const std::string& path) { return !path.empty() && isDirectoryPath(path); }

int folderOpenError(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

std::string resolveStartFolder(const std::string& path) {
    if (path.empty()) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

// ---- drives --------------------------------------------------------------------

DriveType classifyFileSystem(std::string_view fs, bool removableDisk) {
    static constexpr std::string_view disk[] = {"ext2", "ext3", "ext4", "xfs", "btrfs", "f2fs", "jfs",
                                                "zfs", "overlay", "vfat", "exfat", "ntfs", "ntfs3",
                                                "fuseblk", "msdos", "reiserfs", "hfsplus"};
    static constexpr std::string_view cd[] = {"iso9660", "udf", "squashfs"};
    static constexpr std::string_view remote[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "9p", "ceph"};
    static constexpr std::string_view ram[] = {"tmpfs", "ramfs"};
    auto in = [fs](const auto& list) { return std::find(std::begin(list), std::end(list), fs) != std::end(list); };
    if (in(disk)) return removableDisk ? DriveType::Removable : DriveType::Fixed;
    if (in(cd)) return DriveType::CdRom;
    if (in(remote)) return DriveType::Remote;
    if (in(ram)) return DriveType::RamDisk;
    return DriveType::NoRootDir;
}

namespace {

// mountinfo escapes blanks, tabs, newlines and backslashes as \ooo.
std::string unescapeOctal(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() &&
            std::all_of(s.begin() + i + 1, s.begin() + i + 4, [](char c) { return c >= '0' && c <= '7'; })) {
            out += char(((s[i + 1] - '0') << 6) | ((s[i + 2] - '0') << 3) | (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// /dev/disk/by-label names escape unsafe bytes as \xNN.
std::string unescapeHex(std::string_view s) {
    std::string out;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x' &&
            hex(s[i + 2]) >= 0 && hex(s[i + 3]) >= 0) {
            out += char(hex(s[i + 2]) * 16 + hex(s[i + 3]));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::vector<std::string_view> splitBlanks(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

std::vector<std::string_view> splitOptions(std::string_view options) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= options.size()) {
        std::size_t comma = options.find(',', start);
        if (comma == std::string_view::npos) comma = options.size();
        out.push_back(options.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

std::string baseName(std::string_view path) {
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The device node a mount source names, links resolved ("/dev/mapper/vg-root"
// is "/dev/dm-0"); empty when the source is no existing absolute path.
std::string deviceNode(const std::string& source) {
    if (source.empty() || source[0] != '/') return {};
    char* real = ::realpath(source.c_str(), nullptr);
    if (!real) return {};
    std::string node(real);
    std::free(real);
    return node;
}

bool isRemovableBlockDevice(const std::string& source, const std::string& node, const std::string& sysBlock) {
    if (source.rfind("/dev/", 0) != 0 && node.rfind("/dev/", 0) != 0) return false;
    std::string dev = baseName(node.empty() ? source : node);
    if (dev.empty()) return false;
    // A whole disk has its own folder; a partition lives inside its disk's.
    std::string whole = sysBlock + "/" + dev + "/removable";
    if (::access(whole.c_str(), R_OK) == 0) return readFirstLine(whole) == "1";
    DIR* dir = ::opendir(sysBlock.c_str());
    if (!dir) return false;
    bool removable = false;
    while (dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        std::string disk = sysBlock + "/" + e->d_name;
        if (isDirectoryPath(disk + "/" + dev)) {
            removable = readFirstLine(disk + "/removable") == "1";
            break;
        }
    }
    ::closedir(dir);
    return removable;
}

// The label whose by-label link leads to the mount's device. Both sides are
// compared with their links resolved, so a device-mapper volume (LVM, LUKS)
// mounted as /dev/mapper/NAME is found behind the link to ../../dm-N.
// Where the folder is missing, a local disk's label is asked of its file
// system instead; nothing else is: a remote mount, or a disk file system run
// by a program (FUSE), could keep the list waiting on its answer.
std::string volumeLabel(const MountEntry& m, const std::string& node, const DriveSources& sources, DriveType type) {
    const std::string& source = m.source;
    const std::string& byLabel = sources.byLabel;
    DIR* dir = ::opendir(byLabel.c_str());
    if (!dir) {
        const bool localDisk =
            (type == DriveType::Fixed || type == DriveType::Removable) && m.fsType.rfind("fuse", 0) != 0;
        const std::string& mountPoint = m.mountPoint;
        return errno == ENOENT && localDisk && sources.fileSystemLabel ? sources.fileSystemLabel(mountPoint)
                                                                        : std::string();
    }
    if (source.rfind("/dev/", 0) != 0 && node.empty()) {
        ::closedir(dir);
        return {};
    }
    const std::string dev = baseName(node.empty() ? source : node);
    std::string label;
    while (dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        const std::string link = byLabel + "/" + e->d_name;
        bool same = false;
        if (!node.empty()) {
            if (char* real = ::realpath(link.c_str(), nullptr)) {
                same = node == real;
                std::free(real);
            }
        }
        if (!same) {
            // Sources that name no device here (a made-up machine): by name.
            char target[4096];
            ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
            same = n > 0 && baseName(std::string_view(target, size_t(n))) == dev;
        }
        if (same) {
            label = unescapeHex(e->d_name);
            break;
        }
    }
    ::closedir(dir);
    return label;
}

using Mount = MountEntry;

}  // namespace

std::string readFileSystemLabel(const std::string& mountPoint) {
    // O_NOFOLLOW and O_DIRECTORY: a mount point swapped for a link or a file
    // is not looked behind; O_NONBLOCK keeps the open from waiting.
    const int fd = ::open(mountPoint.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    char label[FSLABEL_MAX + 1] = {};
    const bool ok = ::ioctl(fd, FS_IOC_GETFSLABEL, label) == 0;
    ::close(fd);
    if (!ok) return {};
    label[FSLABEL_MAX] = '\0';
    return label;
}

namespace {

// Whether the mount shows its file system from the file system's own root:
// "/", or for btrfs the root of the subvolume it mounts ("subvol=/@home").
bool showsOwnRoot(const Mount& m) {
    if (m.root == "/") return true;
    if (m.fsType != "btrfs") return false;
    for (std::string_view option : splitOptions(m.superOptions))
        if (option.rfind("subvol=", 0) == 0) return unescapeOctal(option.substr(7)) == m.root;
    return true;  // no subvolume named: nothing tells a bind mount apart
}

bool isAncestorOrSame(const std::string& ancestor, const std::string& path) {
    if (ancestor == "/" || ancestor == path) return true;
    return path.size() > ancestor.size() && path.compare(0, ancestor.size(), ancestor) == 0 &&
           path[ancestor.size()] == '/';
}

// A mount of something that is not a folder (a bind-mounted file). Looked
// at only for bind mounts, never triggering an automount; a mount point that
// cannot be looked at counts as a folder.
bool mountsAFile(const std::string& mountPoint) {
    struct statx sx {};
    if (statx(AT_FDCWD, mountPoint.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE, &sx) != 0) return false;
    return !S_ISDIR(sx.stx_mode);
}

}  // namespace

std::vector<MountEntry> parseMountInfo(std::string_view text) {
    std::vector<MountEntry> mounts;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const auto fields = splitBlanks(text.substr(pos, end - pos));
        pos = end + 1;
        // Six fixed fields come before the optional ones and their "-" end
        // mark; a "-" among the fixed ones is a value, not the mark.
        if (fields.size() < 6) continue;
        auto dash = std::find(fields.begin() + 6, fields.end(), std::string_view("-"));
        if (dash == fields.end() || fields.end() - dash < 3) continue;
        mounts.push_back(MountEntry{std::string(fields[2]), unescapeOctal(fields[3]), unescapeOctal(fields[4]),
                                    unescapeOctal(dash[1]), unescapeOctal(dash[2]),
                                    fields.end() - dash > 3 ? std::string(dash[3]) : ""});
    }
    return mounts;
}

std::vector<LogicalDrive> logicalDrives(const DriveSources& sources) {
    std::ifstream in(sources.mountinfo, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return logicalDrivesFrom(text, sources);
}

std::vector<LogicalDrive> logicalDrivesFrom(std::string_view mountinfo, const DriveSources& sources) {
    // A later mount on the same mount point hides the earlier one.
    std::map<std::string, Mount> byMountPoint;
    for (MountEntry& m : parseMountInfo(mountinfo)) byMountPoint[m.mountPoint] = std::move(m);
    struct Candidate {
        const Mount* mount;
        DriveType type;
    };
    std::vector<Candidate> candidates;
    for (const auto& [mountPoint, m] : byMountPoint) {  // map order = mount-point order
        const std::string node = deviceNode(m.source);
        DriveType type = classifyFileSystem(m.fsType, isRemovableBlockDevice(m.source, node, sources.sysBlock));
        if (type == DriveType::NoRootDir) continue;
        if (!showsOwnRoot(m) && mountsAFile(mountPoint)) continue;
        candidates.push_back({&m, type});
    }
    std::vector<LogicalDrive> drives;
    std::vector<std::pair<std::string, std::string>> taken;  // (device, mount root) already a drive
    for (const Candidate& c : candidates) {
        const Mount& m = *c.mount;
        if (std::find(taken.begin(), taken.end(), std::make_pair(m.devId, m.root)) != taken.end()) continue;
        if (!showsOwnRoot(m)) {
            // A bind mount of a sub-folder: the file system is a drive through
            // a mount of its own root, or of a folder that encloses this one.
            // Only where none is visible (a container given one folder of a
            // disk) does the bind mount stand for it.
            const bool covered = std::any_of(candidates.begin(), candidates.end(), [&m](const Candidate& other) {
                const Mount& o = *other.mount;
                if (&o == &m || o.devId != m.devId || !isAncestorOrSame(o.root, m.root)) return false;
                return showsOwnRoot(o) || o.root != m.root;  // the same root: the first of them stays
            });
            if (covered) continue;
        }
        taken.emplace_back(m.devId, m.root);
        const std::string node = deviceNode(m.source);
        drives.push_back(
            LogicalDrive{m.mountPoint, c.type, m.fsType, volumeLabel(m, node, sources, c.type), m.source});
    }
    return drives;
}

DriveType driveType(const std::string& root, const DriveSources& sources) {
    for (const auto& d : logicalDrives(sources))
        if (d.root == root) return d.type;
    return DriveType::NoRootDir;
}

// ---- folders -----------------------------------------------------------------

std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit, bool whole) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> out;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && !(whole && std::uint64_t(st.st_size) > limit)) {
        std::string bytes(std::min<std::uint64_t>(limit, std::uint64_t(st.st_size)), '\0');
        std::size_t done = 0;
        bool failed = false;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) failed = true;
            if (n <= 0) break;
            done += std::size_t(n);
        }
        if (!failed) {
            bytes.resize(done);
            out = std::move(bytes);
        }
    }
    ::close(fd);
    return out;
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(geteuid())) return pw->pw_dir;
    return "/";
}

std::vector<std::string> homeFolders() {
    if (::geteuid() != 0) return {homeFolder()};
    std::vector<std::string> homes{"/root"};
    if (DIR* dir = ::opendir("/home")) {
        std::vector<std::string> names;
        while (const dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            struct stat st {};
            if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
                names.push_back("/home/" + name);
        }
        ::closedir(dir);
        std::sort(names.begin(), names.end());
        homes.insert(homes.end(), names.begin(), names.end());
    }
    return homes;
}

std::string tempFolder() {
    std::string dir;
    if (const char* t = std::getenv("TMPDIR"); t && *t) dir = t;
    else dir = "/tmp";
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

namespace {

std::string xdgDir(const char* var, const std::string& fallback) {
    if (const char* v = std::getenv(var); v && *v == '/') return v;
    return homeFolder() + "/" + fallback;
}

// Reads XDG_<NAME>_DIR from user-dirs.dirs ("$HOME/Desktop" form).
std::string xdgUserDir(const std::string& name, const std::string& fallback) {
    std::ifstream in(xdgDir("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs");
    std::string line, prefix = "XDG_" + name + "_DIR=";
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) != 0) continue;
        std::string value = line.substr(prefix.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) value = homeFolder() + value.substr(5);
        if (!value.empty() && value.front() == '/') return value;
    }
    return homeFolder() + "/" + fallback;
}

}  // namespace

std::string specialFolderPath(int id) {
    const std::string dataHome = xdgDir("XDG_DATA_HOME", ".local/share");
    switch (id) {
    case 0: return xdgUserDir("DESKTOP", "Desktop");
    case 5: return xdgUserDir("DOCUMENTS", "Documents");
    case 7: return xdgDir("XDG_CONFIG_HOME", ".config") + "/autostart";
    case 8: {
        std::string recent = dataHome + "/RecentDocuments";
        return isDirectoryPath(recent) ? recent : dataHome;
    }
    case 11: return dataHome + "/applications";
    case 20: {
        std::string fonts = dataHome + "/fonts";
        return isDirectoryPath(fonts) ? fonts : std::string("/usr/share/fonts");
    }
    case 22: return "/usr/share/applications";
    case 24: return "/etc/xdg/autostart";
    case 25: return {};
    case 36: return "/";
    case 37: return "/usr/lib";
    case 38: return isDirectoryPath("/opt") ? "/opt" : "/usr";
    case 255: return tempFolder();
    default: return {};
    }
}

void setApplicationFolder(const std::string& folder) { g_applicationFolder = folder; }

std::string applicationFolder() {
    if (!g_applicationFolder.empty()) return g_applicationFolder;
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string exe(buf, size_t(n));
    auto slash = exe.rfind('/');
    return slash == 0 ? "/" : exe.substr(0, slash);
}

#ifndef VV_DATA_FROM_BIN
#define VV_DATA_FROM_BIN "../share/voze-vornix"
#endif

std::string dataFolderFor(const std::string& programFolder) {
    // The ".." steps are taken by name: the program folder comes resolved
    // from /proc/self/exe, so no link can make them mean something else.
    std::vector<std::string> parts;
    std::string joined = programFolder + "/" VV_DATA_FROM_BIN;
    for (size_t pos = 0; pos <= joined.size();) {
        size_t end = joined.find('/', pos);
        if (end == std::string::npos) end = joined.size();
        std::string part = joined.substr(pos, end - pos);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        pos = end + 1;
    }
    std::string installed;
    for (const auto& part : parts) installed += "/" + part;
    if (!programFolder.empty() && programFolder.front() == '/' && isDirectoryPath(installed)) return installed;
    return programFolder;
}

std::string dataFolder() { return dataFolderFor(applicationFolder()); }

std::string userFilesFolder() {
    std::string app = applicationFolder();
    bool installed = dataFolderFor(app) != app;
    // Next to the program only in a folder of the user's own that nobody
    // else can write: root running a copy built in someone's home would
    // otherwise write and trust files that user can replace.
    if (!installed && ::access(app.c_str(), W_OK) == 0 && isPrivateFolder(app)) return app;
    return userDataFolder();
}

namespace {

// `base`/voze-vornix, made when missing. A failure is not told here: opening
// a file in the folder meets it again and names it.
std::string ownFolderIn(BaseFolder base) {
    const std::string dir = joinPath(baseFolder(base), "voze-vornix");
    std::string ignored;
    PrivateFolder::open(dir, true, ignored);
    return dir;
}

}  // namespace

std::string userCacheFolder() {
    std::string error;
    const std::string base = baseFolder(BaseFolder::Cache, &error);
    if (!error.empty()) return {};
    const std::string dir = joinPath(base, "voze-vornix");
    return PrivateFolder::open(dir, true, error).isOpen() ? dir : std::string();
}

std::string userDataFolder() { return ownFolderIn(BaseFolder::Data); }

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string out;
    out.reserve(folder.size() + name.size() + 1);
    out.append(folder);
    if (out.empty() || out.back() != '/') out += '/';
    out.append(name);
    return out;
}

}  // namespace vv::platform
