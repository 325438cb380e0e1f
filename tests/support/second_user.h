// The hostile second user of the machine (uid 65534), played by a forked
// child of a test that runs as root, and the folders of hers that tests set up. The child reaches folders only through
// descriptors the test opened before the fork, so the test's temporary
// folders (below folders only root may enter) are no obstacle; what it may
// do there is decided by the permissions of those folders alone.
#pragma once

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vv::test {

inline constexpr uid_t kSecondUser = 65534;

namespace detail {
// Only system calls between fork and _exit: the test process has threads.
inline bool becomeSecondUser() {
    return ::setgroups(0, nullptr) == 0 && ::setresgid(kSecondUser, kSecondUser, kSecondUser) == 0 &&
           ::setresuid(kSecondUser, kSecondUser, kSecondUser) == 0;
}
}  // namespace detail

// Runs `body` (system calls only, returns 0 when it did what it meant to)
// as the second user and waits for it. Its result; 125 when the child could
// not become that user, -1 when it did not end normally.
template <typename Body>
int asSecondUser(Body body) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) ::_exit(detail::becomeSecondUser() ? body() : 125);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The second user doing `step` (system calls only) over and over, from
// start() until stop() or the object goes.
class SecondUserLoop {
public:
    SecondUserLoop() = default;
    ~SecondUserLoop() { stop(); }
    SecondUserLoop(const SecondUserLoop&) = delete;
    SecondUserLoop& operator=(const SecondUserLoop&) = delete;

    // True once the child runs as the second user.
    template <typename Step>
    bool start(Step step) {
        int ready[2];
        if (::pipe(ready) != 0) return false;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            const char ok = detail::becomeSecondUser() ? '1' : '0';
            [[maybe_unused]] ssize_t w = ::write(ready[1], &ok, 1);
            ::close(ready[1]);
            if (ok != '1') ::_exit(125);
            for (;;) step();
        }
        ::close(ready[1]);
        char ok = '0';
        const bool started = pid_ > 0 && ::read(ready[0], &ok, 1) == 1 && ok == '1';
        ::close(ready[0]);
        return started;
    }
    // Stops the child wherever it is in its step.
    void stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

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
        if (!detail::becomeSecondUser())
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
    if (!WIFEXITED(status)) return "the second user's process died";
    return failure;
}

// A folder of the second user's (made by root, then handed to her), mode 0755.
inline void makeOtherUsersFolder(const std::string& path) {
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0) << path;
    ASSERT_EQ(::chown(path.c_str(), kSecondUser, kSecondUser), 0) << path;
}

// Lets the second user reach `dir`: the test home above it becomes
// traversable (not listable) and `dir` itself readable.
inline void openToOtherUser(const TempDir& dir) {
    ASSERT_EQ(::chmod(testHome().c_str(), 0711), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
}

#define VV_SKIP_UNLESS_ROOT() \
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to play a second user"

}  // namespace vv::test
