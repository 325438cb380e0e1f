// The drive list: the mounts the system reports, what kind of drive each
// is, and its label.
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <linux/fs.h>
#include <map>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vv::platform {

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

std::string readFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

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
        if (folderExists(disk + "/" + dev)) {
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

}  // namespace vv::platform
