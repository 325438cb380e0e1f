// Listing folders and looking at their entries: stat on byte paths, the
// DirectoryListing a walk reads its folders with, and the few questions a
// walk asks of a folder, a device or its own thread.
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/resource.h>
#include <sys/stat.h>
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

bool isDirectoryPath(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::optional<FileInfo> statAt(int dirFd, const char* name) {
    return statxAt(dirFd, name, AT_SYMLINK_NOFOLLOW);
}

std::optional<FileInfo> statPath(const std::string& path) {
    return statxAt(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW);
}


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

// The length of an entry's name, from its record rather than a search from
// its start: the kernel pads a record to 8 bytes after the name's NUL, so
// the NUL is the first zero in the record's last 8 bytes that come after
// its fixed fields.
std::size_t nameLength(const RawDirent64& entry) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    constexpr std::size_t kNameAt = offsetof(RawDirent64, d_name);
    static_assert(kNameAt == 19);
    if (entry.d_reclen >= 24 && entry.d_reclen % 8 == 0) {
        const std::size_t from = std::size_t(entry.d_reclen) - 8;
        std::uint64_t word;
        std::memcpy(&word, reinterpret_cast<const char*>(&entry) + from, 8);
        // Bytes before the name (a record of 24 bytes starts its last 8 in
        // the fixed fields) count as not zero.
        if (from < kNameAt) word |= ~std::uint64_t(0) >> (8 * (8 - (kNameAt - from)));
        const std::uint64_t zero = (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
        if (zero) return from + std::size_t(__builtin_ctzll(zero) / 8) - kNameAt;
    }
#endif
    return std::strlen(entry.d_name);
}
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
    int fd = -1;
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

// Listing states kept for reuse on each thread, each with its read buffer:
// a walk opens and closes a folder a hundred thousand times, a state made
// and freed each time cost the allocator twice, and a block the size of the
// buffer bypasses its fast caches.
struct SpareStates {
    static constexpr std::size_t kMost = 16;
    std::unique_ptr<ListingState> kept[kMost];
    std::size_t count = 0;
};
thread_local SpareStates t_spare;

ListingState* takeState() {
    if (t_spare.count > 0) return t_spare.kept[--t_spare.count].release();
    return new (std::nothrow) ListingState{};
}

// Kept as a new one, with the buffer it read into.
void giveBack(ListingState* st) {
    std::unique_ptr<char[]> buffer = std::move(st->buffer);
    *st = ListingState{};
    st->buffer = std::move(buffer);
    if (t_spare.count < SpareStates::kMost) t_spare.kept[t_spare.count++].reset(st);
    else delete st;
}

std::unique_ptr<char[]> newBuffer() { return std::unique_ptr<char[]>(new (std::nothrow) char[kReadSize]); }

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

namespace {

// The entries after those next() went through: the next chunk read ahead,
// else a read of its own. False at the end. Kept out of next(), which runs
// once per entry and reads once per folder.
[[gnu::noinline]] bool readMore(ListingState& st) {
    st.position = 0;
    st.length = 0;
    st.held = Chunk{};
    st.nextSize = 0;
    if (st.aheadNext < st.ahead.size()) {
        st.held = std::move(st.ahead[st.aheadNext++]);
        if (st.aheadNext == st.ahead.size()) {
            st.ahead.clear();
            st.aheadNext = 0;
        }
        st.aheadBytes -= st.held.length;
        st.data = st.held.data.get();
        st.length = st.held.length;
    } else if (!st.ended) {
        // Made on the first read of its own: a listing read ahead whole
        // never needs one.
        if (!st.buffer) st.buffer = newBuffer();
        const long n = st.buffer ? ::syscall(SYS_getdents64, st.fd, st.buffer.get(), kReadSize) : 0;
        if (n > 0) {
            st.data = st.buffer.get();
            st.length = std::size_t(n);
        }
    }
    return st.length != 0;
}

}  // namespace

DirectoryListing DirectoryListing::fromFd(int fd) {
    DirectoryListing listing;
    if (fd < 0) return listing;
    ListingState* st = takeState();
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
        giveBack(state(dir_));
    }
    dir_ = nullptr;
    name_ = {};
    atHand_ = false;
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
    if (!st->buffer) st->buffer = newBuffer();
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
    if (st->position >= st->length && !readMore(*st)) {
        name_ = {};
        type_ = DT_UNKNOWN;
        atHand_ = false;
        return false;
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
    atHand_ = st->position < st->length;
    name_ = std::string_view(entry->d_name, nameLength(*entry));
    type_ = entry->d_type;
    listedInode_ = entry->d_ino;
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

std::pair<std::uint64_t, std::uint64_t> DirectoryListing::deviceAndInode() const {
    struct stat st {};
    if (!dir_ || ::fstat(fd(), &st) != 0) return {};
    return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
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

std::optional<std::uint64_t> threadSleeps() {
    rusage usage{};
    if (::getrusage(RUSAGE_THREAD, &usage) != 0) return std::nullopt;
    return std::uint64_t(usage.ru_nvcsw);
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

}  // namespace vv::platform
