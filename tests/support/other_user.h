// A second, hostile user of the machine (uid 65534) for tests that run as
// root: her folders, and what she plants in them done by a child process
// that has really become her.
#pragma once

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <functional>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vv::test {

inline constexpr uid_t kOtherUser = 65534;

// Runs `plant` in a child that has dropped to uid and gid 65534; the text it
// returns is a failure (empty: it did what it meant to). Call only as root.
inline std::string asOtherUser(const std::function<std::string()>& plant) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string failure;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
            ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0)
            failure = "cannot become uid 65534";
        else
            failure = plant();
        if (!failure.empty()) (void)!::write(pipeFds[1], failure.data(), failure.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string failure;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) failure.append(buffer, std::size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the other user's process died";
    return failure;
}

// A folder of the other user's (made by root, then handed to her), mode 0755.
inline void makeOtherUsersFolder(const std::string& path) {
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path;
    ASSERT_EQ(::chown(path.c_str(), kOtherUser, kOtherUser), 0) << path;
}

// Lets the other user reach `dir`: the test home above it becomes
// traversable (not listable) and `dir` itself readable.
inline void openToOtherUser(const TempDir& dir) {
    ASSERT_EQ(::chmod(testHome().c_str(), 0711), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
}

#define VV_SKIP_UNLESS_ROOT() \
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to play a second user"

}  // namespace vv::test
