// Files held by other processes, read from /proc as a removal reads them.
#include "platform/files_in_use.h"
#include "support/held_file.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using vv::platform::FilesInUse;
using vv::test::HeldFile;
using vv::test::TempDir;
using vv::test::writeFile;

TEST(FilesInUse, SeesFilesAnotherProcessHoldsOpenOrMappedAndNothingElse) {
    TempDir dir;
    for (const char* name : {"open.db", "mapped.so", "free.tmp"}) writeFile(dir / name, "content");
    // The link leads to the file that is held open, so a lookup that followed links would wrongly
    // report it as in use.
    ASSERT_EQ(::symlink((dir / "open.db").c_str(), (dir / "link.tmp").c_str()), 0);
    HeldFile open(dir / "open.db");
    HeldFile mapped(dir / "mapped.so", HeldFile::How::MappedOnly);
    // Both holders must have their file before the snapshot is taken, or the checks below would
    // run against an unheld file.
    ASSERT_TRUE(open.held());
    ASSERT_TRUE(mapped.held());

    const FilesInUse now = FilesInUse::snapshot();
    EXPECT_TRUE(now.holds(dir / "open.db"));
    EXPECT_TRUE(now.holds(dir / "mapped.so")) << "a mapping without an open descriptor still holds the file";
    EXPECT_FALSE(now.holds(dir / "free.tmp"));
    EXPECT_FALSE(now.holds(dir / "link.tmp")) << "a link is never in use; removing it leaves the target alone";
    EXPECT_FALSE(now.holds(dir / "missing.tmp"));

    open.letGo();
    mapped.letGo();
    // A snapshot describes the moment it was taken, so the release only shows in a new one.
    const FilesInUse later = FilesInUse::snapshot();
    EXPECT_FALSE(later.holds(dir / "open.db"));
    EXPECT_FALSE(later.holds(dir / "mapped.so"));
}

TEST(FilesInUse, OurOwnOpenFilesDoNotCount) {
    TempDir dir;
    writeFile(dir / "ours.tmp", "x");
    // The descriptor stays open across the snapshot, so the file is in use, but only by the
    // process that asks.
    const int fd = ::open((dir / "ours.tmp").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(FilesInUse::snapshot().holds(dir / "ours.tmp"));
    ::close(fd);
}
