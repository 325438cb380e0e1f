/*
 * Runs one table of needles and haystacks through ContainsText, with 0 ignoring letter case and 1
 * comparing letters as written.
 */
#include "scan/jstring.h"

#include <gtest/gtest.h>

using vv::scan::JString::ContainsText;

namespace {

struct Case {
    const char* needle;
    const char* haystack;
    int caseSensitive;
    bool expected;
};

TEST(ContainsText, FindsTheNeedleByTheCaseRule) {
    // Ignoring case reaches past ASCII, and a lone \xff, which is not valid UTF-8, is still found.
    // Its literal is split before b because b is a hex digit and would join the escape.
    const Case cases[] = {
        {"prefetch", "C:/WINDOWS/Prefetch/NOTEPAD.EXE-336351A9.pf", 0, true},
        {"prefetch", "C:/WINDOWS/Prefetch/x.pf", 1, false},
        {"Prefetch", "C:/WINDOWS/Prefetch/x.pf", 1, true},
        {"c:/windows", "C:/Windows2/a.tmp", 0, true},
        {"~", "/home/a~b/x", 0, true},
        {"temp", "/home/u/x.tmp", 0, false},
        {"", "x", 0, true},
        {"", "", 0, false},
        {"abc", "ab", 0, false},
        {"\xc3\xa9t\xc3\xa9", "/\xc3\x89T\xc3\x89/x", 0, true},  // été in ÉTÉ
        {"\xc3\xa9t\xc3\xa9", "/\xc3\x89T\xc3\x89/x", 1, false},
        {"\xff", "a\xff" "b", 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContainsText(c.needle, c.haystack, std::int16_t(c.caseSensitive)), c.expected)
            << c.needle << " in " << c.haystack;
}

}  // namespace
