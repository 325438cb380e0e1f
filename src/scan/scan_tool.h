// The command-line front of the scanner (the vv-scan tool):
//   vv-scan [--filter PATTERNS] [-0] [--stats] [--readers N] [--no-package-protection] [--] PATH...
// prints the full path of every reported file, one per line (NUL-terminated
// with -0); --stats prints folders, files, seconds, the files of installed
// packages passed over and the readers used to standard error. --readers sets
// the reader threads that list folders ahead (0 or 1: none). Files that installed packages
// own are passed over unless --no-package-protection is given.
//   vv-scan --drives
// prints the drive list as the drive list page fills it, one drive a line:
// mount point, label, type and file system, separated by tabs.
// Lives in the core so that tests drive it without a process.
#pragma once

#include <string>
#include <vector>

namespace vv::scan {

// Exit status: 0, or 2 after a one-line message on `errFd` for a bad
// argument or a start folder that does not exist.
int runScanTool(const std::vector<std::string>& args, int outFd, int errFd);

}  // namespace vv::scan
