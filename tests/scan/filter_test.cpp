#include "catalogue/catalogue.h"
#include "scan/scan_directories.h"
#include "scan/wildcard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

using vv::scan::cScanDirectories;
using vv::scan::FilterMatcher;
using vv::scan::WildcardPattern;

namespace {

std::vector<std::string> split(const std::string& filter) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        auto bar = filter.find('|', start);
        out.push_back(filter.substr(start, bar == std::string::npos ? bar : bar - start));
        if (bar == std::string::npos) return out;
        start = bar + 1;
    }
}

struct MatchCase {
    const char* filter;
    const char* name;
    bool expected;
};

TEST(Filter, MatchesByTheWildcardRules) {
    const MatchCase cases[] = {
        // whole name, any case
        {"*.tmp", "a.TMP", true},
        {"*.tmp", "a.tmp.txt", false},
        {"thumbs.db", "Thumbs.db", true},
        {"thumbs.db", "THUMBS.DB", true},
        {"thumbs.db", "mythumbs.db", false},
        {"THUMBS.DB", "thumbs.db", true},
        // "*.*" needs a dot
        {"*.*", "README", false},
        {"*.*", "a.b", true},
        {"*.*", ".", true},
        {"~*.*", "~abc", false},
        {"~*.*", "~WRL0001.tmp", true},
        // ?
        {"t3v?????.*", "T3V12345.X", true},
        {"t3v?????.*", "t3vabcde.dat", true},
        {"t3v?????.*", "t3v1234.x", false},
        {"0???????.nch", "0abcdefg.NCH", true},
        {"0???????.nch", "0abc.nch", false},
        {"0*.nch", "0abc.nch", true},
        // #
        {"#*.log", "1setup.log", true},
        {"#*.log", "setup.log", false},
        {"##", "4a", false},
        // lists, negated lists, ranges
        {"[abc].txt", "B.txt", true},
        {"[abc].txt", "d.txt", false},
        {"[!abc].txt", "d.txt", true},
        {"[!abc].txt", "a.txt", false},
        {"[a-c]x", "bX", true},
        {"[a-c]x", "dx", false},
        {"[-a]x", "-x", true},
        {"[a-]x", "-x", true},
        {"[!-]x", "-x", false},
        {"[*?#[]", "[", true},
        {"[*?#[]", "*", true},
        {"[*?#[]", "a", false},
        {"a]b", "A]B", true},
        {"[!]x", "qx", true},
        // "[]" is the empty run
        {"a[]b", "ab", true},
        {"a[]b", "axb", false},
        {"[]", "a", false},
        // malformed patterns match nothing, and leave the others working
        {"[abc", "[abc", false},
        {"*[", "x[", false},
        {"[z-a]", "m", false},
        {"[z-a]|*.log", "x.log", true},
        {"*.tmp|[x", "a.tmp", true},
        // empty pieces match nothing; "*" inside a list of patterns matches all
        {"|", "a", false},
        {"*.log|", "a.txt", false},
        {"*|*", "anything", true},
        {"*.tmp|~*.*", "~WRL0001.tmp", true},
        // characters: UTF-8 is one character, an invalid byte is one too
        {"?.txt", "\xc3\xa9.txt", true},          // é
        {"\xc3\xa9*", "\xc3\x89t\xc3\xa9", true},  // é* matches Été
        {"??", "\xc3\xa9", false},
        {"?.bin", "\xff.bin", true},
        {"??.bin", "\xff\xfe.bin", true},
        {"\xff*", "\xff" "abc", true},
        {"\xfe*", "\xff" "abc", false},
        {"[\xc3\xa0-\xc3\xbf]", "\xc3\x89", true},  // [à-ÿ] upper-cases to [À-Ÿ], which holds É
        // the end characters that turn most names away: a character that is
        // not ASCII but upper-cases to an ASCII letter, one of several bytes
        // before the ASCII end, names shorter than the ends looked at, and a
        // pattern with no star that is shorter than the name
        {"*.s", "a.\xc5\xbf", true},          // long s upper-cases to S
        {"*i", "\xc4\xb1", true},              // dotless i upper-cases to I
        {"s*.tmp", "\xc5\xbfx.tmp", true},
        {"*.tmp", "\xc3\xa9.tmp", true},
        {"*\xc3\xa9.tmp", "x\xc3\x89.TMP", true},
        {"?", "a", true},
        {"*a", "a", true},
        {"ab", "xab", false},
        {"ab", "abx", false},
        {"ab|*x", "abx", true},
        // blanks and leading dashes are ordinary characters
        {" a*", " ab", true},
        {"-*", "-rf", true},
        {"*\n*", "a\nb", true},
    };
    for (const auto& c : cases) {
        FilterMatcher m(split(c.filter));
        EXPECT_EQ(m.matches(c.name), c.expected) << "filter '" << c.filter << "' name '" << c.name << "'";
    }
}

// A plain backtracking matcher over the same rules, for ASCII patterns
// without lists: slow, obviously right, and independent of the compiled one.
bool referenceMatch(const char* p, const char* s) {
    if (!*p) return !*s;
    if (*p == '*') return referenceMatch(p + 1, s) || (*s && referenceMatch(p, s + 1));
    if (!*s) return false;
    const char pc = char(toupper(*p)), sc = char(toupper(*s));
    const bool one = *p == '?' || (*p == '#' && isdigit(sc)) || (*p != '#' && pc == sc);
    return one && referenceMatch(p + 1, s + 1);
}

TEST(Filter, AgreesWithABacktrackingReferenceOnRandomCases) {
    std::mt19937 rng(12345);
    const std::string patternChars = "ab.*?#1";
    const std::string nameChars = "aAbB.1";
    for (int i = 0; i < 20000; ++i) {
        std::string p, s;
        for (int k = int(rng() % 7); k > 0; --k) p += patternChars[rng() % patternChars.size()];
        for (int k = int(rng() % 8) + 1; k > 0; --k) s += nameChars[rng() % nameChars.size()];
        WildcardPattern compiled(p);
        EXPECT_EQ(compiled.matches(s), referenceMatch(p.c_str(), s.c_str()) && !p.empty()) << p << " vs " << s;
        FilterMatcher set({p, "zz"});
        EXPECT_EQ(set.matches(s), compiled.matches(s)) << p << " vs " << s;
    }
}

// A filter is any of its patterns: with more patterns than one word of the
// end tables holds, and characters that are not ASCII at the ends.
TEST(Filter, ManyPatternsAnswerAsEachPatternAlone) {
    std::mt19937 rng(777);
    const std::vector<std::string> pieces = {"a", "B", ".", "~", "$", "1", "?", "*", "#", "[a-c]", "[!b]",
                                             "\xc3\xa9", "\xc5\xbf", "s", "\xff"};
    const std::vector<std::string> letters = {"a", "A", "b", "c", ".", "~", "$", "1", "s", "S",
                                              "\xc3\xa9", "\xc3\x89", "\xc5\xbf", "\xff"};
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> patterns;
        for (int k = int(rng() % 100) + 1; k > 0; --k) {
            std::string p;
            for (int n = int(rng() % 6) + 1; n > 0; --n) p += pieces[rng() % pieces.size()];
            patterns.push_back(p);
        }
        std::vector<WildcardPattern> alone(patterns.begin(), patterns.end());
        const FilterMatcher set(patterns);
        // The same patterns cut into two groups somewhere.
        const std::size_t cut = rng() % (patterns.size() + 1);
        const FilterMatcher groups(std::vector<std::string>(patterns.begin(), patterns.begin() + long(cut)),
                                   std::vector<std::string>(patterns.begin() + long(cut), patterns.end()));
        for (int i = 0; i < 200; ++i) {
            std::string name;
            for (int n = int(rng() % 7) + 1; n > 0; --n) name += letters[rng() % letters.size()];
            bool inFirst = false, inSecond = false;
            std::optional<std::size_t> first;
            for (std::size_t k = 0; k < alone.size(); ++k) {
                const bool matches = alone[k].matches(name);
                (k < cut ? inFirst : inSecond) = (k < cut ? inFirst : inSecond) || matches;
                if (matches && !first) first = k;
            }
            ASSERT_EQ(set.firstMatch(name), first) << "name '" << name << "'";
            ASSERT_EQ(set.matches(name), inFirst || inSecond)
                << "name '" << name << "' among " << patterns.size() << " patterns";
            const auto expected = inFirst    ? FilterMatcher::Taken::First
                                  : inSecond ? FilterMatcher::Taken::Second
                                             : FilterMatcher::Taken::None;
            ASSERT_EQ(groups.classify(name), expected) << "name '" << name << "', groups cut at " << cut;
            ASSERT_EQ(groups.matches(name), inFirst) << "name '" << name << "', groups cut at " << cut;
        }
    }
}

TEST(Filter, ManyStarsAgainstALongNameDoNotBacktrack) {
    const std::string name(255, 'a');
    EXPECT_FALSE(WildcardPattern("*a*a*a*a*a*a*a*a*b").matches(name));
    EXPECT_TRUE(WildcardPattern("*a*a*a*a*a*a*a*a*a").matches(name));
    EXPECT_FALSE(WildcardPattern("*a*a*a*a*a*a*a*a*b").matches(std::string(100000, 'a')));
}

struct ReadBackCase {
    const char* written;
    const char* readBack;
};

TEST(Filter, ReadsBackUpperCasedAndEmptyMeansEverything) {
    const ReadBackCase cases[] = {
        {"", "*"},
        {"*", "*"},
        {"*.tmp|~*.*", "*.TMP|~*.*"},
        {"caf\xc3\xa9|\xff", "CAF\xc3\x89|\xff"},
        {"a||b|", "A||B|"},
    };
    for (const auto& c : cases) {
        cScanDirectories scanner;
        scanner.setFilter(c.written);
        EXPECT_EQ(scanner.Filter(), c.readBack) << c.written;
    }
}

TEST(Catalogue, HoldsFiftyFiveRowsAndTheDefaultFilterLeavesOutThree) {
    using vv::catalogue::kCatalogue;
    ASSERT_EQ(kCatalogue.size(), 55u);
    for (std::size_t i = 0; i < kCatalogue.size(); ++i) EXPECT_EQ(kCatalogue[i].row, int(i) + 1);
    EXPECT_EQ(kCatalogue[27].pattern, "thumbs.db");
    EXPECT_EQ(kCatalogue[51].typeName, "Word List File of *.hlp");
    const auto patterns = split(vv::catalogue::defaultSelectionFilter());
    EXPECT_EQ(patterns.size(), 52u);
    FilterMatcher m(patterns);
    EXPECT_FALSE(m.matches("a.tmp"));
    EXPECT_FALSE(m.matches("a.BAK"));
    EXPECT_FALSE(m.matches("a.temp"));
    EXPECT_TRUE(m.matches("report.ab$"));
    EXPECT_TRUE(m.matches("x.~1"));
    EXPECT_TRUE(m.matches("0abcdefg.nch"));
    EXPECT_TRUE(m.matches("SCHEDLGU.TXT"));
    EXPECT_FALSE(m.matches("notes.txt"));
}

}  // namespace

// Whether a filter leaves no file name out, checked against the matcher
// itself: a filter said to match every name matches each sample, any other
// misses at least one.
TEST(Filter, KnowsWhenItMatchesEveryName) {
    const struct {
        const char* filter;
        bool everyName;
    } cases[] = {
        {"*", true},         {"**", true},          {"?*", true},       {"*?", true},
        {"*?*", true},       {"*[]*", true},        {"*[!]", true},     {"*.tmp|*", true},
        {"", true},          {"*.*", false},        {"??*", false},     {"?", false},
        {"*.tmp", false},    {"[!x]*", false},      {"#*", false},      {"*[", false},
        {"|", false},        {" ", false},          {"*.tmp|*.bak", false},
    };
    const std::vector<std::string> names = {"a", "x", "noext", "a.tmp", ".hidden", "caf\xc3\xa9", "\xff", " ", "1"};
    for (const auto& c : cases) {
        EXPECT_EQ(vv::scan::FilterMatchesEveryName(c.filter), c.everyName) << c.filter;
        cScanDirectories scanner;
        scanner.setFilter(c.filter);
        const FilterMatcher matcher(split(scanner.Filter()));
        const bool all = std::all_of(names.begin(), names.end(), [&](const std::string& n) { return matcher.matches(n); });
        EXPECT_EQ(all, c.everyName) << c.filter;
    }
}
