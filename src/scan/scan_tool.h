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
//
// Cleaning: --trash moves every finding into the Trash, --delete deletes it
// for good, each logged in "Dustvane.Log" as the window's removal logs it;
// files a running program holds open are left in place. --dry-run removes
// nothing and says what would go. --older-than DAYS lists only files not
// changed for that many days; --exclude TEXT (repeatable) passes over every
// path that contains TEXT (any case), as a typed exception does (a folder
// entry "/folder/*" of the exceptions list is a text here too). --csv
// prints name, folder, size, last change and reason as CSV instead of paths.
// With --trash, --delete or --dry-run a summary (files, bytes, not removed)
// goes to standard error, where a progress line also shows while standard
// error is a terminal.
// Lives in the core so that tests drive it without a process.
#pragma once

#include <string>
#include <vector>

namespace vv::scan {

// Exit status: 0; 1 when some finding could not be removed; 2 after a
// one-line message on `errFd` for a bad argument or a start folder that does
// not exist.
int runScanTool(const std::vector<std::string>& args, int outFd, int errFd);

}  // namespace vv::scan
