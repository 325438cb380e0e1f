// What counts as a finding: the one rule both front ends ask about every
// entry the walk reports. The walk has already decided that the entry is a
// regular file or a symbolic link below the start folder, on its file
// system, whose name matches the filter. Then, in this order:
//   1. a ".pf" file only inside something called "Prefetch" (any case);
//   2. no entry of the exceptions list covers its full path (a text found
//      anywhere in the path, any case; "/folder/*": that folder and below);
//   3. the caller's own keeps say nothing against it (vv-scan's --exclude);
//   4. the age filter, when on: last changed at least that many days before
//      the scan started (the time is read only for entries that passed 1-3);
//   5. no installed package owns it. The set of owned files may still be
//      being read: the window then holds the entry back and asks again,
//      in order, once the set is there.
#pragma once

#include "platform/files.h"
#include "scan/package_protection.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vv::scan {

class FindingRules {
public:
    // Seconds since the epoch; tests replace it.
    using Clock = std::function<std::int64_t()>;
    using Keep = std::function<bool(const std::string& folder, const std::string& name)>;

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

    // At the start of a scan: the age filter's cutoff is taken now, and the
    // installed-package set starts being read where it changed.
    void startScan();

    // Rules 1 to 4. `lastWrite` is called only when the age filter is on.
    bool passesBeforePackages(const std::string& folder, const std::string& name,
                              const std::function<platform::FileTime()>& lastWrite) const;
    // Rule 5; may wait for the set unless packages().ready(). `folderOnDisk`:
    // the folder as the walk opened it, when known.
    bool ownedByAPackage(std::string_view folder, std::string_view name, FolderIdentity folderOnDisk = {}) {
        return packages_.protects(folder, name, folderOnDisk);
    }

private:
    std::vector<std::string> exceptions_;
    ExceptionList exceptionList_;
    Keep keep_;
    long long ageDays_ = 0;
    Clock clock_;
    std::int64_t cutoff_ = 0;  // last change at or before this, when the age filter is on
    PackageProtection packages_;
};

}  // namespace vv::scan
