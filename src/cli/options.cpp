/*
 * Turns the argument list into one Options value or one refusal message, and holds the usage and
 * help texts. parse() walks the arguments through ArgumentReader, which hands out the current
 * argument and moves on past a value taken from the next one. Texts and numbers are checked as
 * they are met, and the first bad one ends the parse. Rules between options wait for conflictIn(),
 * after the loop, so the order of the options on the command line does not matter to them.
 */
#include "cli/options.h"

#include "scan/scan_directories.h"

#include <cstdlib>

namespace vv::cli {

// The header's extern declaration gives this constant external linkage; a namespace-scope const
// would otherwise be private to this file. The pieces join into one string without a line break,
// because usageError() puts it in parentheses on the same line as the message.
const char* const kUsage =
    "usage: vv-scan [--filter PATTERNS] [--exclude TEXT]... [--older-than DAYS] [--csv | -0] [--stats] [--readers N|auto]"
    " [--no-package-protection] [--no-user-lists] [--trash | --delete] [--yes-all-files] [--dry-run] [--] PATH..."
    " | vv-scan --drives | vv-scan --undo | vv-scan --print-filter";

// Written to standard output as it stands, so it brings its own final line break.
const char* const kHelp =
    "vv-scan: list junk files by name, remove them, or list the drives\n"
    "\n"
    "  vv-scan [OPTION]... [--] PATH...   walk each PATH and print every finding's full path\n"
    "  vv-scan --drives                   print the drive list\n"
    "  vv-scan --undo                     put back what the last --trash run moved to the Trash\n"
    "  vv-scan --print-filter             print the default filter: the default types' patterns, joined with |\n"
    "\n"
    "  --filter PATTERNS        the patterns to match, joined with |, instead of the stored types\n"
    "  --exclude TEXT           pass over every path that contains TEXT (any case); repeatable\n"
    "  --older-than DAYS        only files not changed for DAYS days\n"
    "  --csv                    name, folder, size, last change and reason as CSV\n"
    "  -0                       end each path with NUL instead of a line break\n"
    "  --trash | --delete       move every finding into the Trash, or delete it for good\n"
    "  --dry-run                remove nothing; say what would go\n"
    "  --yes-all-files          let --trash or --delete run with a filter that matches every name\n"
    "  --stats                  folders, files, seconds, files passed over and readers, on standard error\n"
    "  --readers N|auto         threads that list folders ahead of the walk\n"
    "  --no-package-protection  also list files that installed packages own\n"
    "  --no-user-lists          ignore the types, custom types and exceptions stored in the window\n"
    "  --help, --version        print this, or the version, and exit\n"
    "\n"
    "Exit status: 0; 1 when a file could not be removed or a folder could not be read; 2 for a bad\n"
    "argument or a missing folder. The manual page (man vv-scan) says more.\n";

namespace {

// Digits alone pass, so "-5", "+5" and "1.5" are refused, while "0" gives 0 and "007" gives 7. On
// refusal `days` keeps its old value.
bool parseDays(const std::string& text, long long& days) {
    // Nine digits give at most 999999999, so std::stoll below cannot overflow and throw.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    days = std::stoll(text);
    return true;
}

// "--" itself counts as an option here, but other single-dash texts do not: "-5" is still taken as
// a value and left to the number checks.
bool looksLikeOption(const std::string& a) { return a.rfind("--", 0) == 0 || a == "-0"; }

// Whether some "|"-separated pattern holds more than blanks.
bool holdsAPattern(const std::string& filter) { return filter.find_first_not_of("| \t\r\n") != std::string::npos; }

// Unlike parseDays(), this goes through strtol, which also accepts leading blanks and a plus sign:
// "+4" gives 4.
bool parseReaders(const std::string& text, int& readers) {
    if (text == "auto") {
        readers = scan::cScanDirectories::kAdaptiveReaders;
        return true;
    }
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    // An empty text needs its own test: strtol returns 0 and leaves `end` on the terminator, which
    // would pass as "0". "4x" stops at the "x" and is refused. The upper bound also makes the
    // narrowing to int below lossless.
    if (text.empty() || *end != '\0' || n < 0 || n > scan::cScanDirectories::kMostReaders) return false;
    readers = int(n);
    return true;
}

// Walks the arguments one at a time; an option with a value takes it from
// after "=" or from the next argument.
class ArgumentReader {
public:
    // Keeps a reference, so the vector must outlive the reader.
    explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}

    bool done() const { return i_ >= args_.size(); }
    // Valid only while done() is false; there is no bounds check.
    const std::string& current() const { return args_[i_]; }
    void advance() { ++i_; }

    // Whether the current argument is `option`, alone or as "option=value".
    bool is(const std::string& option) const {
        // The "=" belongs to the prefix, so "--filter=a" matches "--filter" but "--filters" does
        // not.
        const std::string& a = current();
        return a == option || a.rfind(option + "=", 0) == 0;
    }
    // The value of the current option; false when there is none. The next
    // argument is no value when it is an option itself: "--filter $EMPTY
    // --delete" lost its value, it did not ask for a filter "--delete" (a
    // value like that can still be given after "=").
    bool value(const std::string& option, std::string& out) {
        const std::string& a = current();
        // Relies on is(option) having matched, so just the character after the name is tested.
        // "--filter=" returns true with an empty text; refusing that is left to the caller.
        if (a.size() > option.size() && a[option.size()] == '=') {
            out = a.substr(option.size() + 1);
            return true;
        }
        if (i_ + 1 >= args_.size() || looksLikeOption(args_[i_ + 1])) return false;
        // Steps onto the value, and the loop's advance() then steps past it, so the value is not
        // read again as a PATH.
        out = args_[++i_];
        return true;
    }

private:
    const std::vector<std::string>& args_;
    std::size_t i_ = 0;
};

// Checks between options, once they are all read.
std::string conflictIn(const Options& o) {
    // Comes first so that "--help" alone is not refused for lacking a PATH.
    if (o.help || o.version) return {};
    if (o.drives && !o.paths.empty()) return "--drives takes no PATH";
    if (o.undo && (o.drives || !o.paths.empty() || o.removal != RemovalMode::None || o.dryRun))
        return "--undo takes no PATH and no other removal";
    if (o.printFilter && (o.drives || o.undo || !o.paths.empty() || o.removal != RemovalMode::None || o.dryRun))
        return "--print-filter takes no PATH and no other action";
    if (!o.drives && !o.undo && !o.printFilter && o.paths.empty()) return "no PATH given";
    if (o.csv && o.nulEnds) return "--csv and -0 exclude each other";
    return {};
}

}  // namespace

// "--help" does not end the reading early: "--help --bogus" is still refused.
ParsedArguments parse(const std::vector<std::string>& arguments) {
    Options o;
    o.readers = scan::cScanDirectories::DefaultReaders();
    // An unset `options` is what marks a refusal; runScanTool() tests that, not the text.
    auto refuse = [](std::string why) { return ParsedArguments{std::nullopt, std::move(why)}; };
    bool optionsOver = false;
    for (ArgumentReader r(arguments); !r.done(); r.advance()) {
        // Refers to the vector's element, so it still names the option after value() has moved the
        // reader on.
        const std::string& a = r.current();
        std::string v;
        // The empty test must precede a[0]. After "--" everything is a PATH, even "-x" or a second
        // "--"; a lone "-" is one anywhere.
        if (optionsOver || a.empty() || a[0] != '-' || a == "-") {
            o.paths.push_back(a);
        } else if (a == "--") {
            optionsOver = true;
        } else if (r.is("--filter")) {
            if (!r.value("--filter", v)) return refuse("--filter needs a value");
            // "| |" is refused, "*.tmp|" is accepted.
            if (!holdsAPattern(v)) return refuse("--filter needs at least one pattern, not \"" + v + "\"");
            // A repeated --filter replaces the earlier one, whereas --exclude adds up.
            o.filter = v;
        } else if (r.is("--exclude")) {
            // An empty exception keeps every file: surely a variable that was not set.
            if (!r.value("--exclude", v) || v.empty()) return refuse("--exclude needs a value");
            o.excludes.push_back(v);
        } else if (r.is("--older-than")) {
            if (!r.value("--older-than", v) || !parseDays(v, o.olderThanDays))
                return refuse("--older-than needs a number of days");
        } else if (r.is("--readers")) {
            if (!r.value("--readers", v)) return refuse("--readers needs a value");
            if (!parseReaders(v, o.readers))
                return refuse("--readers takes \"auto\" or a number from 0 to " +
                              std::to_string(scan::cScanDirectories::kMostReaders));
        } else if (a == "-0") {
            o.nulEnds = true;
        } else if (a == "--csv") {
            o.csv = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--no-package-protection") {
            o.packageProtection = false;
        } else if (a == "--no-user-lists") {
            o.userLists = false;
        } else if (a == "--yes-all-files") {
            o.yesAllFiles = true;
        } else if (a == "--drives") {
            o.drives = true;
        } else if (a == "--undo") {
            o.undo = true;
        } else if (a == "--print-filter") {
            o.printFilter = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--trash" || a == "--delete") {
            const RemovalMode wanted = a == "--trash" ? RemovalMode::Trash : RemovalMode::Delete;
            // Repeating the same option is harmless; two different ones are refused rather than
            // letting the last one win.
            if (o.removal != RemovalMode::None && o.removal != wanted)
                return refuse("--trash and --delete exclude each other");
            o.removal = wanted;
        } else if (a == "--dry-run") {
            o.dryRun = true;
        } else {
            // Switches are compared whole, so "--csv=1" ends up here too.
            return refuse("unknown option " + a);
        }
    }
    if (std::string why = conflictIn(o); !why.empty()) return refuse(why);
    return ParsedArguments{std::move(o), {}};
}

}  // namespace vv::cli
