/*
 * Collects the paths that dpkg and rpm say they own, and builds a text from the change times of
 * their lists. dpkg's lists are read as files, while rpm is run as a child process whose output
 * comes through a pipe; both go through forEachLine, and paths reach the caller's callback one at
 * a time. The stamp only looks at times and runs no command.
 */
#include "platform/packages.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vv::platform {

namespace {

// Calls `line` for every line of what `fd` delivers (LF ends; a last line
// without one counts). Reads in large blocks: the lists hold ~10^5 lines.
void forEachLine(int fd, const std::function<void(std::string_view)>& line) {
    // Holds the start of a line that a block cut off. The view given to `line` points here or into
    // the buffer, so it is good only during the call.
    std::string pending;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // A read error other than EINTR ends the input just as its end does.
        if (n <= 0) break;
        std::string_view chunk(buffer, std::size_t(n));
        std::size_t start = 0;
        for (std::size_t nl; (nl = chunk.find('\n', start)) != std::string_view::npos; start = nl + 1) {
            if (pending.empty()) {
                line(chunk.substr(start, nl - start));
            } else {
                pending.append(chunk.substr(start, nl - start));
                line(pending);
                pending.clear();
            }
        }
        pending.append(chunk.substr(start));
    }
    if (!pending.empty()) line(pending);
}

bool readLines(const std::string& path, const std::function<void(std::string_view)>& line) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    forEachLine(fd, line);
    ::close(fd);
    return true;
}

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// True once the info folder opens, even if it holds no list; a list or diversions file that cannot
// be opened is passed over.
bool readDpkg(const PackageSources& sources, const std::function<void(std::string_view)>& add) {
    DIR* dir = ::opendir(sources.dpkgInfo.c_str());
    if (!dir) return false;
    const auto addPath = [&add](std::string_view line) {
        if (!line.empty() && line[0] == '/') add(line);
    };
    while (dirent* e = ::readdir(dir))
        if (endsWith(e->d_name, ".list")) readLines(sources.dpkgInfo + "/" + e->d_name, addPath);
    ::closedir(dir);
    // Three lines per diversion: the path, where the package's own file was
    // moved to, and the diverting package.
    int position = 0;
    readLines(sources.dpkgDiversions, [&](std::string_view line) {
        if (position < 2) addPath(line);
        position = (position + 1) % 3;
    });
    return true;
}

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The command in the system's own binary folders. PATH is not asked: a
// user's PATH may hold "." or a folder she can write, and the command runs
// with the caller's rights.
std::string findCommand(const std::string& command, const std::vector<std::string>& folders) {
    if (command.empty()) return {};
    // A command with a slash is not searched for in the folders, even when it cannot be run.
    if (command.find('/') != std::string::npos) return ::access(command.c_str(), X_OK) == 0 ? command : "";
    for (const auto& folder : folders) {
        const std::string candidate = folder + "/" + command;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

bool readRpm(const PackageSources& sources, const std::function<void(std::string_view)>& add) {
    bool database = false;
    for (const auto& db : sources.rpmDatabases) database = database || exists(db);
    if (!database) return false;
    const std::string rpm = findCommand(sources.rpmCommand, sources.commandFolders);
    if (rpm.empty()) return false;
    int pipeFds[2];
    // Close-on-exec keeps the child from inheriting the pipe's own ends; the copy made by dup2
    // below stays open as its output.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // Strings of our own, because argv wants pointers to writable characters.
    std::string a0 = rpm, a1 = "-qa", a2 = "--qf", a3 = "[%{FILENAMES}\n]";
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, rpm.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (rc != 0) {
        ::close(pipeFds[0]);
        return false;
    }
    bool any = false;
    // Read to the end before waiting: rpm would block on a full pipe while we waited for it. The
    // end comes only because our own writing end was closed above.
    forEachLine(pipeFds[0], [&](std::string_view line) {
        if (!line.empty() && line[0] == '/') {
            any = true;
            add(line);
        }
    });
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // A run that listed at least one path counts even if rpm then reports failure; a run without
    // paths counts only with exit status 0.
    return any || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A path that is missing adds nothing, so its appearing or vanishing changes the stamp too.
void appendTime(std::string& stamp, const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return;
    stamp += path + "@" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ";";
}

}  // namespace

// Both are asked before the results are joined, so on a system with both, rpm's paths are not
// skipped because dpkg answered.
bool forEachPackagePath(const PackageSources& sources, const std::function<void(std::string_view)>& add) {
    const bool dpkg = readDpkg(sources, add);
    const bool rpm = readRpm(sources, add);
    return dpkg || rpm;
}

std::string packageListsStamp(const PackageSources& sources) {
    // dpkg renames a new .list into place, which changes the folder's time;
    // rpm rewrites its database files, which changes theirs or the folder's.
    std::string stamp;
    appendTime(stamp, sources.dpkgInfo);
    appendTime(stamp, sources.dpkgDiversions);
    for (const auto& db : sources.rpmDatabases) {
        appendTime(stamp, db);
        DIR* dir = ::opendir(db.c_str());
        if (!dir) continue;
        // Names that begin with a dot are left out, "." and ".." among them.
        while (dirent* e = ::readdir(dir))
            if (e->d_name[0] != '.') appendTime(stamp, db + "/" + e->d_name);
        ::closedir(dir);
    }
    return stamp;
}

}  // namespace vv::platform
