// Why a finding is listed: the first pattern of the scan filter that its
// name matches, with the type name that pattern has in the catalogue (or the
// custom-types name for the user's own patterns): "*.old — Backup Files".
#pragma once

#include "scan/wildcard.h"

#include <string>
#include <string_view>
#include <vector>

namespace vv::catalogue {

class FindingReasons {
public:
    FindingReasons() = default;
    // `filter`: the patterns the scan ran with, joined with "|".
    explicit FindingReasons(const std::string& filter);

    // Empty when no pattern matches (a filter that was changed since).
    std::string reasonFor(std::string_view name) const;
    bool empty() const { return rules_.empty(); }

private:
    struct Rule {
        scan::WildcardPattern pattern;
        std::string text;
    };
    std::vector<Rule> rules_;
};

}  // namespace vv::catalogue
