// The package manager's locks, held by a real second process as apt and dpkg
// hold them (fcntl), and pacman's lock file.
#include "platform/package_locks.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using vv::test::TempDir;
using vv::test::writeFile;

// A child process that takes a write lock on `path` and keeps it until the
// returned pipe's write end closes.
struct LockHolder {
    pid_t pid = -1;
    int release = -1;
    explicit LockHolder(const std::string& path) {
        int ready[2], hold[2];
        if (::pipe(ready) != 0 || ::pipe(hold) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            const int fd = ::open(path.c_str(), O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            const char ok = fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &ok, 1);
            char c;
            (void)!::read(hold[0], &c, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        release = hold[1];
        char ok = 'n';
        if (::read(ready[0], &ok, 1) != 1 || ok != 'y') pid = -1;
        ::close(ready[0]);
    }
    ~LockHolder() {
        if (release >= 0) ::close(release);
        if (pid > 0) ::waitpid(pid, nullptr, 0);
    }
};

TEST(PackageLocks, BusyOnlyWhileAnotherProcessHoldsALock) {
    TempDir tmp;
    writeFile(tmp / "apt-lock", "");
    writeFile(tmp / "dpkg-lock", "");
    vv::platform::PackageLocks locks{{tmp / "missing", tmp / "apt-lock", tmp / "dpkg-lock"}, {tmp / "db.lck"}};
    EXPECT_FALSE(vv::platform::packageManagerBusy(locks)) << "lock files exist, nobody holds them";
    {
        LockHolder apt(tmp / "dpkg-lock");
        ASSERT_GT(apt.pid, 0);
        EXPECT_TRUE(vv::platform::packageManagerBusy(locks));
    }
    EXPECT_FALSE(vv::platform::packageManagerBusy(locks)) << "the holder has ended";
    // Asking never takes the lock: the holder can take it right after.
    EXPECT_FALSE(vv::platform::packageManagerBusy(locks));
    LockHolder again(tmp / "apt-lock");
    EXPECT_GT(again.pid, 0);

    vv::platform::PackageLocks pacman{{}, {tmp / "db.lck"}};
    EXPECT_FALSE(vv::platform::packageManagerBusy(pacman));
    writeFile(tmp / "db.lck", "");
    EXPECT_TRUE(vv::platform::packageManagerBusy(pacman));
}

}  // namespace
