// The wildcard patterns of the filter string, compiled once into a small
// program and matched against whole file names without regard to case.
//
//   ?        any one character          #       any one digit 0-9
//   *        any run, the empty included
//   [list]   one character in the list  [!list] one character not in it
//   [a-z]    a range by character code; "-" first or last stands for itself
//   []       the empty run (uses up no character)
//
// A pattern with a "[" that is never closed, or a range that runs backwards,
// is malformed and matches nothing. Matching takes time linear in
// name length x pattern length: no backtracking past the last "*".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vv::scan {

class WildcardPattern {
public:
    // `pattern` may be in any case; it is upper-cased here.
    explicit WildcardPattern(std::string_view pattern);

    bool wellFormed() const { return wellFormed_; }
    bool matches(std::string_view name) const;

    // Matching on names already upper-cased into characters: bytes for ASCII
    // names, code points otherwise. Used by FilterMatcher, which upper-cases
    // a name once for all its patterns.
    bool matchesUpper(const unsigned char* s, std::size_t n) const;
    bool matchesUpper(const char32_t* s, std::size_t n) const;

    bool matchesEverything() const { return matchesEverything_; }
    // Whether no file name escapes it: a name is never empty, so besides
    // "*" a star with one single-character wildcard ("?*", "*[!]") matches
    // every name too.
    bool matchesEveryName() const;
    bool matchesNothing() const { return !wellFormed_ || (tokens_.empty() && !hasStar_); }
    // First and last token as a literal character, or 0 when that end is a
    // "*" or a wildcard: lets a filter skip patterns by a name's ends.
    char32_t literalFirst() const { return literalFirst_; }
    char32_t literalLast() const { return literalLast_; }
    // The ASCII characters every matching name must hold (its literals), as
    // a 128-bit set: a name that lacks one needs no matching at all.
    const std::array<std::uint64_t, 2>& requiredAscii() const { return required_; }
    // The upper-case ASCII characters a matching name may hold as its
    // (p+1)-th character from the end (fromEnd) or from the start: a
    // necessary condition only, for names that have such a character.
    std::array<std::uint64_t, 2> allowedAt(std::size_t p, bool fromEnd) const;
    // The longest run of literal characters (upper-cased) that every
    // matching name holds, and whether the name must start with it: lets a
    // caller turn long names away by their text before matching them.
    struct LiteralRun {
        std::u32string text;
        bool atStart = false;
    };
    LiteralRun longestLiteral() const;

private:
    enum class Kind : std::uint8_t { Literal, Any, Digit, Set };
    struct Token {
        Kind kind;
        char32_t ch;         // Literal
        std::uint32_t set;   // Set: index into sets_
    };
    struct CharSet {
        bool negated = false;
        std::array<std::uint64_t, 2> ascii{};                 // members below 128
        std::vector<std::pair<char32_t, char32_t>> ranges;    // every member range
        bool contains(char32_t c) const;
    };
    struct Segment {
        std::uint32_t begin, end;  // token indexes; a segment holds no "*"
        std::uint32_t width() const { return end - begin; }
    };

    bool parse(const std::u32string& p);
    bool parseSet(const std::u32string& p, std::size_t& i);
    void finish();
    template <typename C>
    bool tokenMatches(const Token& t, C c) const;
    template <typename C>
    bool segmentAt(const Segment& seg, const C* s) const;
    template <typename C>
    bool match(const C* s, std::size_t n) const;

    std::vector<Token> tokens_;
    std::vector<CharSet> sets_;
    std::vector<Segment> segments_;  // split at "*"; empty middle ones dropped
    std::size_t minLength_ = 0;
    bool hasStar_ = false;
    bool wellFormed_ = true;
    bool matchesEverything_ = false;
    char32_t literalFirst_ = 0;
    char32_t literalLast_ = 0;
    std::array<std::uint64_t, 2> required_{};
};

// Any-of matching over the patterns of one filter. The order of the patterns
// does not change the answer, so the set is compiled once into tables that
// say, for each of the last and the first few characters of a name, which
// patterns still allow it there; a pattern whose ends hold no character
// ("*~tmp.*") is keyed instead by two characters it needs, preferably rare
// ones. Most names are turned away by a handful of lookups on their end bytes
// and one pass over their bytes, without being upper-cased, and the few
// patterns left are matched in full.
//
// A second group of patterns may ride along in the same tables: the walk's
// filter and the names the platform's types take anywhere are then told
// apart by one look at a name instead of two.
class FilterMatcher {
public:
    FilterMatcher() = default;
    explicit FilterMatcher(const std::vector<std::string>& patterns, const std::vector<std::string>& second = {});

    // Whether a pattern of the first group matches.
    bool matches(std::string_view name) const { return take(name, false) == Taken::First; }
    // First when a pattern of the first group matches, else Second when one
    // of the second does.
    enum class Taken { None, First, Second };
    Taken classify(std::string_view name) const { return take(name, true); }
    // The first pattern that matches, by its place in the patterns given
    // (the first group's, then the second's); nothing when none does.
    std::optional<std::size_t> firstMatch(std::string_view name) const;

private:
    // Characters from the end and from the start that the tables look at.
    static constexpr std::size_t kTail = 4;
    static constexpr std::size_t kHead = 3;
    using AsciiSet = std::array<std::uint64_t, 2>;
    // The patterns whose characters at the name's ASCII ends allow it (bit k
    // of word k / 64 for pattern k), into `out` (words_ words).
    void candidates(std::string_view name, std::uint64_t* out) const;
    Taken take(std::string_view name, bool second) const;
    // One more than the first compiled pattern that matches (of the first
    // group alone, unless `second`); 0 for none.
    std::size_t firstIn(std::string_view name, bool second) const;
    bool holdsAFirstKey(const unsigned char* s, std::size_t n) const;
    std::size_t matchSurvivors(std::string_view name, const std::uint64_t* cand) const;
    template <typename C>
    std::size_t matchCandidates(const C* s, std::size_t n, const AsciiSet& present, const std::uint64_t* cand) const;

    std::vector<WildcardPattern> patterns_;
    std::size_t words_ = 0;
    // tail_[((p * 128) + byte) * words_ + w]: the patterns that allow the raw
    // ASCII byte (either case) as the (p+1)-th character from the end; head_
    // the same from the start.
    std::vector<std::uint64_t> tail_;
    std::vector<std::uint64_t> head_;
    // keyMask_[byte * words_ + w]: the keyed patterns whose first key this
    // byte of a name is (key2Mask_: second key); a keyed pattern goes on only
    // when the name holds both. keyed_: the patterns that have keys.
    std::vector<std::uint64_t> keyMask_;
    std::vector<std::uint64_t> key2Mask_;
    std::vector<std::uint64_t> keyed_;
    // Each byte that is a keyed pattern's first key, repeated in all sixteen
    // bytes of a row (the first key fills the rows of a set of fewer than
    // four); none when the many-at-a-time look cannot be used.
    static constexpr std::size_t kMostFirstKeys = 4;
    alignas(16) std::uint64_t firstKeys_[kMostFirstKeys][2] = {};
    std::size_t firstKeyCount_ = 0;
    // Each compiled pattern's place in the patterns given.
    std::vector<std::size_t> origin_;
    std::size_t firstCount_ = 0;
    // first_[w]: the patterns of the first group.
    std::vector<std::uint64_t> first_;
    bool firstEverything_ = false;
};

// Whether some pattern of the filter string (patterns joined with "|")
// matches every file name, so that the filter leaves no file out.
bool FilterMatchesEveryName(std::string_view filter);

}  // namespace vv::scan
