// What counts as a finding: the one rule both front ends ask about every
// entry the walk reports. The walk has already decided that the entry is a
// regular file or a symbolic link below the start folder, on its file
// system, whose name matches the filter or one of the ticked platform types
// (wantedBeyondFilter). Then, in this order:
//   1. a ".pf" file only inside something called "Prefetch" (any case);
//   2. no entry of the exceptions list covers its full path (a text found
//      anywhere in the path, any case; "/folder/*": that folder and below);
//   3. the caller's own keeps say nothing against it (vv-scan's --exclude);
//   4. the type: the first ticked platform type whose place, names and
//      check take it, else the filter when its name matched it. While the
//      package manager holds its lock, nothing in its cache folders is;
//   5. the age filter, when on: last changed at least that many days before
//      the scan started (the time is read only for entries that passed 1-4);
//   6. a partial download ("*.part", "*.crdownload") only when unchanged
//      for a day and held open by no running program;
//   7. no version-control work tree tracks it (on unless turned off), and
//      a file only the filter matched does not open with the signature of a
//      format that holds what a user keeps (isKnownDataFile: a password
//      database, a private key, a database dump, scientific data);
//   8. no installed package owns it. The set of owned files may still be
//      being read: the window then holds the entry back and asks again,
//      in order, once the set is there.
// A backup-named finding whose original is not beside it is marked as a
// possible only copy (FoundFile::onlyCopy).
#pragma once

#include "platform/files.h"
#include "platform/files_in_use.h"
#include "platform/package_locks.h"
#include "scan/beyond_filter.h"
#include "scan/package_protection.h"
#include "scan/type_rules.h"
#include "scan/vcs_protection.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vv::scan {

// How the rules reach the entry the walk reports, beyond its folder and name:
// what they need is fetched only when a rule asks for it.
struct EntryOnDisk {
    std::function<platform::FileTime()> lastWrite;
    // Lets an empty file pass the content checks unread; empty: not known.
    std::function<std::uint64_t()> size;
    // The walk's open folder of the entry: the entry and its neighbours are
    // reached relative to it rather than by a path looked up afresh. -1:
    // by path.
    int folderFd = -1;
};

// What rules 1-7 say of one entry.
struct Verdict {
    bool listed = false;
    int type = 0;           // FoundFile::type
    bool onlyCopy = false;  // FoundFile::onlyCopy
};

class FindingRules {
public:
    // Seconds since the epoch; tests replace it.
    using Clock = std::function<std::int64_t()>;
    using Keep = std::function<bool(const std::string& folder, const std::string& name)>;
    // Whether a running program holds the file open (a partial download being
    // written); tests replace it. Default: a snapshot of every process's
    // open files, taken once per scan when the first such name is met.
    using HeldOpen = std::function<bool(const std::string& path)>;

    explicit FindingRules(platform::PackageSources sources = {}) : packages_(std::move(sources)) {}

    // The exceptions list as it stands; asked for every entry, so that an
    // exception added while a scan runs applies to what the scan finds next.
    using ExceptionList = std::function<const std::vector<std::string>&()>;
    void setExceptions(ExceptionList list) { exceptionList_ = std::move(list); }
    void setExceptions(std::vector<std::string> exceptions);
    void setKeep(Keep keep) { keep_ = std::move(keep); }
    // 0 (or less): any age.
    void setAgeDays(long long days) { ageDays_ = days > 0 ? days : 0; }
    void setClock(Clock clock);
    bool ageFilterOn() const { return ageDays_ > 0; }
    PackageProtection& packages() { return packages_; }
    VcsProtection& vcs() { return vcs_; }

    // The ticked platform types, in type-list order.
    void setTypeRules(std::vector<TypeRule> rules) { types_ = TypeMatcher(std::move(rules)); }
    const TypeMatcher& types() const { return types_; }
    // Where the package managers' locks are (tests point them elsewhere).
    void setPackageLocks(platform::PackageLocks locks) { locks_ = std::move(locks); }
    void setHeldOpen(HeldOpen held) { heldOpen_ = std::move(held); }

    // At the start of a scan: the age filter's cutoff is taken now, the
    // package managers' locks are looked at, version-control indexes are
    // read afresh, and the installed-package set starts being read where
    // it changed.
    void startScan();
    // Whether the package manager held its lock when the scan started (only
    // asked when a package-file type is ticked).
    bool packageManagerBusy() const { return packageManagerBusy_; }
    // Files the filter matched that were passed over as data (rule 7).
    int dataKept() const { return dataKept_; }

    // For the walk: the names the filter turned away that may still be
    // findings of a ticked platform type. Taken after setTypeRules: the
    // names bound to no place are copied, the places asked as they are.
    BeyondFilter beyondFilter() const {
        return {types_.anywhereNames(), [this](std::string_view folder) { return types_.placeCovers(folder); },
                [this](std::string_view folder, std::string_view name) {
                    return types_.placedCandidate(folder, name);
                }};
    }

    // Rules 1 to 7. `matchedFilter`: the walk reported the entry because the
    // filter matched its name. `lastWrite` is called only when a rule needs
    // the time.
    Verdict examine(const std::string& folder, const std::string& name, bool matchedFilter, const EntryOnDisk& entry);
    Verdict examine(const std::string& folder, const std::string& name, bool matchedFilter,
                    const std::function<platform::FileTime()>& lastWrite) {
        return examine(folder, name, matchedFilter, EntryOnDisk{lastWrite, {}, -1});
    }
    // Rules 1 to 3 and 5 for an entry the filter matched (no types asked).
    bool passesBeforePackages(const std::string& folder, const std::string& name,
                              const std::function<platform::FileTime()>& lastWrite) const;
    // Rule 8; may wait for the set unless packages().ready(). `folderOnDisk`:
    // the folder as the walk opened it, when known.
    bool ownedByAPackage(std::string_view folder, std::string_view name, FolderIdentity folderOnDisk = {}) {
        return packages_.protects(folder, name, folderOnDisk);
    }

private:
    bool oldEnough(const std::function<platform::FileTime()>& lastWrite) const;
    bool ruleTakes(const TypeRule& rule, const std::string& folder, const std::string& name,
                   const EntryOnDisk& entry) const;
    bool heldOpen(const std::string& path);

    std::vector<std::string> exceptions_;
    ExceptionList exceptionList_;
    Keep keep_;
    long long ageDays_ = 0;
    Clock clock_;
    std::int64_t now_ = 0;
    std::int64_t cutoff_ = 0;  // last change at or before this, when the age filter is on
    PackageProtection packages_;
    VcsProtection vcs_;
    TypeMatcher types_;
    platform::PackageLocks locks_;
    bool packageManagerBusy_ = false;
    int dataKept_ = 0;
    HeldOpen heldOpen_;
    std::optional<platform::FilesInUse> inUse_;
};

// Whether the name is one a backup takes ("x~", "x.old", "x.bak", "#x#"),
// and the name of its original; nothing otherwise.
std::optional<std::string> originalOfBackup(std::string_view name);
// Whether the name is one a partial download has ("*.part", "*.crdownload").
bool isPartialDownloadName(std::string_view name);

}  // namespace vv::scan
