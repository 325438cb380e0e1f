// The custom types and exceptions with their files, and the custom filter.
#include "app_folder.h"

#include "catalogue/catalogue_options.h"
#include "scan/wildcard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using vv::catalogue::CatalogueOptions;
using vv::catalogue::UserLists;
using vv::test::exists;
using vv::test::readFile;
using vv::test::writeFile;
using Lines = std::vector<std::string>;

// Each test starts with an empty list object and reads the two files directly, so the list in
// memory and its copy on disk are checked separately. Nothing here loads stored lists; a test that
// needs them does so itself.
class UserListsTest : public vv::test::AppFolderTest {
protected:
    std::string usertype() const { return file("usertype.ini"); }
    std::string exp() const { return file("exp.ini"); }
    UserLists lists;
};

TEST_F(UserListsTest, CustomFilterFollowsAddsAndRemovesAndTheFileMirrorsTheList) {
    EXPECT_TRUE(lists.addCustomType("*.aaa"));
    EXPECT_TRUE(lists.addCustomType("*.bbb"));
    EXPECT_EQ(lists.ttt(), "*.aaa|*.bbb");
    EXPECT_EQ(readFile(usertype()), "*.aaa\r\n*.bbb\r\n");

    // Index 0 is removed twice because the entries close up: once "*.aaa" is gone, "*.bbb" sits at
    // 0.
    lists.removeCustomType(0);
    EXPECT_EQ(lists.ttt(), "*.bbb");
    EXPECT_EQ(readFile(usertype()), "*.bbb\r\n");
    lists.removeCustomType(0);
    EXPECT_EQ(lists.ttt(), "");
    EXPECT_EQ(lists.lc(), Lines{});
    // Removing the last entry leaves a file of zero length; the file is not deleted.
    EXPECT_TRUE(exists(usertype()));
    EXPECT_EQ(readFile(usertype()), "");
}

TEST_F(UserListsTest, TextsAreKeptExactlyAsTypedRepeatsAndBlanksIncluded) {
    // The escape \xc3\xa9 is one accented letter in UTF-8, so bytes outside ASCII must survive the
    // file as well.
    const char* typed[] = {"*.tmp", "*.tmp", "  *.log ", "[abc", "[z-a]*", "caf\xc3\xa9*"};
    for (const char* t : typed) EXPECT_TRUE(lists.addCustomType(t)) << t;
    const Lines expected(std::begin(typed), std::end(typed));
    EXPECT_EQ(lists.lc(), expected);
    EXPECT_EQ(lists.ttt(), "*.tmp|*.tmp|  *.log |[abc|[z-a]*|caf\xc3\xa9*");
    EXPECT_EQ(readFile(usertype()), "*.tmp\r\n*.tmp\r\n  *.log \r\n[abc\r\n[z-a]*\r\ncaf\xc3\xa9*\r\n");

    // A second object holds nothing in memory, so what it returns can only come from the file.
    UserLists reloaded;
    reloaded.loadCustomTypes();
    EXPECT_EQ(reloaded.lc(), expected);
    EXPECT_EQ(reloaded.ttt(), lists.ttt());
}

TEST_F(UserListsTest, MalformedPatternsAreStoredButMatchNothing) {
    // The first pattern never closes its bracket and the second has a range running backwards. The
    // name "[abc" would expose a fallback to literal text, and "a" or "zz" a range that was
    // quietly swapped.
    for (const char* bad : {"[abc", "[z-a]*"}) {
        lists.addCustomType(bad);
        vv::scan::WildcardPattern pattern(bad);
        EXPECT_FALSE(pattern.wellFormed()) << bad;
        for (const char* name : {"[abc", "a", "abc", "b.txt", "zz"}) EXPECT_FALSE(pattern.matches(name)) << bad << " ~ " << name;
    }
    EXPECT_EQ(lists.lc(), (Lines{"[abc", "[z-a]*"}));
}

TEST_F(UserListsTest, EmptyAddAndRemoveWithoutSelectionWriteNothing) {
    lists.addCustomType("*.x");
    lists.addException("/keep/");
    // With both files deleted, even a rewrite of unchanged content would show, because it would
    // create the file again.
    std::remove(usertype().c_str());
    std::remove(exp().c_str());

    EXPECT_FALSE(lists.addCustomType(""));
    EXPECT_EQ(lists.ttt(), "*.x");
    EXPECT_FALSE(lists.addException(""));
    // -1 stands for no selection, and 5 lies past the end of lists holding one entry.
    for (int none : {-1, 5}) {
        lists.removeCustomType(none);
        lists.removeException(none);
    }
    EXPECT_EQ(lists.lc(), Lines{"*.x"});
    EXPECT_EQ(lists.List2(), Lines{"/keep/"});
    EXPECT_FALSE(exists(usertype()));
    EXPECT_FALSE(exists(exp()));
}

TEST_F(UserListsTest, ExceptionsAddAndRemoveTheSelectedEntry) {
    for (const char* t : {"a", " b", "a"}) EXPECT_TRUE(lists.addException(t));
    EXPECT_EQ(readFile(exp()), "a\r\n b\r\na\r\n");
    // Removal goes by position, so both equal "a" entries around it stay.
    lists.removeException(1);
    EXPECT_EQ(lists.List2(), (Lines{"a", "a"}));
    EXPECT_EQ(readFile(exp()), "a\r\na\r\n");
    EXPECT_EQ(lists.ttt(), "") << "exceptions never reach the custom filter";
}

TEST_F(UserListsTest, LdReadsBothListsAsStoredEvenWithoutALastLineEnd) {
    writeFile(usertype(), "*.one\r\n\r\n*.two");
    writeFile(exp(), "\\Windows\\\r\n\r\nC:/keep");
    CatalogueOptions options;
    options.startUp();
    EXPECT_EQ(options.userLists().lc(), (Lines{"*.one", "", "*.two"}));
    // The blank line is an entry of its own, hence the two bars in a row.
    EXPECT_EQ(options.ttt(), "*.one||*.two");
    EXPECT_EQ(options.exceptions(), (Lines{"\\Windows\\", "", "C:/keep"}));

    // A second ld (" Fast Voze Scan") brings back the same lists, not twice.
    options.ld();
    // Loading replaces the entries; appending would give 6.
    EXPECT_EQ(options.userLists().lc().size(), 3u);
    EXPECT_EQ(options.exceptions().size(), 3u);
}

TEST_F(UserListsTest, UnwritableListFileKeepsTheChangeForTheRun) {
    vv::test::makeDirs(usertype());  // a folder in the file's place
    // True means the text was accepted, not that it was saved.
    EXPECT_TRUE(lists.addCustomType("*.x"));
    EXPECT_EQ(lists.ttt(), "*.x");
    lists.removeCustomType(0);
    EXPECT_EQ(lists.ttt(), "");
}

}  // namespace
