#include "cli/scan_command.h"

#include "cli/excludes.h"
#include "cli/user_choices.h"
#include "catalogue/catalogue.h"
#include "catalogue/finding_reasons.h"
#include "catalogue/platform_types.h"
#include "platform/files.h"
#include "platform/regional_formats.h"
#include "platform/shell.h"
#include "results/csv_export.h"
#include "results/last_removal.h"
#include "results/platform_removal.h"
#include "results/removal_log.h"
#include "results/removal_step.h"
#include "results/shell_delete.h"
#include "scan/drive_list.h"
#include "scan/finding_rules.h"
#include "scan/found_file.h"
#include "scan/found_file_handling.h"
#include "scan/known_places.h"
#include "scan/package_protection.h"
#include "scan/scan_directories.h"
#include "scan/wildcard.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace vv::cli {

using scan::cScanDirectories;
using scan::FoundFile;
using scan::PackageProtection;
using scan::ScanError;

namespace {

// Buffered writes to a descriptor; a failed write (a closed pipe) stops
// further output but not the walk.
class Output {
public:
    explicit Output(int fd) : fd_(fd) { buffer_.reserve(kSize); }
    ~Output() { flush(); }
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
    void flush() {
        if (ok_) ok_ = platform::writeAll(fd_, buffer_);
        buffer_.clear();
    }

private:
    static constexpr std::size_t kSize = 1 << 16;
    int fd_;
    std::string buffer_;
    bool ok_ = true;
};

void writeLine(int fd, const std::string& text) {
    platform::writeAll(fd, text + "\n");
}

int usageError(int errFd, const std::string& message) {
    writeLine(errFd, "vv-scan: " + message + " (" + kUsage + ")");
    return 2;
}

// One line per type: number, group, default on or off, name, rule; the
// fields separated by tabs.
int printTypes(int outFd) {
    std::string text;
    for (const catalogue::CatalogueRow& r : catalogue::kCatalogue) {
        const bool on = std::find(catalogue::kDefaultUncheckedRows.begin(), catalogue::kDefaultUncheckedRows.end(),
                                  r.row) == catalogue::kDefaultUncheckedRows.end();
        text += std::to_string(r.row) + '\t' + std::string(catalogue::groupName(catalogue::TypeGroup::Catalogue)) +
                '\t' + (on ? "on" : "off") + '\t' + std::string(r.typeName) + '\t' + std::string(r.pattern) + '\n';
    }
    for (const catalogue::PlatformType& t : catalogue::kPlatformTypes)
        text += std::to_string(t.row) + '\t' + std::string(catalogue::groupName(t.group)) + '\t' +
                (t.defaultOn ? "on" : "off") + '\t' + catalogue::platformTypeName(t) + '\t' +
                catalogue::ruleText(t) + '\n';
    Output out(outFd);
    out.write(text);
    return 0;
}

int printDrives(int outFd) {
    std::string text;
    for (const auto& row : scan::FillDriveList())
        text += row.drive + '\t' + row.volumeName + '\t' + row.typeName + '\t' + row.fileSystemName + '\n';
    Output out(outFd);
    out.write(text);
    return 0;
}

// A progress line on standard error, redrawn in place at most every 100 ms,
// only when standard error is a terminal (a log or a cron mail gets none).
class ProgressLine {
public:
    explicit ProgressLine(int fd) : fd_(fd), shown_(platform::isTerminal(fd)) {}
    ~ProgressLine() { clear(); }
    // Whether a line drawn now would be shown: a finding's caller makes
    // the text only then.
    bool due() const { return shown_ && std::chrono::steady_clock::now() - last_ >= std::chrono::milliseconds(100); }
    void show(const std::string& text, bool force = false) {
        if (!shown_) return;
        const auto now = std::chrono::steady_clock::now();
        if (!force && now - last_ < std::chrono::milliseconds(100)) return;
        last_ = now;
        platform::writeAll(fd_, "\r\033[K" + text);
        dirty_ = true;
    }
    void clear() {
        if (!dirty_) return;
        platform::writeAll(fd_, "\r\033[K");
        dirty_ = false;
    }

private:
    int fd_;
    bool shown_;
    bool dirty_ = false;
    std::chrono::steady_clock::time_point last_ {};
};

std::string sizeText(std::uint64_t bytes) {
    return std::to_string(bytes) + " bytes (" + platform::plainDataSizeText(bytes) + ")";
}

// The findings of one walk over the start folders, printed as they are
// found and kept for a removal, which starts after the walk.
struct Walked {
    std::vector<FoundFile> found;  // kept only when removing
    std::int64_t foundCount = 0;
    std::uint64_t foundBytes = 0;
    std::int64_t folders = 0;
    std::int64_t files = 0;
    int passedOver = 0;
    int vcsPassedOver = 0;
    int unreadFolders = 0;
    int readersUsed = 0;  // adaptive readers: the most that ran at once
};

struct Removed {
    int notRemoved = 0;
    int inUse = 0;
    int onlyCopies = 0;
    std::uint64_t freed = 0;
};

class ScanCommand {
public:
    ScanCommand(const Options& o, int outFd, int errFd)
        : o_(o), errFd_(errFd), out_(outFd), progress_(errFd), excludes_(o.excludes) {}

    int run();

private:
    bool removing() const { return o_.removal != RemovalMode::None && !o_.dryRun; }
    // How --trash, --delete and --dry-run remove: never with a question,
    // which a cron job could not answer.
    results::RemovalPolicy removalPolicy() const {
        if (o_.dryRun) return results::RemovalPolicy::dryRun();
        return o_.removal == RemovalMode::Trash ? results::RemovalPolicy::trash() : results::RemovalPolicy::forGood();
    }
    // The filter and exceptions to use; false (after the message) when the
    // run must not start.
    bool choose();
    // Walks every start folder; false (after the message) when one is gone.
    bool walk();
    void noteUnreadFolder(const std::string& path);
    void reportWhatWasMissed();
    void removeFindings();
    void printStats(double seconds) const;
    void printSummary() const;

    // The folders to walk: the PATHs, or the known places.
    std::vector<std::string> paths_;
    const Options& o_;
    const int errFd_;
    Output out_;
    ProgressLine progress_;
    Excludes excludes_;
    ScanChoices choices_;
    std::chrono::steady_clock::time_point walkStart_;
    Walked walked_;
    Removed removed_;
};

int ScanCommand::run() {
    for (const auto& p : o_.paths)
        if (!platform::folderExists(p)) return usageError(errFd_, "no such folder: " + p);
    if (!choose()) return 2;
    paths_ = o_.paths;
    if (o_.places) {
        const scan::KnownPlaces places = scan::knownPlaces(choices_.typeRules, scan::scannedHomes());
        paths_ = places.folders;
        for (const std::string& p : places.unreadable) noteUnreadFolder(p);
        if (paths_.empty()) writeLine(errFd_, "vv-scan: none of the known places of the ticked types is here");
    }
    if (!walk()) return 2;
    reportWhatWasMissed();
    if (removing()) removeFindings();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - walkStart_).count();
    if (o_.stats) printStats(seconds);
    if (o_.removal != RemovalMode::None || o_.dryRun) printSummary();
    return removed_.notRemoved == 0 && walked_.unreadFolders == 0 ? 0 : 1;
}

bool ScanCommand::choose() {
    choices_ = choicesFor(o_);
    if (!choices_.listsRead.empty()) {
        std::string line = "vv-scan: read the window's lists: ";
        for (std::size_t i = 0; i < choices_.listsRead.size(); ++i)
            line += (i ? ", " : "") + choices_.listsRead[i];
        writeLine(errFd_, line);
    }
    if (!choices_.error.empty()) {
        writeLine(errFd_, "vv-scan: " + choices_.error);
        return false;
    }
    // What an unset variable in "--filter \"$PATTERN*\"" turns into: a
    // removal of every file, which only a second, explicit yes may start.
    if (o_.removal != RemovalMode::None && !o_.dryRun && !o_.yesAllFiles &&
        scan::FilterMatchesEveryName(choices_.filter)) {
        writeLine(errFd_, "vv-scan: the filter of " + choices_.filterSource + " (\"" + choices_.filter +
                              "\") matches every file; removing every file needs --yes-all-files");
        return false;
    }
    return true;
}

// The first few are named as the walk meets them; a cron mail must not
// drown in a thousand lines for one closed tree, so the rest are counted.
void ScanCommand::noteUnreadFolder(const std::string& path) {
    constexpr int kNamed = 5;
    const int error = platform::folderOpenError(path);
    // Gone or replaced while the walk went by: nothing there was left unread.
    if (error == ENOENT || error == ENOTDIR || error == ELOOP) return;
    if (++walked_.unreadFolders > kNamed) return;
    progress_.clear();
    writeLine(errFd_, "vv-scan: cannot read folder " + path + ": " +
                          (error ? std::strerror(error) : "it could not be opened"));
}

void ScanCommand::reportWhatWasMissed() {
    if (walked_.unreadFolders > 0)
        writeLine(errFd_, "vv-scan: " + std::to_string(walked_.unreadFolders) +
                              (walked_.unreadFolders == 1 ? " folder could not be read and was passed over"
                                                          : " folders could not be read and were passed over"));
    if (o_.removal == RemovalMode::None) return;
    for (const std::string& text : excludes_.keptNothing())
        writeLine(errFd_, "vv-scan: --exclude " + text + " kept no file");
}

bool ScanCommand::walk() {
    const char end = o_.nulEnds ? '\0' : '\n';
    const catalogue::FindingReasons reasons =
        o_.csv ? catalogue::FindingReasons(choices_.filter) : catalogue::FindingReasons();
    if (o_.csv) out_.add(results::csvHeader());
    scan::FindingRules rules;
    rules.setExceptions(choices_.exceptions);
    rules.setKeep([this](const std::string& folder, const std::string& name) { return excludes_.keeps(folder, name); });
    rules.setAgeDays(o_.olderThanDays);
    rules.setTypeRules(choices_.typeRules);
    rules.vcs().setEnabled(o_.vcsProtection);
    PackageProtection& packages = rules.packages();
    packages.setEnabled(o_.packageProtection);
    rules.startScan();
    if (rules.packageManagerBusy())
        writeLine(errFd_, "vv-scan: the package manager is busy: no downloaded package file listed");
    cScanDirectories scanner;
    scanner.setFilter(choices_.filter);
    scanner.setBeyondFilter(rules.beyondFilter());
    scanner.setErrorOnFail(true);
    scanner.setReaders(o_.readers);
    scanner.CurrentFile = [&](const std::string& file, const std::string& folder, bool&) {
        // The time costs a stat of its own, made only for a name that matched
        // and only when the age filter or the CSV needs it; the size mostly
        // comes with the folder's listing.
        platform::FileTime changed;
        bool read = false;
        const auto lastWrite = [&] {
            if (!read) changed = scanner.CurrentFileLastWrite();
            read = true;
            return changed;
        };
        const scan::Verdict verdict =
            rules.examine(folder, file, scanner.CurrentFileMatchedFilter(),
                          {lastWrite, [&] { return scanner.CurrentFileSize(); }, scanner.CurrentFileFolderHandle()});
        if (!verdict.listed || rules.ownedByAPackage(folder, file, scanner.CurrentFileFolder())) return;
        ++walked_.foundCount;
        walked_.foundBytes += scanner.CurrentFileSize();
        if (!o_.csv) out_.put(folder, file, end);
        // A plain listing needs no record of the finding, only its line.
        if (o_.csv || removing()) {
            if (o_.csv) lastWrite();
            FoundFile f{file, scanner.CurrentFileSize(), folder, scanner.CurrentFileIdentity()};
            f.type = verdict.type;
            f.onlyCopy = verdict.onlyCopy;
            if (o_.csv)
                out_.add(results::csvLine(
                    f, changed.valid ? std::optional<std::int64_t>(changed.seconds) : std::nullopt, reasons.reasonFor(f)));
            if (removing()) walked_.found.push_back(std::move(f));
        }
        if (progress_.due())
            progress_.show("scanning: " + std::to_string(walked_.foundCount) + " found in " +
                           std::to_string(scanner.TotalFolders()) + " folders");
    };
    scanner.FolderNotListed = [this](const std::string& path) { noteUnreadFolder(path); };
    walkStart_ = std::chrono::steady_clock::now();
    for (const auto& p : paths_) {
        try {
            scanner.BeginScanning(p);
        } catch (const ScanError&) {
            out_.flush();
            usageError(errFd_, "no such folder: " + p);
            return false;
        }
        walked_.folders += scanner.TotalFolders();
        walked_.files += scanner.TotalFiles();
        walked_.readersUsed = std::max(walked_.readersUsed, scanner.ReadersUsed());
    }
    walked_.passedOver = packages.passedOver();
    walked_.vcsPassedOver = rules.vcs().passedOver();
    out_.flush();
    progress_.clear();
    return true;
}

// The window's one-file step for every finding, after one log header; what
// a file left in place says goes to standard error.
void ScanCommand::removeFindings() {
    const results::RemovalPolicy policy = removalPolicy();
    results::RemovalLog log;
    log.open();
    log.writeHeader();
    const platform::FilesInUse held = platform::FilesInUse::snapshot();
    // What goes into the Trash is listed as it goes, for --undo; the list of
    // the last run that trashed anything is replaced at its first file. A
    // run that deletes for good leaves that list alone: it is this tool's
    // own, and files deleted for good are not the undo's business.
    std::optional<results::LastRemovalRecorder> undoList;
    if (policy.toTrash()) undoList.emplace(results::commandLineRemovalPath());
    const std::vector<FoundFile>& found = walked_.found;
    for (std::size_t i = 0; i < found.size(); ++i) {
        const FoundFile& f = found[i];
        progress_.show("removing " + std::to_string(i + 1) + " of " + std::to_string(found.size()));
        // Perhaps the last copy of what it holds: it goes only when asked
        // for by name, and is not even logged otherwise.
        if (f.onlyCopy && !o_.includeOnlyCopies) {
            ++removed_.onlyCopies;
            ++removed_.notRemoved;
            progress_.clear();
            writeLine(errFd_, "vv-scan: not removed: " + platform::joinPath(f.folder, f.name) +
                                  ": its original is not beside it, it may be the only copy (--include-only-copies)");
            continue;
        }
        const results::StepResult step = results::removeOne(f, policy, log, held, undoList ? &*undoList : nullptr);
        if (step.removed()) {
            removed_.freed += f.size;
            continue;
        }
        ++removed_.notRemoved;
        if (step.outcome == results::StepOutcome::InUse) ++removed_.inUse;
        progress_.clear();
        const std::string why = step.outcome == results::StepOutcome::InUse ? std::string("in use by a running program")
                                : step.outcome == results::StepOutcome::NotLogged
                                    ? "its log line could not be written: " + log.error()
                                    : results::notRemovedReason(step.error);
        writeLine(errFd_, "vv-scan: not removed: " + platform::joinPath(f.folder, f.name) + ": " + why);
    }
    log.close();
    platform::forgetOpenFolders();
    progress_.clear();
}

void ScanCommand::printStats(double seconds) const {
    char line[200];
    const bool adaptive = o_.readers < 0;
    std::snprintf(line, sizeof line,
                  "folders %lld files %lld seconds %.3f passed-over %d vcs-passed-over %d readers %d%s",
                  static_cast<long long>(walked_.folders), static_cast<long long>(walked_.files), seconds,
                  walked_.passedOver, walked_.vcsPassedOver, adaptive ? walked_.readersUsed : o_.readers,
                  adaptive ? " (adaptive)" : "");
    writeLine(errFd_, line);
}

void ScanCommand::printSummary() const {
    std::string text;
    if (!removing()) {
        text = (o_.dryRun && o_.removal != RemovalMode::None ? "would remove " : "found ") +
               std::to_string(walked_.foundCount) + " files, " + sizeText(walked_.foundBytes);
    } else {
        text = std::string(o_.removal == RemovalMode::Trash ? "moved to the Trash " : "deleted ") +
               std::to_string(walked_.foundCount - removed_.notRemoved) + " files, " + sizeText(removed_.freed) +
               "; not removed " + std::to_string(removed_.notRemoved);
        if (removed_.inUse) text += " (" + std::to_string(removed_.inUse) + " in use)";
        if (removed_.onlyCopies)
            text += " (" + std::to_string(removed_.onlyCopies) + " possible only copies kept)";
    }
    writeLine(errFd_, "vv-scan: " + text);
}

}  // namespace

// Puts back what the last --trash run moved there, with the window's checks:
// a file goes back only into the folder it came from, as recorded, and never
// over something that took its place.
int undoLastRun(int errFd) {
    const std::string list = results::commandLineRemovalPath();
    if (!results::hasLastRemoval(list)) {
        writeLine(errFd, "vv-scan: nothing to put back");
        return 0;
    }
    const results::UndoOutcome outcome = results::undoLastRemoval(list);
    int left = 0;
    auto report = [&](const std::vector<std::string>& paths, const char* why) {
        for (const auto& p : paths) writeLine(errFd, "vv-scan: not put back: " + p + ": " + why);
        left += int(paths.size());
    };
    report(outcome.placeTaken, "its place is taken again");
    report(outcome.gone, "no longer in the Trash");
    report(outcome.failed, "the move back failed");
    report(outcome.notAsRecorded, "its folder or the Trash folder is not the one recorded at the removal");
    writeLine(errFd, "vv-scan: put back " + std::to_string(outcome.restored.size()) + " files" +
                         (left ? "; not put back " + std::to_string(left) : ""));
    return left == 0 ? 0 : 1;
}

int run(const Options& options, int outFd, int errFd) {
    if (options.help) {
        Output(outFd).write(kHelp);
        return 0;
    }
    if (options.version) {
        Output(outFd).write(std::string("vv-scan ") + VV_VERSION + "\n");
        return 0;
    }
    if (options.drives) return printDrives(outFd);
    if (options.printFilter) {
        // What a scan with no stored selection matches: for scripts that
        // must match the same names (the benchmarks hand it to find and fd).
        Output(outFd).write(catalogue::defaultSelectionFilter() + "\n");
        return 0;
    }
    if (options.listTypes) return printTypes(outFd);
    if (options.undo) return undoLastRun(errFd);
    return ScanCommand(options, outFd, errFd).run();
}

int runScanTool(const std::vector<std::string>& args, int outFd, int errFd) {
    const ParsedArguments parsed = parse(args);
    if (!parsed.options) return usageError(errFd, parsed.error);
    return run(*parsed.options, outFd, errFd);
}

}  // namespace vv::cli
