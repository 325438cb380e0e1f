// Which sub-folders a walk looks at before opening them: those the mount
// table says may be mount points, read again when a mount comes or goes,
// and every one once the table has changed too often to be worth reading.
#include "platform/mount_points.h"

#include "platform/files.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

using vv::platform::DirectoryListing;
using vv::platform::MountPoints;
using vv::test::makeDirs;
using vv::test::TempDir;

std::uint64_t listedInodeOf(const std::string& folder, const std::string& name) {
    DirectoryListing listing = DirectoryListing::open(folder);
    while (listing.next())
        if (listing.name() == name) return listing.listedInode();
    return 0;
}

TEST(MountPoints, OnlyAMountPointIsLookedAtAndAMountTableThatKeepsChangingEndsTheShortCut) {
    TempDir tmp;
    const std::string root = tmp / "root";
    makeDirs(root + "/plain");
    makeDirs(root + "/mnt");
    const int rootFd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(rootFd, 0);
    if (::mount("none", (root + "/mnt").c_str(), "tmpfs", 0, nullptr) != 0) {
        ::close(rootFd);
        GTEST_SKIP() << "cannot mount a tmpfs here";
    }
    MountPoints mounts = MountPoints::around(rootFd);
    const bool shortCut = !mounts.looksAtEveryFolder();
    if (shortCut) {
        EXPECT_TRUE(mounts.mustLook(listedInodeOf(root, "mnt")));
        EXPECT_FALSE(mounts.mustLook(listedInodeOf(root, "plain")));
    }
    ::umount((root + "/mnt").c_str());
    // A user may mount and unmount without end (FUSE needs no root): the
    // table is read again a bounded number of times, then every folder is
    // looked at.
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(::mount("none", (root + "/plain").c_str(), "tmpfs", 0, nullptr), 0);
        mounts.refreshIfChanged();
        if (i == 0 && shortCut) {
            EXPECT_TRUE(mounts.mustLook(listedInodeOf(root, "plain")));
        }
        ::umount((root + "/plain").c_str());
        mounts.refreshIfChanged();
    }
    EXPECT_TRUE(mounts.looksAtEveryFolder());
    ::close(rootFd);
    if (!shortCut) GTEST_SKIP() << "the temporary folder's file system keeps no table to go by";
}

}  // namespace
