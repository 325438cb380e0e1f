// The plain system helpers of the platform layer, on real files in a
// temporary folder.
#include "platform/fd_posix.h"
#include "platform/files.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using vv::platform::LimitedRead;
using vv::platform::readFileUpTo;
using vv::test::exists;
using vv::test::TempDir;
using vv::test::writeFile;

TEST(FileAccess, ReadFileUpToReadsWholeFilesWithinTheLimitAndNothingElse) {
    TempDir dir;
    writeFile(dir / "ten", "0123456789");
    writeFile(dir / "empty", "");
    ::mkdir((dir / "folder").c_str(), 0700);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink((dir / "ten").c_str(), (dir / "link").c_str()), 0);
    // `opened` separates a file that was refused for its size from an entry that was not read as a
    // file at all: "ten" with limit 9 is opened and too large, while the folder and the fifo are
    // not even opened. In both cases `bytes` stays empty.
    struct Case {
        const char* name;
        std::size_t limit;
        bool opened, tooLarge, complete;
        const char* bytes;
    };
    const Case cases[] = {
        {"ten", 10, true, false, true, "0123456789"},  // exactly the limit
        {"ten", 9, true, true, false, ""},             // one byte over: none of it
        {"empty", 0, true, false, true, ""},
        {"link", 100, true, false, true, "0123456789"},  // a final link is followed
        {"folder", 100, false, false, false, ""},
        {"fifo", 100, false, false, false, ""},  // no writer: must not wait for one
        {"missing", 100, false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LimitedRead read = readFileUpTo(dir / c.name, c.limit);
        EXPECT_EQ(read.opened, c.opened);
        EXPECT_EQ(read.tooLarge, c.tooLarge);
        EXPECT_EQ(read.complete, c.complete);
        EXPECT_EQ(read.bytes, c.bytes);
    }
}

TEST(FileAccess, RemoveAtRemovesInTheOpenFolderEvenAfterItWasRenamed) {
    TempDir dir;
    ::mkdir((dir / "a").c_str(), 0700);
    ::mkdir((dir / "a/empty").c_str(), 0700);
    ::mkdir((dir / "a/full").c_str(), 0700);
    writeFile(dir / "a/full/x", "x");
    writeFile(dir / "a/file", "x");
    writeFile(dir / "target", "x");
    ASSERT_EQ(::symlink((dir / "target").c_str(), (dir / "a/link").c_str()), 0);
    // An open descriptor stays with the folder itself, not with its name, and the removals below
    // depend on that.
    vv::platform::Fd folder(::open((dir / "a").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(folder.valid());
    // What was "a" becomes "b", and a new "a" gets a file of the same name. A removal that went by
    // the old path would delete the decoy and leave b/file behind.
    ASSERT_EQ(::rename((dir / "a").c_str(), (dir / "b").c_str()), 0);
    ::mkdir((dir / "a").c_str(), 0700);
    writeFile(dir / "a/file", "decoy");

    EXPECT_TRUE(vv::platform::removeAt(folder.get(), "file", false));
    EXPECT_FALSE(exists(dir / "b/file"));
    EXPECT_TRUE(exists(dir / "a/file")) << "the folder now under the old name is another one";
    EXPECT_TRUE(vv::platform::removeAt(folder.get(), "link", false));
    EXPECT_TRUE(exists(dir / "target")) << "a link goes, never its target";
    // "full" still contains x, and a folder with something in it is not removed: the call fails
    // instead of emptying it.
    EXPECT_FALSE(vv::platform::removeAt(folder.get(), "full", true));
    EXPECT_TRUE(vv::platform::removeAt(folder.get(), "empty", true));
    EXPECT_FALSE(vv::platform::removeAt(folder.get(), "empty", true)) << "gone already";
}

TEST(FileAccess, LinkTargetReadsOnlyLinks) {
    TempDir dir;
    writeFile(dir / "file", "x");
    // The target does not exist and is relative to the link's folder. It must come back exactly as
    // stored, neither resolved nor checked.
    ASSERT_EQ(::symlink("relative/target", (dir / "link").c_str()), 0);
    EXPECT_EQ(vv::platform::linkTarget(dir / "link"), std::optional<std::string>("relative/target"));
    EXPECT_EQ(vv::platform::linkTarget(dir / "file"), std::nullopt);
    EXPECT_EQ(vv::platform::linkTarget(dir / "missing"), std::nullopt);
}

}  // namespace
