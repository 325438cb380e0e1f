// The rules of the types that describe this platform's own junk (package
// caches, thumbnails, rotated logs, core dumps, ...): besides a name pattern
// a type may be bound to a place, check a file's content or its Trash entry,
// or want a file left alone for a while. They are matched apart from the
// scan filter, which holds only plain name patterns: a place-bound type must
// never widen what the filter finds elsewhere.
//
// A place is a wildcard pattern matched against the full folder path of a
// file followed by "/": "/var/log/*" takes the files of /var/log and of every
// folder below it, "*/.cache/thumbnails/*" those below any such folder, and
// "*/Trash/files/" only the entries directly in a Trash's files folder.
#pragma once

#include "scan/wildcard.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vv::scan {

// What a type asks of a file after its name and place matched.
enum class TypeCheck : std::uint8_t {
    None,
    // The first bytes are the header of an ELF core dump.
    ElfCore,
    // A name a log rotation gives: "name.N", "name.N.gz|xz|bz2|zst" (N a
    // number) or "name.old"; never a live log.
    RotatedLog,
    // An entry of a Trash whose .trashinfo says it was deleted long enough
    // ago (the rule's age in days).
    OldTrashEntry,
};

struct TypeRule {
    int type = 0;          // the type's row number in the type list
    std::string names;     // wildcard patterns joined with "|"
    std::string places;    // folder patterns joined with "|"; empty: anywhere
    TypeCheck check = TypeCheck::None;
    int ageDays = 0;       // OldTrashEntry: days since its deletion
    // The package manager's downloaded files: none of them while it works.
    bool packageFiles = false;
    // The folders a quick scan of the known places walks for this type,
    // joined with "|"; "~" stands for each home folder. Empty: the type has
    // no place of its own (it is found wherever a walk goes).
    std::string roots;
};

// The folder and name patterns of a set of rules, compiled once. Files in a
// folder that no place of a place-bound rule covers are answered by the
// rules that hold for any place alone; the places are matched once per
// folder.
class TypeMatcher {
public:
    TypeMatcher() = default;
    explicit TypeMatcher(std::vector<TypeRule> rules);

    bool empty() const { return rules_.empty(); }
    const std::vector<TypeRule>& rules() const { return source_; }

    // The rules whose place and name patterns take this file, in rule
    // order; content checks are the caller's. `folder` as the walk reports it.
    std::vector<const TypeRule*> candidates(std::string_view folder, std::string_view name) const;
    // Whether any rule's place and name take the file.
    bool anyCandidate(std::string_view folder, std::string_view name) const;
    // The name patterns of the rules bound to no place.
    const std::vector<std::string>& anywhereNames() const { return anywhere_; }
    // Whether some place-bound rule's place covers the folder, and whether
    // one of those takes the name.
    bool placeCovers(std::string_view folder) const { return !activeFor(folder).empty(); }
    bool placedCandidate(std::string_view folder, std::string_view name) const;
    // Whether some package-file rule's place covers the folder.
    bool inPackagePlace(std::string_view folder) const;

private:
    struct Compiled {
        const TypeRule* rule;
        std::vector<WildcardPattern> places;
        FilterMatcher names;
    };
    // The compiled rules whose place covers `folder` (cached for the last one).
    const std::vector<const Compiled*>& activeFor(std::string_view folder) const;

    std::vector<TypeRule> source_;
    std::vector<Compiled> rules_;
    std::vector<std::string> anywhere_;  // the names of the rules bound to no place
    FilterMatcher anywhereNames_;       // the same, compiled
    // Every place of every rule at once: most folders are in none, and this
    // one look says so without matching each place in turn.
    FilterMatcher anyPlace_;
    // Before that look: the longest literal text of each place, which a
    // folder it covers holds (at its start, for most): a folder path holds
    // many characters the end tables let through, and plain text turns it
    // away in a fraction of the time. Empty when some place has no such
    // text, and then every folder goes on to the look.
    struct PlaceText {
        std::string text;  // upper-case ASCII
        bool atStart;
        std::size_t anchor;  // a character of it that has no case, looked for first
    };
    std::vector<PlaceText> placeTexts_;
    bool mayBeAPlace(std::string_view withSlash) const;
    bool anyAnywhere_ = false;
    mutable std::string lastFolder_;
    mutable std::string withSlash_;
    mutable bool lastValid_ = false;
    mutable std::vector<const Compiled*> active_;
};

// A filter that matches no file name ("[]" is the empty run, and no name is
// empty): the filter of a scan for platform types alone.
inline constexpr std::string_view kNoName = "[]";

// Whether a file name is one a log rotation gives (see TypeCheck::RotatedLog).
bool isRotatedLogName(std::string_view name);

// Splits "a|b|c" into its non-empty parts.
std::vector<std::string> splitPatterns(std::string_view joined);

}  // namespace vv::scan
