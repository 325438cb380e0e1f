/*
 * Turns a command line into one or more folder walks and prints the files found, optionally
 * removing them afterwards. Options are parsed and checked first, so a bad argument ends the run
 * before output or scanning starts. One scanner then walks each path in turn, and its CurrentFile
 * handler filters, counts, prints and, for a removal, collects the files. Deletion works from that
 * collected list and starts only after the last walk has ended. Results go to one descriptor
 * through a buffer, while progress, errors, statistics and the summary go unbuffered to the other.
 */
#include "scan/scan_tool.h"

#include "app/drive_list.h"
#include "catalogue/catalogue.h"
#include "catalogue/finding_reasons.h"
#include "platform/files.h"
#include "platform/files_in_use.h"
#include "platform/regional.h"
#include "platform/shell.h"
#include "results/csv_export.h"
#include "results/removal_log.h"
#include "scan/found_file.h"
#include "scan/found_file_handling.h"
#include "scan/package_protection.h"
#include "scan/scan_directories.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace vv::scan {

namespace {

// Buffered writes to a descriptor; a failed write (a closed pipe) stops
// further output but not the walk.
class Output {
public:
    explicit Output(int fd) : fd_(fd) { buffer_.reserve(kSize); }
    // Output still buffered goes out on the early returns too, not only where flush is called.
    ~Output() { flush(); }
    // Joins with exactly one slash: "/" and "a" give "/a", "/home" and "a" give "/home/a". The
    // terminator is a parameter because names may contain newlines, which only a NUL can separate
    // unambiguously.
    void put(const std::string& folder, const std::string& name, char end) {
        buffer_ += folder;
        if (folder.empty() || folder.back() != '/') buffer_ += '/';
        buffer_ += name;
        buffer_ += end;
        if (buffer_.size() >= kSize) flush();
    }
    void write(const std::string& text) {
        buffer_ += text;
        flush();
    }
    void add(const std::string& text) {
        buffer_ += text;
        if (buffer_.size() >= kSize) flush();
    }
    // Loops because write may accept only part of the data. An interrupted call is retried, and a
    // return of 0 counts as failure so the loop cannot spin. The buffer is emptied even after a
    // failure, otherwise it would grow for the rest of the walk.
    void flush() {
        std::size_t done = 0;
        while (ok_ && done < buffer_.size()) {
            ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ok_ = false;
            else done += std::size_t(n);
        }
        buffer_.clear();
    }

private:
    // A flush threshold rather than a hard limit: the text that crosses it is appended first, then
    // everything is written.
    static constexpr std::size_t kSize = 1 << 16;
    int fd_;
    std::string buffer_;
    bool ok_ = true;
};

// Text and newline go out in one call. The result is ignored because there is nowhere left to
// report a failed error message.
void writeLine(int fd, const std::string& text) {
    const std::string line = text + "\n";
    [[maybe_unused]] ssize_t n = ::write(fd, line.data(), line.size());
}

constexpr const char* kUsage =
    "usage: vv-scan [--filter PATTERNS] [--exclude TEXT]... [--older-than DAYS] [--csv | -0] [--stats] [--readers N]"
    " [--no-package-protection] [--trash | --delete] [--dry-run] [--] PATH... | vv-scan --drives";

// Returns the exit status 2 itself, so a caller can report and leave in one statement.
int usageError(int errFd, const std::string& message) {
    writeLine(errFd, "vv-scan: " + message + " (" + kUsage + ")");
    return 2;
}

int printDrives(int outFd) {
    std::string text;
    for (const auto& row : app::FillDriveList())
        text += row.drive + '\t' + row.volumeName + '\t' + row.typeName + '\t' + row.fileSystemName + '\n';
    Output out(outFd);
    out.write(text);
    return 0;
}

// A progress line on standard error, redrawn in place at most every 100 ms,
// only when standard error is a terminal (a log or a cron mail gets none).
class ProgressLine {
public:
    explicit ProgressLine(int fd) : fd_(fd), shown_(::isatty(fd) == 1) {}
    ~ProgressLine() { clear(); }
    // Each redraw returns to the first column and erases the old text, so a shorter line leaves no
    // remains of a longer one. Calls within the 100 ms are dropped, not queued.
    void show(const std::string& text, bool force = false) {
        if (!shown_) return;
        const auto now = std::chrono::steady_clock::now();
        if (!force && now - last_ < std::chrono::milliseconds(100)) return;
        last_ = now;
        const std::string line = "\r\033[K" + text;
        [[maybe_unused]] ssize_t n = ::write(fd_, line.data(), line.size());
        dirty_ = true;
    }
    // Writes nothing unless a line is on display, which also keeps the escape sequence out of a
    // log. Must run before other text goes to the same descriptor, or that text would be appended
    // to the progress line.
    void clear() {
        if (!dirty_) return;
        [[maybe_unused]] ssize_t n = ::write(fd_, "\r\033[K", 4);
        dirty_ = false;
    }

private:
    int fd_;
    bool shown_;
    bool dirty_ = false;
    std::chrono::steady_clock::time_point last_ {};
};

// Accepts digits only, so signs and spaces are refused. The limit of nine digits keeps stoll from
// throwing and the later multiplication by 86400 well inside 64 bits. "0" is valid and leaves the
// age filter off.
bool parseDays(const std::string& text, long long& days) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    days = std::stoll(text);
    return true;
}

// The C locale keeps the text the same whatever the user's regional settings.
std::string sizeText(std::uint64_t bytes) {
    return std::to_string(bytes) + " bytes (" + platform::dataSizeText(bytes, QLocale::c()) + ")";
}

enum class Removal { None, Trash, Delete };

}  // namespace

// Expects the arguments without the program name, since the element at index 0 is already parsed
// as an option or path. Returns 0 on success, 1 when at least one file could not be removed, and 2
// for a usage error or a start folder that cannot be found.
int runScanTool(const std::vector<std::string>& args, int outFd, int errFd) {
    std::string filter = catalogue::defaultSelectionFilter();
    bool nulEnds = false;
    bool stats = false;
    bool protection = true;
    bool drives = false;
    bool csv = false;
    bool dryRun = false;
    long long olderThanDays = 0;
    Removal removal = Removal::None;
    std::vector<std::string> excludes;
    int readers = cScanDirectories::DefaultReaders();
    std::vector<std::string> paths;
    bool optionsOver = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the value from "--filter=X" or from the following argument, in which case it
        // advances the loop index so that argument is not parsed again. The following argument is
        // taken even if it begins with "-". Fails only when nothing follows; "--filter=" yields an
        // empty value.
        auto value = [&](const char* option, std::string& out) {
            const std::string prefix = std::string(option) + "=";
            if (a.rfind(prefix, 0) == 0) {
                out = a.substr(prefix.size());
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        // Requires the whole name or the name plus "=", so "--filters" is not mistaken for
        // "--filter" and ends as an unknown option.
        const auto is = [&](const char* option) { return a == option || a.rfind(std::string(option) + "=", 0) == 0; };
        std::string v;
        // A lone "-" and an empty argument count as paths, as does everything after "--", which
        // allows folder names that begin with a dash.
        if (optionsOver || a.empty() || a[0] != '-' || a == "-") {
            paths.push_back(a);
        } else if (a == "--") {
            optionsOver = true;
        } else if (is("--filter")) {
            if (!value("--filter", v)) return usageError(errFd, "--filter needs a value");
            filter = v;
        } else if (is("--exclude")) {
            if (!value("--exclude", v)) return usageError(errFd, "--exclude needs a value");
            excludes.push_back(v);
        } else if (is("--older-than")) {
            if (!value("--older-than", v) || !parseDays(v, olderThanDays))
                return usageError(errFd, "--older-than needs a number of days");
        } else if (is("--readers")) {
            if (!value("--readers", v)) return usageError(errFd, "--readers needs a value");
            char* end = nullptr;
            // "auto" is tested before the number checks, which would refuse it. The end pointer
            // rejects trailing text such as "4x", but an empty value leaves it on the terminator
            // and needs its own test. An overflowing number is clamped by strtol to a value
            // outside the range and refused there.
            const long n = std::strtol(v.c_str(), &end, 10);
            if (v == "auto")
                readers = cScanDirectories::kAdaptiveReaders;
            else if (v.empty() || *end != '\0' || n < 0 || n > cScanDirectories::kMostReaders)
                return usageError(errFd, "--readers takes \"auto\" or a number from 0 to " +
                                             std::to_string(cScanDirectories::kMostReaders));
            else
                readers = int(n);
        } else if (a == "-0") {
            nulEnds = true;
        } else if (a == "--csv") {
            csv = true;
        } else if (a == "--stats") {
            stats = true;
        } else if (a == "--no-package-protection") {
            protection = false;
        } else if (a == "--drives") {
            drives = true;
        } else if (a == "--trash" || a == "--delete") {
            const Removal wanted = a == "--trash" ? Removal::Trash : Removal::Delete;
            // Repeating the same option is harmless; only a mix of the two is refused.
            if (removal != Removal::None && removal != wanted)
                return usageError(errFd, "--trash and --delete exclude each other");
            removal = wanted;
        } else if (a == "--dry-run") {
            dryRun = true;
        } else {
            return usageError(errFd, "unknown option " + a);
        }
    }
    if (drives) return paths.empty() ? printDrives(outFd) : usageError(errFd, "--drives takes no PATH");
    if (paths.empty()) return usageError(errFd, "no PATH given");
    if (csv && nulEnds) return usageError(errFd, "--csv and -0 exclude each other");
    // Every path is checked before the first walk, so a mistyped last path does not surface after
    // a long scan of the others.
    for (const auto& p : paths)
        if (!platform::folderExists(p)) return usageError(errFd, "no such folder: " + p);

    Output out(outFd);
    ProgressLine progress(errFd);
    const char end = nulEnds ? '\0' : '\n';
    // With "--trash --dry-run" nothing is removed but the summary is still printed, as it is for
    // "--dry-run" alone.
    const bool removing = removal != Removal::None && !dryRun;
    const bool summary = removal != Removal::None || dryRun;
    const catalogue::FindingReasons reasons = csv ? catalogue::FindingReasons(filter) : catalogue::FindingReasons();
    if (csv) out.add(results::csvHeader());
    // Two days put the cutoff 172800 seconds before now. A file changed exactly at the cutoff is
    // still reported, a later one is not.
    const std::int64_t cutoff =
        olderThanDays > 0 ? std::int64_t(std::time(nullptr)) - olderThanDays * 86400 : INT64_MIN;

    PackageProtection packages;
    packages.setEnabled(protection);
    packages.prepare();
    cScanDirectories scanner;
    scanner.setFilter(filter);
    scanner.setErrorOnFail(true);
    scanner.setReaders(readers);
    std::vector<FoundFile> found;  // kept only for a removal, which starts after the walk
    std::uint64_t foundBytes = 0;
    std::int64_t foundCount = 0;
    // Runs on this thread inside BeginScanning, so it can use the locals by reference without
    // locking. The scanner's delete request is left unnamed and stays false: files are removed
    // only by the loop after the walks.
    scanner.CurrentFile = [&](const std::string& file, const std::string& folder, bool&) {
        if (!IsFinding(folder, file, excludes) || packages.protects(folder, file)) return;
        // The time costs a stat of its own, made only for a name that matched
        // and only when the age filter or the CSV needs it; the size mostly
        // comes with the folder's listing.
        const platform::FileTime changed =
            olderThanDays > 0 || csv ? scanner.CurrentFileLastWrite() : platform::FileTime{};
        // With an age filter, a file whose time cannot be read is left out, since its age is
        // unproven. Without one, the CSV passes on that the time is missing.
        if (olderThanDays > 0 && (!changed.valid || changed.seconds > cutoff)) return;
        FoundFile f{file, scanner.CurrentFileSize(), folder};
        ++foundCount;
        foundBytes += f.size;
        if (csv) {
            out.add(results::csvLine(f, changed.valid ? std::optional<std::int64_t>(changed.seconds) : std::nullopt,
                                       reasons.reasonFor(f.name)));
        } else {
            out.put(folder, file, end);
        }
        // Moved last, because the CSV line and the byte total above still need the record.
        if (removing) found.push_back(std::move(f));
        progress.show("scanning: " + std::to_string(foundCount) + " found in " +
                      std::to_string(scanner.TotalFolders()) + " folders");
    };
    std::int64_t folders = 0, files = 0;
    int readersUsed = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const auto& p : paths) {
        try {
            // The folder can vanish between the check above and this call. Returning here is
            // possible without a partial removal, because nothing is deleted until all paths are
            // walked; results already found are flushed first.
            scanner.BeginScanning(p);
        } catch (const ScanError&) {
            out.flush();
            return usageError(errFd, "no such folder: " + p);
        }
        folders += scanner.TotalFolders();
        files += scanner.TotalFiles();
        // Folder and file counts add up over the paths, but the reader count is a peak, so the
        // largest one is kept.
        readersUsed = std::max(readersUsed, scanner.ReadersUsed());
    }
    // Puts the complete list out before the first file is removed.
    out.flush();
    progress.clear();

    int notRemoved = 0, inUse = 0;
    std::uint64_t freed = 0;
    if (removing) {
        // The same steps as the window's removal: one header, then per file
        // its entry (written before the delete), files that running programs
        // hold left in place, links removed rather than followed.
        results::RemovalLog log;
        log.open();
        log.writeHeader();
        // Taken once after the walks and used for the whole loop, instead of a new look at the
        // running programs for each file.
        const platform::FilesInUse held = platform::FilesInUse::snapshot();
        for (std::size_t i = 0; i < found.size(); ++i) {
            const FoundFile& f = found[i];
            const std::string path = platform::joinPath(f.folder, f.name);
            progress.show("removing " + std::to_string(i + 1) + " of " + std::to_string(found.size()));
            const bool busy = held.holds(path);
            // A file leaves only with its entry in the log; one whose line
            // cannot be written (log folder full or read-only) stays.
            const bool logged = log.writeEntry(f.name, f.folder, busy ? results::kInUseNote : std::string_view());
            // Stays 0 when the log line failed and no delete was tried, so success below needs
            // both a zero code and a written entry. A busy file gets EBUSY to make it fail that
            // test although its entry was logged.
            int rc = 0;
            if (busy) {
                ++inUse;
                rc = EBUSY;
            } else if (logged) {
                rc = platform::deleteFile(path, removal == Removal::Trash);
            }
            if (rc == 0 && logged) {
                // Adds the size noted during the walk; the file is gone by now and cannot be
                // asked.
                freed += f.size;
                continue;
            }
            ++notRemoved;
            progress.clear();
            const std::string why = busy      ? std::string("in use by a running program")
                                    : !logged ? std::string("its log line could not be written")
                                              : std::string(std::strerror(rc));
            writeLine(errFd, "vv-scan: not removed: " + path + ": " + why);
        }
        log.close();
        platform::forgetOpenFolders();
        progress.clear();
    }
    // Covers the walks and the removal, but not the package preparation, which ran before the
    // clock started.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (stats) {
        char line[200];
        // Adaptive readers: the most that ran at once.
        std::snprintf(line, sizeof line, "folders %lld files %lld seconds %.3f passed-over %d readers %d%s",
                      static_cast<long long>(folders), static_cast<long long>(files), seconds, packages.passedOver(),
                      readers < 0 ? readersUsed : readers, readers < 0 ? " (adaptive)" : "");
        writeLine(errFd, line);
    }
    if (summary) {
        std::string text;
        if (!removing) {
            text = (dryRun && removal != Removal::None ? "would remove " : "found ") + std::to_string(foundCount) +
                   " files, " + sizeText(foundBytes);
        } else {
            // With 10 files found and 2 left, one of them busy, this reads "deleted 8 files", then
            // "not removed 2 (1 in use)".
            text = std::string(removal == Removal::Trash ? "moved to the Trash " : "deleted ") +
                   std::to_string(foundCount - notRemoved) + " files, " + sizeText(freed) + "; not removed " +
                   std::to_string(notRemoved);
            if (inUse) text += " (" + std::to_string(inUse) + " in use)";
        }
        writeLine(errFd, "vv-scan: " + text);
    }
    return notRemoved == 0 ? 0 : 1;
}

}  // namespace vv::scan
