#include "results/csv_export.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A name anyone can plant in /tmp must reach a spreadsheet as text, never as
// a formula; every other name keeps its bytes, and every field reads back.
TEST(CsvExport, FormulaStartsGetAnApostropheAndReadBack) {
    struct Case {
        std::string name;
        std::string field;
    };
    const Case cases[] = {
        {"=cmd|' /C calc'!A0.tmp", "'=cmd|' /C calc'!A0.tmp"},
        {"+1.tmp", "'+1.tmp"},
        {"-rf.old", "'-rf.old"},
        {"@SUM(A1).bak", "'@SUM(A1).bak"},
        {"\tx.tmp", "'\tx.tmp"},
        {"\rx.tmp", "\"'\rx.tmp\""},
        {"=a,b.tmp", "\"'=a,b.tmp\""},
        // An apostrophe of the name's own before a formula start: one more,
        // so that reading back takes exactly one off.
        {"'=x.tmp", "''=x.tmp"},
        // Not a formula start: unchanged.
        {"'quoted.tmp", "'quoted.tmp"},
        {"a=b.tmp", "a=b.tmp"},
        {"notes-1.tmp", "notes-1.tmp"},
        {"/tmp/-folder", "/tmp/-folder"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vv::results::csvField(c.name), c.field) << c.name;
        std::string unquoted = c.field;
        if (unquoted.size() >= 2 && unquoted.front() == '"') unquoted = unquoted.substr(1, unquoted.size() - 2);
        EXPECT_EQ(vv::results::csvUnescape(unquoted), c.name) << c.field;
    }
}

}  // namespace
