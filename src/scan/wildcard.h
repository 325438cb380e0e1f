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
// does not change the answer, so they are grouped by the literal character
// they end (or start) with and a name is tried only against its group and
// the patterns that could match any name.
class FilterMatcher {
public:
    FilterMatcher() = default;
    explicit FilterMatcher(const std::vector<std::string>& patterns);

    bool matches(std::string_view name) const;

private:
    static constexpr std::size_t kBuckets = 129;  // 128 ASCII + one for the rest
    static std::size_t bucketOf(char32_t c) { return c < 128 ? c : 128; }
    using AsciiSet = std::array<std::uint64_t, 2>;
    template <typename C>
    bool matchUpper(const C* s, std::size_t n, const AsciiSet& present) const;
    bool tryPattern(std::uint32_t k, const auto* s, std::size_t n, const AsciiSet& present) const {
        const AsciiSet& need = patterns_[k].requiredAscii();
        if ((need[0] & ~present[0]) | (need[1] & ~present[1])) return false;
        return patterns_[k].matchesUpper(s, n);
    }

    std::vector<WildcardPattern> patterns_;
    std::array<std::vector<std::uint32_t>, kBuckets> byLast_;
    std::array<std::vector<std::uint32_t>, kBuckets> byFirst_;
    std::vector<std::uint32_t> general_;
    bool matchesEverything_ = false;
};

// Whether some pattern of the filter string (patterns joined with "|")
// matches every file name, so that the filter leaves no file out.
bool FilterMatchesEveryName(std::string_view filter);

}  // namespace vv::scan
