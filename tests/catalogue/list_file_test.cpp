#include "catalogue/list_file.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using vv::mdlList::LoadListFile;
using vv::mdlList::SaveListFile;
using vv::test::TempDir;

namespace {

using Lines = std::vector<std::string>;

struct ReadCase {
    const char* what;
    std::string bytes;
    Lines expected;
};

TEST(ListFile, ReadsEveryLineEndAndKeepsLinesWhole) {
    const ReadCase cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"lone CR", "a\rb\r", {"a", "b"}},
        {"lone LF", "a\nb\n", {"a", "b"}},
        {"last line without end", "a\r\nb", {"a", "b"}},
        {"empty lines are entries", "\r\n\r\nx\r\n", {"", "", "x"}},
        {"CR CR LF is an empty entry between", "a\r\r\nb", {"a", "", "b"}},
        {"blanks kept", " *.tmp \r\n", {" *.tmp "}},
        {"empty file", "", {}},
        {"non-UTF-8 bytes", "caf\xe9\r\n\xff\xfe\r\n", {"caf\xe9", "\xff\xfe"}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        vv::test::writeFile(dir / "list.ini", c.bytes);
        Lines got{"stale"};
        LoadListFile(dir / "list.ini", got);
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(ListFile, MissingOrUnreadableFileGivesEmptyList) {
    TempDir dir;
    Lines got{"stale"};
    LoadListFile(dir / "absent.ini", got);
    EXPECT_TRUE(got.empty());

    got = {"stale"};
    LoadListFile(dir.path(), got);  // a folder cannot be read as a file
    EXPECT_TRUE(got.empty());
}

TEST(ListFile, WritesCrLfAfterEveryLineAndReadsBackUnchanged) {
    TempDir dir;
    const Lines list{"*.tmp", "", " x ", "caf\xe9"};
    SaveListFile(dir / "out.ini", list);
    EXPECT_EQ(vv::test::readFile(dir / "out.ini"), "*.tmp\r\n\r\n x \r\ncaf\xe9\r\n");
    Lines back;
    LoadListFile(dir / "out.ini", back);
    EXPECT_EQ(back, list);

    SaveListFile(dir / "out.ini", {});
    EXPECT_EQ(vv::test::readFile(dir / "out.ini"), "");
}

TEST(ListFile, UnwritableTargetIsIgnored) {
    // A folder in the file's place cannot be written, even by root.
    TempDir dir;
    vv::test::makeDirs(dir / "taken.ini");
    SaveListFile(dir / "taken.ini", {"x"});
    Lines back{"stale"};
    LoadListFile(dir / "taken.ini", back);
    EXPECT_TRUE(back.empty());
}

TEST(ListFile, UnwritableFolderIsIgnored) {
    TempDir dir;
    SaveListFile(dir / "missing/sub/out.ini", {"x"});
    EXPECT_FALSE(vv::test::exists(dir / "missing"));
}

}  // namespace
