// Shell services: removing one file, opening documents, starting programs.
#pragma once

#include <cstdint>
#include <string>

namespace vv::platform {

// Where a file went in the Trash, enough to put it back: its entry in
// files/, its .trashinfo, and the identity of the file itself, so that an
// entry someone else reused under the same name is never mistaken for it.
struct TrashedFile {
    std::string original;  // absolute path the file had
    std::string inTrash;   // absolute path of its entry in the trash's files/
    std::string info;      // absolute path of its .trashinfo
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // The entry's change time once in the Trash (ns): inode numbers are
    // reused, and any rename by another program changes this time.
    std::int64_t changed = 0;
};

// Removes the one file (or symbolic link) at `path`: into the user's Trash
// when `toTrash`, otherwise for good. Returns 0 when the file was removed,
// otherwise an errno value (never throws). Folders are refused (EISDIR).
// When `where` is given and the file went into the Trash, it says where.
int deleteFile(const std::string& path, bool toTrash, TrashedFile* where = nullptr);

// Moves `path` into the freedesktop.org Trash of its file system. Never
// copies across file systems. Returns 0 or an errno value.
int moveToTrash(const std::string& path, TrashedFile* where = nullptr);

// Puts a file that moveToTrash trashed back at its original path and removes
// its .trashinfo. 0 when done; EEXIST when something is at the original path
// again (the file stays in the Trash); ESTALE when the entry is no longer the
// file we trashed (restored or emptied by another program, or its name
// reused); another errno value when the move fails (a folder on the way gone).
// Never replaces anything and never follows a link on the way to the
// original folder.
int restoreFromTrash(const TrashedFile& file);

// Removes `path` for good with unlinkat on its parent folder; no symbolic
// link in any component of the path is followed. 0 or an errno value.
int unlinkNoFollow(const std::string& path);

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
