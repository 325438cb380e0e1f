// Why a finding is listed: the first pattern of the scan filter that its
// name matches, with the type name that pattern has in the catalogue (or the
// custom-types name for the user's own patterns): "*.old — Backup Files".
#pragma once

#include "scan/found_file.h"
#include "scan/wildcard.h"

#include <string>
#include <string_view>
#include <vector>

namespace vv::catalogue {

class FindingReasons {
public:
    FindingReasons() = default;
    // `filter`: the patterns the scan ran with, joined with "|"; each is
    // named by the catalogue type that has it, else as a custom type.
    explicit FindingReasons(const std::string& filter);
    // A scan filter made of the ticked catalogue patterns `builtIn` and the
    // user's `custom` ones (in that order): a custom pattern is named as a
    // custom type even when a catalogue type has the same pattern, since
    // that type was not ticked when only the custom one matched.
    FindingReasons(const std::string& builtIn, const std::string& custom);

    // Empty when no pattern matches (a filter that was changed since).
    std::string reasonFor(std::string_view name) const;
    // The finding's reason: the platform type that found it ("*~|.*.swp|...
    // — Editor backups and swap files"), else the filter's pattern; a
    // possible only copy says so after it.
    std::string reasonFor(const scan::FoundFile& file) const;
    // The type-list row that found the file: its platform type, else the
    // catalogue row of the first pattern that matches its name; 0 for a
    // custom type or none.
    int typeRowFor(const scan::FoundFile& file) const;
    bool empty() const { return rules_.empty(); }

private:
    void add(const std::string& filter, bool custom);
    void compile();
    struct Rule;
    // The first rule whose pattern matches `name`, or nullptr. The window
    // asks this for every finding.
    const Rule* firstMatching(std::string_view name) const;
    struct Rule {
        std::string source;  // the pattern as the filter gave it
        std::string text;
        int row;  // catalogue row, 0 for a custom type
    };
    std::vector<Rule> rules_;
    // Every rule's pattern, in order: the filter's own tables turn most
    // names away and say which rule matches first.
    scan::FilterMatcher matcher_;
};

// The name of what a type row lists, in the loaded language: a catalogue
// row's type name, a platform type's name, or the user's own types for 0.
std::string typeRowName(int row);

}  // namespace vv::catalogue
