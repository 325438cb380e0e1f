// The command-line front of the scanner (the vv-scan tool; its arguments in
// cli/options.h) prints the full path of every reported file, one per line (NUL-terminated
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
// path that contains TEXT (any case), as the exceptions list does. --csv
// prints name, folder, size, last change and reason as CSV instead of paths.
// With --trash, --delete or --dry-run a summary (files, bytes, not removed)
// goes to standard error, where a progress line also shows while standard
// error is a terminal.
// A library of its own so that tests drive it without a process.
#pragma once

#include "cli/options.h"

#include <string>
#include <vector>

namespace vv::cli {

// Runs what `options` ask for, writing to the descriptors. Exit status: 0;
// 1 when some finding could not be removed; 2 after a one-line message on
// `errFd` for a start folder that does not exist.
int run(const Options& options, int outFd, int errFd);

// parse(), then run(); arguments parse() refuses give 2 after a one-line
// message with the usage on `errFd`.
int runScanTool(const std::vector<std::string>& args, int outFd, int errFd);

}  // namespace vv::cli
