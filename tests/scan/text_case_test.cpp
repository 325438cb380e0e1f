// The core cases letters from its own table (it builds without Qt for the
// Windows vv-scan); the window's Qt must give the very same answers.
#include "scan/text_case.h"

#include <QChar>
#include <gtest/gtest.h>

namespace {

using namespace vv::scan;

TEST(TextCase, TableEqualsQtForEveryCodePoint) {
    int differences = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const char32_t upper = QChar::toUpper(c), lower = QChar::toLower(c);
        if (upperChar(c) != upper || lowerChar(c) != lower) {
            if (++differences <= 5)
                ADD_FAILURE() << std::hex << "U+" << unsigned(c) << ": upper " << unsigned(upperChar(c)) << " (Qt "
                              << unsigned(upper) << "), lower " << unsigned(lowerChar(c)) << " (Qt "
                              << unsigned(lower) << ")";
        }
    }
    EXPECT_EQ(differences, 0) << "run scripts/make-case-table.sh";
}

TEST(TextCase, WholeTextsKeepBytesThatAreNoCharacters) {
    struct Case {
        std::string in, upper, lower;
    } cases[] = {
        {"r\xC3\xA9sum\xC3\xA9.tmp", "R\xC3\x89SUM\xC3\x89.TMP", "r\xC3\xA9sum\xC3\xA9.tmp"},
        {"\xCE\xA3\xCF\x82.chk", "\xCE\xA3\xCE\xA3.CHK", "\xCF\x83\xCF\x82.chk"},  // final sigma
        {"a\xFF" "b\xC3", "A\xFF" "B\xC3", "a\xFF" "b\xC3"},                         // no UTF-8
        {"\xC3\x9F", "\xC3\x9F", "\xC3\x9F"},  // sharp s has no simple upper case
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toUpperText(c.in), c.upper) << c.in;
        EXPECT_EQ(toLowerText(c.in), c.lower) << c.in;
    }
}

}  // namespace
