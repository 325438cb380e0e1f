#include "scan/finding_rules.h"

#include "scan/found_file_handling.h"

#include <ctime>

namespace vv::scan {

void FindingRules::setClock(Clock clock) { clock_ = std::move(clock); }

void FindingRules::setExceptions(std::vector<std::string> exceptions) {
    exceptions_ = std::move(exceptions);
    exceptionList_ = nullptr;
}

void FindingRules::startScan() {
    const std::int64_t now = clock_ ? clock_() : std::int64_t(std::time(nullptr));
    cutoff_ = now - std::int64_t(ageDays_) * 86400;
    packages_.prepare();
}

bool FindingRules::passesBeforePackages(const std::string& folder, const std::string& name,
                                        const std::function<platform::FileTime()>& lastWrite) const {
    if (!IsFinding(folder, name, exceptionList_ ? exceptionList_() : exceptions_)) return false;
    if (keep_ && keep_(folder, name)) return false;
    if (ageDays_ > 0) {
        const platform::FileTime changed = lastWrite();
        if (!changed.valid || changed.seconds > cutoff_) return false;
    }
    return true;
}

}  // namespace vv::scan
