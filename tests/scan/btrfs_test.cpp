// A real btrfs file system on a loop device, in a private mount namespace of
// a child process: nested subvolumes have device numbers of their own but are
// walked, while a mount inside the tree is not; subvolume mounts are drives
// of their own and bind mounts are not. Skips, saying why, where the machine
// does not allow it (not root, no mkfs.btrfs, no loop device).
#include "platform/files.h"
#include "scan/scan_directories.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using vv::test::makeDirs;
using vv::test::readFile;
using vv::test::TempDir;
using vv::test::writeFile;

constexpr int kSkip = 77;

bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// The child's part: builds the file system, then writes what the walk and
// the drive list see to `report`, one line each. Exits kSkip with the reason
// in `report` when the machine cannot do it.
[[noreturn]] void buildAndLook(const std::string& tmp, const std::string& report) {
    auto skip = [&](const std::string& why) {
        writeFile(report, why);
        std::_Exit(kSkip);
    };
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        skip("no private mount namespace");
    const std::string image = tmp + "/fs.img", top = tmp + "/top", home = tmp + "/home-mnt";
    const std::string loopFile = tmp + "/loop";
    if (std::system(("losetup -f --show '" + image + "' > '" + loopFile + "' 2>/dev/null").c_str()) != 0)
        skip("no loop device");
    std::string loop = readFile(loopFile);
    while (!loop.empty() && loop.back() == '\n') loop.pop_back();
    makeDirs(top);
    makeDirs(home);
    makeDirs(tmp + "/aaa-bind");
    writeFile(tmp + "/file-mnt", "");
    bool ok = run("mount -t btrfs " + loop + " '" + top + "'");
    if (!ok) {
        run("losetup -d " + loop);
        skip("btrfs cannot be mounted here");
    }
    makeDirs(top + "/plain/mnt");
    ok = run("btrfs subvolume create '" + top + "/nested'") && run("btrfs subvolume create '" + top + "/@home'");
    makeDirs(top + "/nested/deeper");
    for (const char* f : {"a.tmp", "plain/e.tmp", "nested/b.tmp", "nested/deeper/c.tmp", "@home/d.tmp"})
        writeFile(top + "/" + f, "x");
    ok = ok && run("mount -t btrfs -o subvol=@home " + loop + " '" + home + "'") &&
         run("mount --bind '" + top + "/plain' '" + tmp + "/aaa-bind'") &&
         run("mount --bind '" + top + "/a.tmp' '" + tmp + "/file-mnt'") &&
         run("mount -t tmpfs none '" + top + "/plain/mnt'");
    writeFile(top + "/plain/mnt/inside.tmp", "x");

    std::string lines = ok ? "" : "SETUP FAILED\n";
    vv::scan::cScanDirectories scanner;
    scanner.CurrentFile = [&](const std::string& file, const std::string& folder, bool&) {
        lines += "F " + folder + "/" + file + "\n";
    };
    scanner.BeginScanning(top, std::string("*.tmp"));
    for (const auto& d : vv::platform::logicalDrives())
        if (d.root.rfind(tmp, 0) == 0) lines += "R " + d.root + " " + d.fileSystem + "\n";
    writeFile(report, lines);
    run("umount -R '" + tmp + "/file-mnt'");
    run("umount -R '" + tmp + "/aaa-bind'");
    run("umount -R '" + home + "'");
    run("umount -R '" + top + "'");
    run("losetup -d " + loop);
    std::_Exit(0);
}

TEST(Btrfs, NestedSubvolumesAreWalkedAndSubvolumeMountsAreDrives) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for a loop device and a mount namespace";
    if (!run("command -v mkfs.btrfs") || !run("command -v losetup")) GTEST_SKIP() << "no mkfs.btrfs or losetup";
    TempDir tmp;
    const std::string image = tmp / "fs.img";
    {
        const int fd = ::open(image.c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, 160 << 20), 0);  // sparse: costs no disk
        ::close(fd);
    }
    if (!run("mkfs.btrfs -q -f '" + image + "'")) GTEST_SKIP() << "mkfs.btrfs failed";
    const std::string report = tmp / "report";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) buildAndLook(tmp.path(), report);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kSkip) GTEST_SKIP() << readFile(report);
    ASSERT_EQ(WEXITSTATUS(status), 0);

    std::vector<std::string> found, drives;
    const std::string text = readFile(report);
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
        const std::string line = text.substr(start, nl - start);
        if (line.rfind("F ", 0) == 0) found.push_back(line.substr(2));
        else if (line.rfind("R ", 0) == 0) drives.push_back(line.substr(2));
        else ADD_FAILURE() << line;
    }
    std::sort(found.begin(), found.end());
    const std::string top = tmp / "top";
    EXPECT_EQ(found, (std::vector<std::string>{top + "/@home/d.tmp", top + "/a.tmp", top + "/nested/b.tmp",
                                               top + "/nested/deeper/c.tmp", top + "/plain/e.tmp"}));
    EXPECT_EQ(drives, (std::vector<std::string>{tmp / "home-mnt btrfs", top + " btrfs", top + "/plain/mnt tmpfs"}));
}

}  // namespace
