// A child process that holds a file open (or only mapped) until the object
// goes, as another program on the desktop would.
#pragma once

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vv::test {

class HeldFile {
public:
    enum class How { Open, MappedOnly };

    explicit HeldFile(const std::string& path, How how = How::Open) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only async-signal-safe calls between fork and _exit.
            ::close(ready[0]);
            const int fd = ::open(path.c_str(), O_RDONLY);
            char ok = fd >= 0 ? '1' : '0';
            if (fd >= 0 && how == How::MappedOnly) {
                void* map = ::mmap(nullptr, 1, PROT_READ, MAP_PRIVATE, fd, 0);
                if (map == MAP_FAILED) ok = '0';
                ::close(fd);  // only the mapping holds the file now
            }
            [[maybe_unused]] ssize_t w = ::write(ready[1], &ok, 1);
            ::close(ready[1]);
            for (;;) ::pause();  // until the parent lets go (SIGKILL)
        }
        ::close(ready[1]);
        char ok = '0';
        held_ = ::read(ready[0], &ok, 1) == 1 && ok == '1';
        ::close(ready[0]);
    }
    ~HeldFile() { letGo(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool held() const { return held_; }
    void letGo() {
        // A kill rather than a pipe to close: a later child would inherit the
        // pipe's write end and keep this one waiting.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

}  // namespace vv::test
