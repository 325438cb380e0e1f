// The command-line front of the scanner (the vv-scan tool):
//   vv-scan [--filter PATTERNS] [-0] [--stats] [--] PATH...
// prints the full path of every reported file, one per line (NUL-terminated
// with -0); --stats prints folders, files and seconds to standard error.
// Lives in the core so that tests drive it without a process.
#pragma once

#include <string>
#include <vector>

namespace vv::scan {

// Exit status: 0, or 2 after a one-line message on `errFd` for a bad
// argument or a start folder that does not exist.
int runScanTool(const std::vector<std::string>& args, int outFd, int errFd);

}  // namespace vv::scan
