/*
 * Checks how a language file is read, from the single line up to the whole load. The first tests
 * feed line and decoding functions from tables of cases; the later ones write files and load them
 * through LanguageModule, or pass text straight to readLanguageText(). A load succeeds when entry
 * 0 equals the banner once all lines are in, no line had a number out of range and the file could
 * be read. Good lines are stored even if the load then fails, so the tests check the result and
 * the entries separately.
 */
#include "language/language_file.h"
#include "language/mod_language.h"
#include "language/text_decoding.h"
#include "language_test_support.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vv::language;
using vv::language::test::bannerLine;
using vv::test::TempDir;

namespace {

// Whatever is neither empty, all spaces nor led by ';' counts as an entry, even without a number.
// Such lines matter, since they end up in entry 0, where the banner is kept.
TEST(LanguageLine, KindsOfLines) {
    const struct {
        const char* line;
        LineKind kind;
    } cases[] = {
        {"", LineKind::Blank},
        {"     ", LineKind::Blank},
        {";001 x", LineKind::Comment},
        {";", LineKind::Comment},
        {" ;001 x", LineKind::Entry},  // only the very first character makes a comment
        {"\t", LineKind::Entry},       // only spaces make a blank line
        {"001 x", LineKind::Entry},
        {"x", LineKind::Entry},
    };
    for (const auto& c : cases) EXPECT_EQ(classifyLine(c.line), c.kind) << '"' << c.line << '"';
}

// Blanks inside the field are skipped, so "1 2" gives 12 and "- 5" gives -5. Reading stops at the
// first character that does not fit, so "1a2" gives 1, and a field without digits gives 0.
TEST(LanguageLine, EntryNumberIsTheDecimalValueOfTheFirstThreeCharacters) {
    const struct {
        const char* line;
        long long number;
    } cases[] = {
        {"001 x", 1},    {"999 x", 999},  {" 12 x", 12},  {"1 2 x", 12}, {"\t09", 9},
        {"-01 x", -1},   {"- 5 x", -5},   {"+07 x", 7},   {"1a2 x", 1},  {"abc", 0},
        {" ;0 x", 0},    {"--1", 0},      {"-", 0},       {"", 0},       {"12", 12},
        {"1000 x", 100},  // the field is three characters wide; the fourth is the separator
        {"1 \xc3\x84" "bc", 1},  // a character is a code point, not a byte
    };
    for (const auto& c : cases) EXPECT_EQ(parseEntryNumber(c.line), c.number) << '"' << c.line << '"';
}

// The fourth character is dropped whatever it is, so "001x" has no text. Positions count code
// points: in the line with "Ä" the first four are "1", a blank, "Ä" and "b", which leaves "c";
// counting bytes would leave "bc".
TEST(LanguageLine, TextStartsAtTheFifthCharacterWithUnderscoresAsCarriageReturns) {
    const struct {
        const char* line;
        const char* text;
    } cases[] = {
        {"001 Exit", "Exit"},
        {"001 two_lines", "two\rlines"},
        {"001 __", "\r\r"},
        {"001  Statistics  ", " Statistics  "},  // taken unchanged, blanks included
        {"1 Hello", "llo"},                      // one-digit number: the text still starts at 5
        {"007", ""},
        {"007 ", ""},
        {"001x", ""},
        {"1 \xc3\x84" "bc", "c"},                // "Ä" is one character
        {"001 \xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
    };
    for (const auto& c : cases) EXPECT_EQ(entryText(c.line), c.text) << '"' << c.line << '"';
}

TEST(LanguageDecoding, Utf8IsKeptAndAnythingElseIsWindows1252) {
    EXPECT_EQ(decodeLanguageBytes("Gr\xc3\xbc\xc3\x9f" "e"), "Gr\xc3\xbc\xc3\x9f" "e");
    EXPECT_EQ(decodeLanguageBytes("\xef\xbb\xbf" "abc"), "abc");  // byte-order mark dropped
    // Bytes 80, 85 and 9f become the euro sign, the ellipsis and Y with diaeresis. Byte 81 has no
    // character in Windows-1252 and comes out as the code point U+0081 instead of being dropped.
    EXPECT_EQ(decodeLanguageBytes("Gr\xfc\xdf" "e \x80 \x85 \x9f \x81"),
              "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac \xe2\x80\xa6 \xc5\xb8 \xc2\x81");
    // One invalid sequence makes the whole file Windows-1252.
    EXPECT_EQ(decodeLanguageBytes("\xc3\xa9 \xe9"), "\xc3\x83\xc2\xa9 \xc3\xa9");
    // In order: an overlong form, a surrogate, a value above U+10FFFF, a sequence cut short and a
    // continuation byte on its own.
    for (const char* invalid : {"\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82", "\x80"})
        EXPECT_FALSE(isValidUtf8(invalid)) << invalid;
    // Sequences of four, three and two bytes.
    EXPECT_TRUE(isValidUtf8("\xf0\x9f\x98\x80 \xe2\x82\xac \xc2\xa0"));
}

// One language file and what a load of it into a fresh table gives.
struct FileCase {
    const char* what;
    std::string bytes;
    std::int16_t result;
    // Entries not listed are not compared, so one that has to be empty is listed with an empty
    // text.
    std::map<int, std::string> entries;  // checked after the load
};

TEST(LanguageFile, LoadsTableOfFiles) {
    // Has no line end of its own, so each case can add the one it is about.
    const std::string b = bannerLine();
    const std::string banner(kBanner);
    // Several cases fail because a stray line replaces the banner. "Hello world" has no digits in
    // its first three characters, so it is entry 0, and its text from the fifth character on is "o
    // world". A later 000 line puts the banner back, and the load succeeds.
    const FileCase cases[] = {
        {"CR LF", b + "\r\n001 Exit\r\n002 Next\r\n", kLoadOk, {{0, banner}, {1, "Exit"}, {2, "Next"}}},
        {"lone CR", b + "\r001 Exit\r002 Next", kLoadOk, {{1, "Exit"}, {2, "Next"}}},
        {"lone LF", b + "\n001 Exit\n002 Next\n", kLoadOk, {{1, "Exit"}, {2, "Next"}}},
        {"mixed, CR CR LF gives a blank line", b + "\r\r\n001 Exit\n\r002 Next", kLoadOk, {{1, "Exit"}, {2, "Next"}}},
        {"comments and blank lines", ";000 no\r\n" + b + "\r\n\r\n   \r\n;001 no\r\n001 yes\r\n", kLoadOk,
         {{0, banner}, {1, "yes"}}},
        {"any order, later line wins", "004 a\r\n" + b + "\r\n004 b\r\n003 c\r\n", kLoadOk, {{3, "c"}, {4, "b"}}},
        {"banner line may come last", "005 x\r\n" + b, kLoadOk, {{5, "x"}}},
        {"no line 000", "001 Exit\r\n", kLoadFailed, {{0, ""}, {1, "Exit"}}},
        {"banner differs in one character", "000 " + banner.substr(0, banner.size() - 1) + "!\r\n001 x\r\n",
         kLoadFailed, {{1, "x"}}},
        {"banner differs in letter case", "000 kestrelon" + banner.substr(9) + "\r\n001 x\r\n", kLoadFailed,
         {{1, "x"}}},
        {"banner with a trailing blank", b + " \r\n", kLoadFailed, {{0, banner + " "}}},
        {"a ';' after a blank writes entry 0", b + "\r\n ;001 x\r\n", kLoadFailed, {{0, "1 x"}}},
        {"a line that starts with a letter writes entry 0", b + "\r\nHello world\r\n", kLoadFailed, {{0, "o world"}}},
        {"a later 000 restores the banner", b + "\r\nHello\r\n" + b + "\r\n", kLoadOk, {{0, banner}}},
        {"a tab-only line writes an empty entry 0", b + "\r\n\t\r\n", kLoadFailed, {{0, ""}}},
        {"negative number: not stored, load fails", b + "\r\n-01 bad\r\n001 good\r\n", kLoadFailed,
         {{0, banner}, {1, "good"}}},
        {"three digits alone", b + "\r\n007\r\n", kLoadOk, {{7, ""}}},
        {"underscore", b + "\r\n049 first_second\r\n", kLoadOk, {{49, "first\rsecond"}}},
        {"highest entry", b + "\r\n999 BY\r\n", kLoadOk, {{999, "BY"}}},
        {"UTF-8 text", b + "\r\n001 \xc3\x9c" "bersicht\r\n", kLoadOk, {{1, "\xc3\x9c" "bersicht"}}},
        {"UTF-8 with byte-order mark", "\xef\xbb\xbf" + b + "\r\n001 x\r\n", kLoadOk, {{0, banner}, {1, "x"}}},
        {"Windows-1252 text", b + "\r\n001 Gr\xfc\xdf" "e \x80\r\n", kLoadOk, {{1, "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac"}}},
        {"empty file", "", kLoadFailed, {{0, ""}}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        vv::test::writeFile(dir / "case.lng", c.bytes);
        LanguageModule module;
        EXPECT_EQ(module.LoadLanguage(dir / "case.lng"), c.result) << c.what;
        for (const auto& [entry, text] : c.entries) EXPECT_EQ(module.LangText(entry), text) << c.what << ", entry " << entry;
    }
}

// Each path must fail without clearing or changing what an earlier good load stored.
TEST(LanguageFile, NoReadableFileFailsAndLeavesTheTableUntouched) {
    TempDir dir;
    vv::test::writeFile(dir / "good.lng", bannerLine() + "\r\n001 kept\r\n");
    vv::test::makeDirs(dir / "folder.lng");
    ASSERT_EQ(::mkfifo((dir / "pipe.lng").c_str(), 0600), 0);  // opening it would wait for a writer

    LanguageModule module;
    ASSERT_EQ(module.LoadLanguage(dir / "good.lng"), kLoadOk);
    // An empty path, a missing file, a folder and a pipe, one after the other on the same module,
    // so the entries have to survive all four.
    for (const std::string& path : {std::string(), dir / "absent.lng", dir / "folder.lng", dir / "pipe.lng"}) {
        EXPECT_EQ(module.LoadLanguage(path), kLoadFailed) << path;
        EXPECT_EQ(module.LangText(1), "kept") << path;
        EXPECT_EQ(module.LangText(0), kBanner) << path;
    }
}

TEST(LanguageFile, ReadErrorFailsTheLoad) {
    // Reading /proc/self/mem from offset 0 fails with EIO although it is a
    // regular file: a real read error without any special setup.
    const std::string path = "/proc/self/mem";
    struct stat st {};
    // Skips where the path is missing or not a regular file, since the test would then no longer
    // reach the read error.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) GTEST_SKIP() << "no /proc/self/mem here";
    LanguageModule module;
    vv::test::TempDir dir;
    vv::test::writeFile(dir / "good.lng", bannerLine() + "\r\n");
    // The banner has to be in the table first. If the read error were taken for an empty file, the
    // next load would succeed on this stored banner, so its failure shows that the error itself
    // was noticed.
    ASSERT_EQ(module.LoadLanguage(dir / "good.lng"), kLoadOk);
    EXPECT_EQ(module.LoadLanguage(path), kLoadFailed);
    EXPECT_EQ(module.LangText(0), kBanner);
}

TEST(LanguageFile, OutOfRangeLineIsReportedAndTheOthersAreStored) {
    // Both texts go into this one table, so the second is read on top of the first.
    LanguageTable table;
    ReadOutcome good = readLanguageText(bannerLine() + "\n001 a\n", table);
    EXPECT_TRUE(good.opened);
    EXPECT_FALSE(good.badLine);
    EXPECT_FALSE(good.readError);

    // The number -5 sets badLine without ending the read. The last line has no line end and still
    // counts.
    ReadOutcome bad = readLanguageText("002 b\n-05 d\n003 e", table);
    EXPECT_TRUE(bad.badLine);
    EXPECT_EQ(table.text(1), "a");  // not defined by the second text: kept
    EXPECT_EQ(table.text(2), "b");
    EXPECT_EQ(table.text(3), "e");  // reading goes on after the bad line
}

}  // namespace
