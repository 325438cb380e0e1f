// What vv-scan does with its options (cli/options.h). It prints the full
// path of every finding, one per line (NUL-terminated with -0), or as CSV
// (name, folder, size, last change, reason); --drives prints the drive list
// as the drive list page fills it, one drive a line: mount point, label, type
// and file system, separated by tabs.
//
// A finding is what the window would list: a name the filter matches (the
// stored type selection and custom types unless --filter gives one), not
// under the stored exceptions or an --exclude, not a file of an installed
// package (unless --no-package-protection), old enough for --older-than.
// --trash and --delete remove the findings after the walk, each logged in
// "Dustvane.Log" first as the window's removal logs it; files a running
// program holds open are left in place. --dry-run removes nothing and says
// what would go.
//
// Standard error gets the lists read, the folders that could not be read,
// excludes that kept nothing before a removal, the summary of a removal or
// dry run, --stats, and a progress line while it is a terminal.
// A library of its own so that tests drive it without a process.
#pragma once

#include "cli/options.h"

#include <string>
#include <vector>

namespace vv::cli {

// Runs what `options` ask for, writing to the descriptors. Exit status: 0;
// 1 when some finding could not be removed or some folder could not be read;
// 2, with nothing touched, after a message on `errFd` for a start folder that
// does not exist, a stored selection with no type ticked, or a removal with a
// filter that matches every name without `yesAllFiles`.
int run(const Options& options, int outFd, int errFd);

// parse(), then run(); arguments parse() refuses give 2 after a one-line
// message with the usage on `errFd`.
int runScanTool(const std::vector<std::string>& args, int outFd, int errFd);

}  // namespace vv::cli
