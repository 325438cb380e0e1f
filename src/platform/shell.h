// Shell services: removing one file, opening documents, starting programs.
#pragma once

#include "platform/files.h"

#include <cerrno>
#include <cstdint>
#include <string>

namespace vv::platform {

// A folder as it was when a file left it or went into it: a folder that
// someone swapped in under the same name differs in inode or owner (a reused
// inode number still has its new owner). All zero: not recorded.
struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t owner = 0;
    bool known() const { return inode != 0; }
    bool operator==(const FolderIdentity&) const = default;
};

// Where a file went in the Trash, enough to put it back: its entry in
// files/, its .trashinfo, and the identity of the file itself, so that an
// entry someone else reused under the same name is never mistaken for it;
// and the two folders it moved between, so that it goes back only from the
// Trash folder it went into and only into the folder it came from.
struct TrashedFile {
    std::string original;  // absolute path the file had
    std::string inTrash;   // absolute path of its entry in the trash's files/
    std::string info;      // absolute path of its .trashinfo
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // The entry's change time once in the Trash (ns): inode numbers are
    // reused, and any rename by another program changes this time.
    std::int64_t changed = 0;
    FolderIdentity trashFolder;     // the files/ folder that holds the entry
    FolderIdentity originalFolder;  // the folder the file was removed from
};

// deleteFile's answer when the file at the path is no longer the one the
// caller expected (replaced, re-created or changed since it was listed).
// restoreFromTrash's answer when the Trash folder or the original folder is
// not the one recorded at removal (or the entry recorded neither). None of
// the system calls behind them gives these values, so neither is taken for
// a failure of theirs.
inline constexpr int kChangedSinceListed = EIDRM;
// restoreFromTrash's answer when the entry is no longer the file we trashed.
#ifdef ESTALE
inline constexpr int kNoLongerInTrash = ESTALE;
#else
inline constexpr int kNoLongerInTrash = 116;  // Windows has no ESTALE; Linux's number
#endif
inline constexpr int kFolderNotAsRecorded = ENOTRECOVERABLE;

// Removes the one file (or symbolic link) at `path`: into the user's Trash
// when `toTrash`, otherwise for good. Returns 0 when the file was removed,
// otherwise an errno value (never throws). Folders are refused (EISDIR).
// When `where` is given and the file went into the Trash, it says where.
// With `expected`, the entry is looked at on its opened folder just before
// it goes, and anything but that very file (an unknown identity included)
// stays: kChangedSinceListed.
int deleteFile(const std::string& path, bool toTrash, TrashedFile* where = nullptr,
               const FileIdentity* expected = nullptr);

// Moves `path` into the freedesktop.org Trash of its file system. Never
// copies across file systems. Returns 0 or an errno value; with `expected`,
// as deleteFile.
int moveToTrash(const std::string& path, TrashedFile* where = nullptr, const FileIdentity* expected = nullptr);

// Puts a file that moveToTrash trashed back at its original path and removes
// its .trashinfo. Both folders are opened without following a link and
// checked on their descriptors against `trashFolder` and `originalFolder`;
// the move is made between those descriptors, so a folder swapped under
// either name, before or during the call, cannot receive the file or hand
// over another. 0 when done; kFolderNotAsRecorded when a folder is not the
// recorded one (or none was recorded); EEXIST when something is at the
// original path again; ESTALE when the entry is no longer the file we
// trashed (restored or emptied by another program, or its name reused);
// another errno value when the move fails (a folder on the way gone). In
// every case but 0 the file stays in the Trash. Never replaces anything.
int restoreFromTrash(const TrashedFile& file);

// Removes `path` for good with unlinkat on its parent folder; no symbolic
// link in any component of the path is followed. 0 or an errno value; with
// `expected`, as deleteFile.
int unlinkNoFollow(const std::string& path, const FileIdentity* expected = nullptr);

// deleteFile keeps the home trash open for the next call (it is checked
// against its name before each use); this closes it at the end of a
// removal, so that no folder stays busy.
void forgetOpenFolders();

// Opens a document or URL with the desktop's default application.
bool openDocument(const std::string& pathOrUrl);

// Starts `program` detached with one parameter (none when empty), never
// through a shell. False when it could not be started.
bool startProgram(const std::string& program, const std::string& parameter = {});

}  // namespace vv::platform
