/*
 * Finds the type rules that take a file by its folder and name. The constructor compiles each
 * rule's patterns and also merges them into shared matchers, so that most files can be turned away
 * without a look at single rules. The place queries go through activeFor, which tries plain text
 * first, then all places at once, then each rule's own, and keeps the answer for the last folder.
 * That cache is written by const methods without a lock, so threads must not query one matcher at
 * the same time.
 */
#include "scan/type_rules.h"

#include "scan/text_case.h"

#include <algorithm>
#include <cstring>

namespace vv::scan {

// "a||b|" gives a and b; an empty text gives no parts.
std::vector<std::string> splitPatterns(std::string_view joined) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = joined.find('|', start);
        const std::string_view part = joined.substr(start, bar == std::string_view::npos ? joined.npos : bar - start);
        if (!part.empty()) parts.emplace_back(part);
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return parts;
}

// Each Compiled points into source_, and active_ points into rules_, so neither vector may grow or
// be reordered once the matcher is built.
TypeMatcher::TypeMatcher(std::vector<TypeRule> rules) : source_(std::move(rules)) {
    rules_.reserve(source_.size());
    std::vector<std::string> places;
    for (const TypeRule& rule : source_) {
        Compiled c{&rule, {}, FilterMatcher(splitPatterns(rule.names))};
        for (std::string& place : splitPatterns(rule.places)) {
            c.places.emplace_back(place);
            places.push_back(std::move(place));
        }
        // Tested on the split parts, not the raw text: places holding nothing but "|" also make a
        // rule that holds anywhere.
        if (c.places.empty()) {
            for (std::string& n : splitPatterns(rule.names)) anywhere_.push_back(std::move(n));
            anyAnywhere_ = true;
        }
        rules_.push_back(std::move(c));
    }
    anywhereNames_ = FilterMatcher(anywhere_);
    anyPlace_ = FilterMatcher(places);
    for (const std::string& place : places) {
        const WildcardPattern::LiteralRun run = WildcardPattern(place).longestLiteral();
        const bool ascii = std::all_of(run.text.begin(), run.text.end(), [](char32_t c) { return c < 128; });
        // One place without a usable text switches the whole pre-check off, because mayBeAPlace
        // takes an empty list as "maybe". Leaving out just that place would turn its folders away
        // unseen.
        if (run.text.size() < 2 || !ascii) {
            placeTexts_.clear();
            break;
        }
        PlaceText text{std::string(run.text.begin(), run.text.end()), run.atStart, 0};
        // Signs are rarer in folder names than digits, and those than the
        // slash between two; a letter has two cases and is never the anchor.
        const auto rank = [](char c) { return c == '/' ? 2 : c >= '0' && c <= '9' ? 1 : 0; };
        bool anchored = false;
        // For "/.CACHE/THUMBNAILS/" the first slash (rank 2) is taken, then the dot at index 1
        // (rank 0) replaces it, and nothing later ranks lower.
        for (std::size_t k = 0; k < text.text.size(); ++k) {
            const char c = text.text[k];
            if (c >= 'A' && c <= 'Z') continue;
            if (!anchored || rank(c) < rank(text.text[text.anchor])) text.anchor = k;
            anchored = true;
        }
        // Text of letters alone cannot be searched for by one byte, as the path may hold either
        // case. Text held at the start is compared there and needs no anchor.
        if (!anchored && !text.atStart) {
            placeTexts_.clear();
            break;
        }
        placeTexts_.push_back(std::move(text));
    }
}

bool TypeMatcher::mayBeAPlace(std::string_view path) const {
    // A character that is not ASCII may upper-case to an ASCII letter (a
    // long s to S): such a folder goes on to the full look.
    if (placeTexts_.empty() || !isAscii(path)) return true;
    const auto holdsAt = [path](std::size_t at, const std::string& text) {
        if (at + text.size() > path.size()) return false;
        for (std::size_t k = 0; k < text.size(); ++k)
            if (asciiUpper(path[at + k]) != text[k]) return false;
        return true;
    };
    for (const PlaceText& place : placeTexts_) {
        if (place.atStart) {
            if (holdsAt(0, place.text)) return true;
            continue;
        }
        // Found by its rarest character, one that has no case: no folder
        // path is read byte by byte.
        const char anchor = place.text[place.anchor];
        for (const char* p = path.data(); (p = static_cast<const char*>(std::memchr(
                                                p, anchor, std::size_t(path.data() + path.size() - p)))) != nullptr;
             ++p) {
            const std::size_t at = std::size_t(p - path.data());
            // The first test keeps the unsigned subtraction from wrapping when the anchor turns up
            // too near the start of the path.
            if (at >= place.anchor && holdsAt(at - place.anchor, place.text)) return true;
        }
    }
    return false;
}

// The returned list is the shared cache: a call with another folder overwrites it.
const std::vector<const TypeMatcher::Compiled*>& TypeMatcher::activeFor(std::string_view folder) const {
    if (lastValid_ && folder == lastFolder_) return active_;
    lastFolder_.assign(folder);
    lastValid_ = true;
    active_.clear();
    withSlash_.assign(folder);
    if (withSlash_.empty() || withSlash_.back() != '/') withSlash_ += '/';
    // The empty list is cached too, so further files of an uncovered folder are answered by the
    // first line.
    if (!mayBeAPlace(withSlash_) || !anyPlace_.matches(withSlash_)) return active_;
    for (const Compiled& c : rules_) {
        if (c.places.empty()) continue;
        for (const WildcardPattern& p : c.places) {
            if (p.matches(withSlash_)) {
                active_.push_back(&c);
                break;
            }
        }
    }
    return active_;
}

std::vector<const TypeRule*> TypeMatcher::candidates(std::string_view folder, std::string_view name) const {
    std::vector<const TypeRule*> out;
    if (rules_.empty()) return out;
    const auto& active = activeFor(folder);
    // Most findings are the filter's: one look at the names taken anywhere
    // answers for all those rules at once.
    if (active.empty() && !(anyAnywhere_ && anywhereNames_.matches(name))) return out;
    // Walks rules_ rather than active, which keeps rule order when placed and unplaced rules both
    // match.
    for (const Compiled& c : rules_) {
        const bool placeOk =
            c.places.empty() || std::find(active.begin(), active.end(), &c) != active.end();
        if (placeOk && c.names.matches(name)) out.push_back(c.rule);
    }
    return out;
}

bool TypeMatcher::anyCandidate(std::string_view folder, std::string_view name) const {
    if (rules_.empty()) return false;
    // Asked first because it needs no folder lookup.
    if (anyAnywhere_ && anywhereNames_.matches(name)) return true;
    return placedCandidate(folder, name);
}

bool TypeMatcher::placedCandidate(std::string_view folder, std::string_view name) const {
    for (const Compiled* c : activeFor(folder))
        if (c->names.matches(name)) return true;
    return false;
}

bool TypeMatcher::inPackagePlace(std::string_view folder) const {
    for (const Compiled* c : activeFor(folder))
        if (c->rule->packageFiles) return true;
    return false;
}

namespace {

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Lowers only `a`, so `b` must be given in lower case.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

}  // namespace

// "syslog.2.gz" loses "gz" and passes on "2"; "syslog.gz" has no dot left and "a.tar.gz" leaves
// "tar", so both fail. Just one packing suffix is taken off, and "old" counts only as the last
// part: "x.old.gz" fails. A name whose only dot is its first character, such as ".1", is refused.
bool isRotatedLogName(std::string_view name) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    std::string_view last = name.substr(dot + 1);
    if (equalsIgnoringCase(last, "old")) return true;
    for (std::string_view packed : {"gz", "xz", "bz2", "zst"}) {
        if (!equalsIgnoringCase(last, packed)) continue;
        name = name.substr(0, dot);
        dot = name.rfind('.');
        if (dot == std::string_view::npos || dot == 0) return false;
        last = name.substr(dot + 1);
        break;
    }
    return allDigits(last);
}

}  // namespace vv::scan
