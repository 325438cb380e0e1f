#include "platform/mount_points.h"

#include "platform/files.h"
#include "platform/path_walk_posix.h"

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vv::platform {

namespace {

// File systems of disks and memory, whose folders are never automount
// triggers of their own; a network file system may mount the server's next
// export when a folder is opened, and autofs is made of such triggers.
bool plainFileSystem(std::string_view type) {
    static constexpr std::string_view kPlain[] = {"ext2", "ext3",  "ext4",  "xfs",   "btrfs", "tmpfs",    "f2fs",
                                                  "vfat", "exfat", "ntfs3", "jfs",   "zfs",   "bcachefs", "overlay"};
    for (std::string_view plain : kPlain)
        if (type == plain) return true;
    return false;
}

// The table writes a blank, a tab, a line feed and a backslash as "\ooo".
std::string unescape(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    const auto octal = [](char c) { return c >= '0' && c <= '7'; };
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) && octal(field[i + 2]) &&
            octal(field[i + 3])) {
            out += char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
            continue;
        }
        out += field[i];
    }
    return out;
}

std::string_view nextField(std::string_view& line) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    const std::size_t end = line.find(' ');
    const std::string_view field = line.substr(0, end);
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    return field;
}

std::uint64_t number(std::string_view field) {
    std::uint64_t n = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + std::uint64_t(c - '0');
    }
    return n;
}

}  // namespace

MountPoints::~MountPoints() {
    if (tableFd_ >= 0) ::close(tableFd_);
}

MountPoints::MountPoints(MountPoints&& other) noexcept
    : everyFolder_(other.everyFolder_),
      readings_(other.readings_),
      covered_(std::move(other.covered_)),
      mountId_(other.mountId_),
      tableFd_(std::exchange(other.tableFd_, -1)) {}

MountPoints& MountPoints::operator=(MountPoints&& other) noexcept {
    if (this != &other) {
        if (tableFd_ >= 0) ::close(tableFd_);
        everyFolder_ = other.everyFolder_;
        readings_ = other.readings_;
        covered_ = std::move(other.covered_);
        mountId_ = other.mountId_;
        tableFd_ = std::exchange(other.tableFd_, -1);
    }
    return *this;
}

MountPoints MountPoints::around(int folderFd) {
    MountPoints m;
    struct statx sx {};
    if (folderFd < 0 || statx(folderFd, "", AT_EMPTY_PATH, STATX_MNT_ID, &sx) != 0 || !(sx.stx_mask & STATX_MNT_ID))
        return m;
    m.mountId_ = sx.stx_mnt_id;
    m.tableFd_ = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (m.tableFd_ >= 0) m.read();
    return m;
}

void MountPoints::refreshIfChanged() {
    if (tableFd_ < 0) return;
    // The table says a mount or unmount happened with a priority event,
    // once per change.
    pollfd p{tableFd_, POLLPRI, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLPRI | POLLERR))) read();
}

void MountPoints::read() {
    everyFolder_ = true;
    covered_.clear();
    if (++readings_ > kMostReadings) {
        ::close(tableFd_);
        tableFd_ = -1;
        return;
    }
    std::string table;
    if (::lseek(tableFd_, 0, SEEK_SET) != 0) return;
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(tableFd_, chunk, sizeof chunk);
        if (n < 0) return;
        if (n == 0) break;
        table.append(chunk, std::size_t(n));
    }
    // "id parent major:minor root point options [tags] - type source ..."
    bool ownMountPlain = false;
    std::vector<std::string> points;
    for (std::string_view rest = table; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        const std::uint64_t id = number(nextField(line));
        const std::uint64_t parent = number(nextField(line));
        nextField(line);  // device
        nextField(line);  // root within its file system
        const std::string_view point = nextField(line);
        const std::size_t dash = line.find(" - ");
        if (id == 0 || point.empty() || dash == std::string_view::npos) continue;
        std::string_view after = line.substr(dash + 3);
        const std::string_view type = nextField(after);
        if (id == mountId_) ownMountPlain = plainFileSystem(type);
        else if (parent == mountId_) points.push_back(unescape(point));
    }
    if (!ownMountPlain) return;
    std::size_t entriesListed = 0;
    for (const std::string& point : points) {
        // Reached through no link, so that a folder put in place of one on
        // the way is never taken for the mount's parent. A parent that
        // cannot be opened or listed is one no walk can list either.
        std::string leaf;
        const int parentFd = openParentNoFollow(point, leaf);
        if (parentFd < 0) continue;
        DirectoryListing parentListing = DirectoryListing::openChildAt(parentFd, ".");
        ::close(parentFd);
        while (parentListing.next()) {
            if (++entriesListed > kMostEntriesPerReading) return;
            if (parentListing.name() == leaf) {
                covered_.push_back(parentListing.listedInode());
                break;
            }
        }
    }
    everyFolder_ = false;
}

}  // namespace vv::platform
