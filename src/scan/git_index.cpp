/*
 * Turns the bytes of an index file into two lists of paths, touching no file itself. The header
 * gives the version and entry count, then one pass walks the entries with a single offset. Entries
 * must be read in order, since a version 4 path is built on the one before it. A failed check
 * gives up the whole result, so a caller never gets a partial list.
 */
#include "scan/git_index.h"

#include <cstdint>

namespace vv::scan {

namespace {

// Does no bounds check: the caller makes sure four bytes lie at `at`.
std::uint32_t be32(std::string_view s, std::size_t at) {
    const auto b = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(s[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

std::uint16_t be16(std::string_view s, std::size_t at) {
    return std::uint16_t(static_cast<unsigned char>(s[at]) << 8 | static_cast<unsigned char>(s[at + 1]));
}

// Version 4's prefix length: big-endian base-128 with an offset added per
// continuation byte.
bool varint(std::string_view s, std::size_t& at, std::size_t& value) {
    if (at >= s.size()) return false;
    unsigned char c = static_cast<unsigned char>(s[at++]);
    value = c & 0x7f;
    while (c & 0x80) {
        // The limit is tested before the shift, so value cannot overflow. Bytes 0x80 0x00 give ((0
        // + 1) << 7) | 0 = 128, one past the 127 a single byte can hold.
        if (at >= s.size() || value > (SIZE_MAX >> 8)) return false;
        c = static_cast<unsigned char>(s[at++]);
        value = ((value + 1) << 7) | (c & 0x7f);
    }
    return true;
}

constexpr std::uint32_t kFolderMode = 040000;

}  // namespace

std::optional<GitIndex> parseGitIndex(std::string_view bytes, std::size_t hashSize) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "DIRC") return std::nullopt;
    const std::uint32_t version = be32(bytes, 4);
    if (version < 2 || version > 4) return std::nullopt;
    const std::uint32_t count = be32(bytes, 8);
    // ctime, mtime (8 each), dev, ino, mode, uid, gid, size (4 each), the
    // object name, then 16 bits of flags.
    const std::size_t fixed = 40 + hashSize + 2;
    // Keeps a damaged count from reserving more entries than the bytes could hold.
    if (count > bytes.size() / fixed) return std::nullopt;
    GitIndex index;
    index.files.reserve(count);
    std::size_t at = 12;
    std::string previous;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t start = at;
        if (at + fixed > bytes.size()) return std::nullopt;
        const std::uint32_t mode = be32(bytes, at + 24);
        const std::uint16_t flags = be16(bytes, at + 40 + hashSize);
        at += fixed;
        if (flags & 0x4000) {  // extended flags (version 3 and up)
            if (version < 3 || at + 2 > bytes.size()) return std::nullopt;
            at += 2;
        }
        std::string path;
        if (version == 4) {
            std::size_t strip = 0;
            // Strip is cut from the end of the previous path: 5 off "src/a.cpp", then "b.cpp",
            // gives "src/b.cpp".
            if (!varint(bytes, at, strip) || strip > previous.size()) return std::nullopt;
            const std::size_t end = bytes.find('\0', at);
            if (end == std::string_view::npos) return std::nullopt;
            path = previous.substr(0, previous.size() - strip);
            path.append(bytes.substr(at, end - at));
            at = end + 1;
        } else {
            // With a 20-byte hash and no extended flags, a 9-byte path ends at 71 and the next
            // entry starts at 72; a 10-byte path ends at 72 and the next starts at 80.
            const std::size_t end = bytes.find('\0', at);
            if (end == std::string_view::npos) return std::nullopt;
            path.assign(bytes.substr(at, end - at));
            // 1 to 8 NULs pad the entry to a multiple of eight bytes.
            at = start + ((end - start + 8) & ~std::size_t(7));
            if (at > bytes.size()) return std::nullopt;
        }
        if (path.empty()) return std::nullopt;
        // Copied before the move and before trailing slashes go, because the next strip counts
        // from the path as stored.
        previous = path;
        if ((mode & 0170000) == kFolderMode) {
            while (!path.empty() && path.back() == '/') path.pop_back();
            index.folders.push_back(std::move(path));
        } else {
            index.files.push_back(std::move(path));
        }
    }
    return index;
}

}  // namespace vv::scan
