// libFuzzer target: a mount table in the /proc/self/mountinfo form through
// the parser and the drive list built from it.
#include "platform/files.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The kernel's escaping of a mountinfo field.
std::string escape(const std::string& field) {
    std::string out;
    for (char c : field) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\') {
            const auto b = static_cast<unsigned char>(c);
            out += '\\';
            out += char('0' + (b >> 6));
            out += char('0' + ((b >> 3) & 7));
            out += char('0' + (b & 7));
        } else {
            out += c;
        }
    }
    return out;
}

bool sameEntry(const vv::platform::MountEntry& a, const vv::platform::MountEntry& b) {
    return a.devId == b.devId && a.root == b.root && a.mountPoint == b.mountPoint && a.fsType == b.fsType &&
           a.source == b.source && a.superOptions == b.superOptions;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vv::platform;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<MountEntry> mounts = parseMountInfo(text);

    // Written back the way the kernel writes them, the entries read back the
    // same: nothing is lost or mangled by the unescaping. Empty fields have
    // no written form and are left out of that check.
    std::string written;
    std::vector<const MountEntry*> kept;
    for (const MountEntry& m : mounts) {
        if (m.devId.empty() || m.root.empty() || m.mountPoint.empty() || m.fsType.empty() || m.source.empty())
            continue;
        written += "1 2 " + m.devId + " " + escape(m.root) + " " + escape(m.mountPoint) + " rw - " +
                   escape(m.fsType) + " " + escape(m.source) + " " + m.superOptions + "\n";
        kept.push_back(&m);
    }
    const std::vector<MountEntry> again = parseMountInfo(written);
    if (again.size() != kept.size()) std::abort();
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (!sameEntry(again[i], *kept[i])) std::abort();

    // The drive list: no machine facts behind it, so every answer comes from
    // the table alone (sources that name nothing on this machine).
    DriveSources sources;
    sources.sysBlock = "/nonexistent/sys/block";
    sources.byLabel = "/nonexistent/by-label";
    const std::vector<LogicalDrive> drives = logicalDrivesFrom(text, sources);
    for (std::size_t i = 0; i < drives.size(); ++i) {
        const LogicalDrive& d = drives[i];
        if (d.type == DriveType::NoRootDir || d.type == DriveType::Unknown) std::abort();
        if (classifyFileSystem(d.fileSystem, false) == DriveType::NoRootDir) std::abort();
        // One drive per mount point, in mount-point order.
        if (i > 0 && !(drives[i - 1].root < d.root)) std::abort();
        const bool listed = std::any_of(mounts.begin(), mounts.end(), [&d](const MountEntry& m) {
            return m.mountPoint == d.root && m.fsType == d.fileSystem && m.source == d.source;
        });
        if (!listed || !d.label.empty()) std::abort();
    }
    return 0;
}
