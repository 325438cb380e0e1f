// List files: an ordered list of texts, one entry per line, CR LF after
// every line. Entries are bytes, stored and read back unchanged.
#pragma once

#include <string>
#include <vector>

namespace vv::mdlList {

// Empties `list`, then appends the lines of the file in order. A line ends at
// CR LF, a lone CR or a lone LF; a last line without an end counts too; lines
// are taken whole. Any failure ends the reading silently, keeping what was
// read; a missing file leaves the list empty.
void LoadListFile(const std::string& path, std::vector<std::string>& list);

// Creates or truncates `path` and writes every entry followed by CR LF. Any
// failure ends the writing silently; what was written stays.
void SaveListFile(const std::string& path, const std::vector<std::string>& list);

}  // namespace vv::mdlList
