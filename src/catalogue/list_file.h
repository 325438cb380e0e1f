// List files: an ordered list of texts, one entry per line, CR LF after
// every line. Entries are bytes, stored and read back unchanged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vv::mdlList {

// The three list files of the user's choices.
inline constexpr std::string_view kTypeSelectionFile = "deftype.ini";  // 55 lines "True"/"False"
inline constexpr std::string_view kCustomTypesFile = "usertype.ini";
inline constexpr std::string_view kExceptionsFile = "exp.ini";

// Where a list file lives: the folder the program keeps its own files in
// (the application folder, or the per-user data folder when that one is not
// writable), looked up at every call so the choice follows the folder.
std::string listFilePath(std::string_view fileName);

// Empties `list`, then appends the lines of the file in order. A line ends at
// CR LF, a lone CR or a lone LF; a last line without an end counts too; lines
// are taken whole. Any failure ends the reading silently, keeping what was
// read; a missing file leaves the list empty, and so does one that is not
// trusted (a link, or a file or folder of another user or that others can
// write: platform/private_files.h).
void LoadListFile(const std::string& path, std::vector<std::string>& list);

// Replaces `path` with every entry followed by CR LF, whole or not at all
// (written under a fresh name, then renamed into place, so never through a
// link). Any failure is silent and leaves the old file as it was.
void SaveListFile(const std::string& path, const std::vector<std::string>& list);

}  // namespace vv::mdlList
