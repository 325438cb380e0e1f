// Checks on a file's content that decide whether a name-matched file is junk
// of this platform: a core dump is one only when its first bytes say so, an
// entry of a Trash is old only by what its .trashinfo says.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vv::scan {

// The bytes a content check needs from the start of a file.
inline constexpr std::size_t kElfHeadSize = 18;

// Whether `head` (the first bytes of a file) is the header of an ELF core
// dump: the ELF magic, a valid class and byte order, and e_type 4 (ET_CORE)
// in that byte order. A program or library (e_type 2 or 3) is not.
bool isElfCore(std::string_view head);

// How many bytes isKnownDataFile looks at.
inline constexpr std::size_t kDataHeadSize = 32;

// Whether `head` (the first bytes of a file) opens a format that holds what
// a user keeps: a password database (KeePass), a private key, a database
// (SQLite, a PostgreSQL or MySQL dump, an Oracle export), scientific data
// (FITS, HDF5, Galactic SPC when `name` ends in .spc) or a PDF. The
// catalogue names another platform's junk by extension alone, and on this
// one the same extensions ("*.fts", "*.spc", "*.dmp", "*.old") name such data.
bool isKnownDataFile(std::string_view head, std::string_view name);

// The DeletionDate of a .trashinfo file ("[Trash Info]" group), read as the
// local time the Trash specification says it is, as seconds since the epoch;
// nothing when the file holds none or it does not read.
std::optional<std::int64_t> trashInfoDeletionTime(std::string_view info);

}  // namespace vv::scan
