/*
 * Checks the reading and writing of list files on real files in temporary folders. Saved files are
 * compared byte for byte, and a vector handed to LoadListFile mostly starts with a stale entry, so
 * a vector left untouched cannot pass for an empty result. Failures are judged by their effects
 * alone: a failed load gives an empty list, and a failed save creates nothing.
 */
#include "catalogue/list_file.h"
#include "support/second_user.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using vv::mdlList::LoadListFile;
using vv::mdlList::SaveListFile;
using vv::test::TempDir;
using vv::test::writeFile;

namespace {

using Lines = std::vector<std::string>;

struct ReadCase {
    const char* what;
    std::string bytes;
    Lines expected;
};

// CR LF, a lone CR and a lone LF each end one line, and an end after the last line adds no further
// entry. In "a\r\r\nb" the first CR closes "a", the CR LF pair closes an empty entry, and "b"
// counts although it has no end.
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

    // Saving an empty list over the earlier file has to empty it; otherwise the old lines would
    // come back at the next load.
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

// The lists decide what is junk and what is kept: one another user could
// have written, or a link, is not read, and saving never writes through a
// link named like the list.
TEST(ListFile, ListsOthersCouldHaveWrittenAreNotReadAndLinksNotWrittenThrough) {
    TempDir dir, elsewhere;
    const std::string target = elsewhere / "usertype.ini";
    writeFile(target, "*\r\n");
    struct Case {
        const char* what;
        bool needsRoot;
        std::function<void(const std::string& file)> plant;
    };
    const std::vector<Case> cases = {
        {"a link", false, [&](const std::string& f) { ::symlink(target.c_str(), f.c_str()); }},
        {"a list anyone can write", false,
         [](const std::string& f) {
             // The mode is set explicitly because the umask usually strips write permission for
             // others from a new file.
             writeFile(f, "*\r\n");
             ::chmod(f.c_str(), 0666);
         }},
        {"a list of another user's", true,
         [](const std::string& f) {
             writeFile(f, "*\r\n");
             ::chown(f.c_str(), vv::test::kSecondUser, vv::test::kSecondUser);
         }},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // Giving a file to another user needs root; without it only this case is skipped.
        if (c.needsRoot && ::geteuid() != 0) continue;
        SCOPED_TRACE(c.what);
        const std::string file = dir / ("usertype" + std::to_string(i) + ".ini");
        c.plant(file);
        Lines got{"stale"};
        LoadListFile(file, got);
        EXPECT_TRUE(got.empty());
    }
    // Index 0 is the link case, so this path is still the link to target; reordering the cases
    // would break this step. Afterwards the two files differ, which shows that the save replaced
    // the link instead of following it.
    const std::string linked = dir / "usertype0.ini";
    SaveListFile(linked, {"*.tmp"});
    EXPECT_EQ(vv::test::readFile(target), "*\r\n");
    EXPECT_EQ(vv::test::readFile(linked), "*.tmp\r\n");
}

}  // namespace
