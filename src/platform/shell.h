// Shell services: removing one file, opening documents, starting programs.
#pragma once

#include <string>

namespace vv::platform {

// Removes the one file (or symbolic link) at `path`: into the user's Trash
// when `toTrash`, otherwise for good. Returns 0 when the file was removed,
// otherwise an errno value (never throws). Folders are refused (EISDIR).
int deleteFile(const std::string& path, bool toTrash);

// Moves `path` into the freedesktop.org Trash of its file system. Never
// copies across file systems. Returns 0 or an errno value.
int moveToTrash(const std::string& path);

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
