// The arguments of vv-scan, read into one value before anything is touched:
//   vv-scan [--filter PATTERNS] [--exclude TEXT]... [--older-than DAYS] [--csv | -0] [--stats]
//           [--readers N] [--no-package-protection] [--no-user-lists] [--trash | --delete]
//           [--yes-all-files] [--dry-run] [--] PATH...
//   vv-scan --drives
//   vv-scan --undo
//   vv-scan --print-filter
// An option's value follows it as the next argument or after "=". Whatever
// parse() refuses is refused before the walk starts, so a bad command line
// never removes anything. A script's unset variable is the case to fear:
// an empty or blank filter, an empty exclude, and a value that is itself one
// of the options ("--filter --delete") are refused rather than read as
// "every file", "keep everything" or a filter named "--delete".
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vv::cli {

enum class RemovalMode { None, Trash, Delete };

struct Options {
    // The patterns to match, joined with "|"; unset: the window's stored
    // selection and custom types (the default selection without them).
    std::optional<std::string> filter;
    // Texts that keep every path containing one of them (any case).
    std::vector<std::string> excludes;
    // Only files not changed for this many days; 0: any age.
    long long olderThanDays = 0;
    bool csv = false;
    // Paths end in NUL instead of a line break.
    bool nulEnds = false;
    // Folders, files, seconds, files passed over and readers on standard error.
    bool stats = false;
    // Reader threads that list folders ahead of the walk (0 or 1: none;
    // kAdaptiveReaders: as many as the walk shows it needs).
    int readers = 0;
    // Files of installed packages are passed over.
    bool packageProtection = true;
    // The window's stored type selection, custom types and exceptions apply.
    bool userLists = true;
    RemovalMode removal = RemovalMode::None;
    // A removal may take a filter that matches every file name.
    bool yesAllFiles = false;
    // Says what a removal would take and touches nothing.
    bool dryRun = false;
    // Print the drive list instead of walking.
    bool drives = false;
    // Put back what the last --trash run moved to the Trash instead of walking.
    bool undo = false;
    // Print the default filter (the default selection's patterns) instead of walking.
    bool printFilter = false;
    // Print the options, or the version, and do nothing else.
    bool help = false;
    bool version = false;
    std::vector<std::string> paths;
};

struct ParsedArguments {
    std::optional<Options> options;
    // Why the arguments were refused, one line without the program's name;
    // empty when `options` holds them.
    std::string error;
};

// Reads the arguments (without the program's name). Refuses unknown options,
// options without their value, values out of range and options that exclude
// each other; folders are not looked at here.
ParsedArguments parse(const std::vector<std::string>& arguments);

// The one-line synopsis that follows an argument error.
extern const char* const kUsage;
// What --help prints: the synopsis and a line for each option.
extern const char* const kHelp;

}  // namespace vv::cli
