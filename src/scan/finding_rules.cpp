/*
 * Decides for an entry of a walk whether it is listed, under which type, and whether it may be a
 * last copy. startScan must run first: it fixes the time, cutoff and lock state that examine
 * reads, and drops the open-file snapshot of the previous scan. examine leaves at the first test
 * that speaks against the entry, so the tests that read file contents or open-file tables come
 * after the exceptions and keeps. Package ownership is a separate question, put through
 * ownedByAPackage.
 */
#include "scan/finding_rules.h"

#include "scan/found_file_handling.h"
#include "scan/junk_checks.h"

#include <ctime>

namespace vv::scan {

namespace {

bool endsWithIgnoringCase(std::string_view name, std::string_view tail) {
    // A name that is nothing but the ending does not match: ".bak" alone leaves no original. Only
    // the name is lowered, so the tail must be given in lower case.
    if (name.size() <= tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        char c = name[name.size() - tail.size() + i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != tail[i]) return false;
    }
    return true;
}

// The .trashinfo of an entry directly in a Trash's "files" folder.
// The first `limit` bytes of the entry; an empty file is not opened.
std::optional<std::string> headOf(const std::string& folder, const std::string& name, const EntryOnDisk& entry,
                                  std::size_t limit) {
    if (entry.size && entry.size() == 0) return std::string();
    if (entry.folderFd >= 0) return platform::readRegularFileAt(entry.folderFd, name.c_str(), limit, false);
    return platform::readRegularFile(platform::joinPath(folder, name), limit, false);
}

std::string trashInfoPath(const std::string& folder, const std::string& name) {
    // For folder "/t/Trash/files/" and name "a.txt" the end slash goes, then "files", which gives
    // "/t/Trash/info/a.txt.trashinfo". A folder without a slash gives an empty path, which
    // ruleTakes answers with no.
    std::string trash = folder;
    while (trash.size() > 1 && trash.back() == '/') trash.pop_back();
    const std::size_t slash = trash.rfind('/');
    if (slash == std::string::npos) return {};
    trash.resize(slash);
    return trash + "/info/" + name + ".trashinfo";
}

}  // namespace

std::optional<std::string> originalOfBackup(std::string_view name) {
    // "#a.c#" and "a.c~" both give "a.c"; "##" and a lone "~" are too short to name an original
    // and are no backups.
    if (name.size() >= 3 && name.front() == '#' && name.back() == '#') return std::string(name.substr(1, name.size() - 2));
    if (name.size() >= 2 && name.back() == '~') return std::string(name.substr(0, name.size() - 1));
    for (std::string_view tail : {".old", ".bak", ".bac", ".bup"})
        if (endsWithIgnoringCase(name, tail)) return std::string(name.substr(0, name.size() - tail.size()));
    return std::nullopt;
}

bool isPartialDownloadName(std::string_view name) {
    return endsWithIgnoringCase(name, ".part") || endsWithIgnoringCase(name, ".crdownload");
}

void FindingRules::setClock(Clock clock) { clock_ = std::move(clock); }

void FindingRules::setExceptions(std::vector<std::string> exceptions) {
    exceptions_ = std::move(exceptions);
    // The callback is preferred whenever one is set, so it has to go for this fixed list to count.
    exceptionList_ = nullptr;
}

void FindingRules::startScan() {
    now_ = clock_ ? clock_() : std::int64_t(std::time(nullptr));
    // With 2 days and a clock of 1000000 the cutoff is 1000000 - 172800 = 827200; a file changed
    // at exactly that second is old enough.
    cutoff_ = now_ - std::int64_t(ageDays_) * 86400;
    packageManagerBusy_ = false;
    for (const TypeRule& rule : types_.rules())
        if (rule.packageFiles) packageManagerBusy_ = platform::packageManagerBusy(locks_);
    // Dropped here so that heldOpen takes a new snapshot when this scan first needs one.
    inUse_.reset();
    dataKept_ = 0;
    vcs_.reset();
    packages_.prepare();
}

bool FindingRules::oldEnough(const std::function<platform::FileTime()>& lastWrite) const {
    if (ageDays_ <= 0) return true;
    // A time that cannot be read counts as too recent, so with the age filter on the entry is left
    // out.
    const platform::FileTime changed = lastWrite();
    return changed.valid && changed.seconds <= cutoff_;
}

bool FindingRules::passesBeforePackages(const std::string& folder, const std::string& name,
                                        const std::function<platform::FileTime()>& lastWrite) const {
    if (!IsFinding(folder, name, exceptionList_ ? exceptionList_() : exceptions_)) return false;
    if (keep_ && keep_(folder, name)) return false;
    return oldEnough(lastWrite);
}

bool FindingRules::ruleTakes(const TypeRule& rule, const std::string& folder, const std::string& name,
                             const EntryOnDisk& entry) const {
    switch (rule.check) {
    case TypeCheck::None: return true;
    case TypeCheck::RotatedLog: return isRotatedLogName(name);
    case TypeCheck::ElfCore: {
        const auto head = headOf(folder, name, entry, kElfHeadSize);
        return head && isElfCore(*head);
    }
    case TypeCheck::OldTrashEntry: {
        const std::string infoPath = trashInfoPath(folder, name);
        if (infoPath.empty()) return false;
        // The age of a Trash entry comes from its deletion record, not from the file's own time.
        // Without a readable record and a date in it the rule does not take the entry.
        const auto info = platform::readRegularFile(infoPath, 64 * 1024, true);
        if (!info) return false;
        const auto deleted = trashInfoDeletionTime(*info);
        return deleted && *deleted <= now_ - std::int64_t(rule.ageDays) * 86400;
    }
    }
    return false;
}

bool FindingRules::heldOpen(const std::string& path) {
    if (heldOpen_) return heldOpen_(path);
    if (!inUse_) inUse_ = platform::FilesInUse::snapshot();
    return inUse_->holds(path);
}

Verdict FindingRules::examine(const std::string& folder, const std::string& name, bool matchedFilter,
                              const EntryOnDisk& entry) {
    const auto& lastWrite = entry.lastWrite;
    Verdict v;
    if (!IsFinding(folder, name, exceptionList_ ? exceptionList_() : exceptions_)) return v;
    if (keep_ && keep_(folder, name)) return v;
    // A file of the package manager's cache is left alone, whatever matched
    // it, while the manager may be fetching or unpacking it.
    if (packageManagerBusy_ && types_.inPackagePlace(folder)) return v;
    // 0 stands for no platform type. The first candidate that takes the entry ends the search and
    // sets the type, even when the filter matched the name too.
    int type = 0;
    if (!types_.empty()) {
        for (const TypeRule* rule : types_.candidates(folder, name)) {
            if (ruleTakes(*rule, folder, name, entry)) {
                type = rule->type;
                break;
            }
        }
    }
    if (type == 0 && !matchedFilter) return v;
    if (!oldEnough(lastWrite)) return v;
    if (isPartialDownloadName(name)) {
        // Still being written, or only paused: the download resumes from it.
        const platform::FileTime changed = lastWrite();
        // Applies even with no age filter set: a download changed 3600 seconds before the scan
        // started is left out, while one unchanged for 86400 seconds or more goes on to the
        // open-file check.
        if (!changed.valid || changed.seconds > now_ - 86400) return v;
        if (heldOpen(platform::joinPath(folder, name))) return v;
    }
    if (vcs_.protects(folder, name, entry.folderFd)) return v;
    const std::optional<std::string> original = originalOfBackup(name);
    // A name only the filter matched, or a backup's: what the file holds may
    // say it is data.
    if (type == 0 || original) {
        const auto head = headOf(folder, name, entry, kDataHeadSize);
        if (head && isKnownDataFile(*head, name)) {
            ++dataKept_;
            return v;
        }
    }
    v.listed = true;
    v.type = type;
    // Rotated logs, Trash entries and caches have no original to lose; a
    // backup the filter or a place-free type found may be the last copy.
    if (original && !original->empty()) {
        // For "a.txt~" that only the filter matched, "a.txt" is looked for in the same folder, and
        // onlyCopy is set when it is not found.
        bool backupType = type == 0;
        for (const TypeRule& r : types_.rules())
            if (r.type == type) backupType = r.places.empty() && r.check == TypeCheck::None;
        if (backupType)
            v.onlyCopy = entry.folderFd >= 0 ? !platform::statAt(entry.folderFd, original->c_str())
                                             : !platform::statPath(platform::joinPath(folder, *original));
    }
    return v;
}

}  // namespace vv::scan
