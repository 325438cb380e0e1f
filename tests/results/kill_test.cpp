// A removal of a few thousand files killed with SIGKILL at many moments
// (fixed seed), run again over what is left after each kill. After every
// kill nothing may be lost: each file is in its place or in the Trash with a
// valid .trashinfo naming that place, at most the step the kill interrupted
// leaves a .trashinfo without its file, and the log names every file that
// left. The removal runs in a child process (tests/drivers/removal_driver).
#include "platform/trash_posix.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <map>
#include <random>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using vv::test::exists;
using vv::test::makeDirs;
using vv::test::readFile;
using vv::test::TempDir;
using vv::test::writeFile;

struct Original {
    std::string folder, name;
    std::string path() const { return folder + "/" + name; }
};

std::vector<std::string> listFolder(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

std::string percentDecode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The Path of a complete .trashinfo; nullopt when the text is not one.
std::optional<std::string> trashInfoPath(const std::string& text) {
    const std::string head = "[Trash Info]\nPath=";
    if (text.rfind(head, 0) != 0) return std::nullopt;
    const std::size_t end = text.find('\n', head.size());
    if (end == std::string::npos) return std::nullopt;
    if (text.compare(end + 1, 13, "DeletionDate=") != 0 || text.back() != '\n') return std::nullopt;
    return percentDecode(text.substr(head.size(), end - head.size()));
}

class KilledRemoval : public ::testing::Test {
protected:
    void makeTree(int folders, int perFolder) {
        for (int f = 0; f < folders; ++f) {
            const std::string folder = dir / ("d" + std::to_string(f));
            makeDirs(folder);
            for (int i = 0; i < perFolder; ++i) {
                // Some names repeat across folders: the Trash must number them.
                const std::string name = (i % 50 == 0 ? "same name " : "f") + std::to_string(i % 50 == 0 ? i : f * perFolder + i) + ".tmp";
                files.push_back({folder, name});
                writeFile(folder + "/" + name, folder + "/" + name);
            }
        }
    }

    // Starts the driver over the files still in place; SIGKILLs it `delay`
    // after it said it started, or lets it finish when delay is negative.
    // Returns the wait status.
    int runDriver(const std::string& mode, std::chrono::microseconds delay) {
        std::string list;
        for (const Original& o : files)
            if (exists(o.path())) list += o.folder + "\t" + o.name + "\n";
        writeFile(dir / "list", list);
        int out[2];
        EXPECT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("XDG_DATA_HOME=", 0) != 0) env.emplace_back(*e);
        env.push_back("XDG_DATA_HOME=" + dataHome);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string program = std::string(VV_DRIVER_DIR) + "/removal_driver";
        const std::string listPath = dir / "list";
        std::vector<std::string> args{program, listPath, mode, logPath};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        EXPECT_EQ(rc, 0) << program;
        char buffer[64];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);  // "started"
        EXPECT_GT(n, 0);
        if (delay.count() >= 0) {
            std::this_thread::sleep_for(delay);
            ::kill(pid, SIGKILL);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(out[0]);
        return status;
    }

    // The checks after every kill; `kills` is how many interrupted steps so far.
    void checkNothingLost(int kills, bool trash) {
        const std::string trashDir = dataHome + "/Trash";
        const std::string log = readFile(logPath);
        std::map<std::string, std::string> trashed;  // original path -> name in files/
        int orphans = 0;
        for (const std::string& info : listFolder(trashDir + "/info")) {
            ASSERT_GT(info.size(), 10u);
            const std::string name = info.substr(0, info.size() - 10);
            if (!exists(trashDir + "/files/" + name)) {
                ++orphans;  // the .trashinfo of a move the kill cut short
                continue;
            }
            const auto path = trashInfoPath(readFile(trashDir + "/info/" + info));
            ASSERT_TRUE(path) << info << ": " << readFile(trashDir + "/info/" + info);
            EXPECT_EQ(readFile(trashDir + "/files/" + name), *path) << "the entry names the file's own place";
            EXPECT_TRUE(trashed.emplace(*path, name).second) << *path << " is in the Trash twice";
        }
        for (const std::string& name : listFolder(trashDir + "/files"))
            EXPECT_TRUE(exists(trashDir + "/info/" + name + ".trashinfo")) << name << " has no entry";
        EXPECT_LE(orphans, kills) << "at most one unfinished entry per interrupted step";
        EXPECT_LE(orphans, orphansBefore + 1) << "one kill interrupts one step";
        orphansBefore = orphans;

        int gone = 0;
        for (const Original& o : files) {
            const bool inPlace = exists(o.path());
            const bool inTrash = trashed.count(o.path()) != 0;
            if (trash) EXPECT_NE(inPlace, inTrash) << o.path() << (inPlace ? " is in both places" : " is lost");
            else EXPECT_FALSE(inTrash);
            if (inPlace) {
                EXPECT_EQ(readFile(o.path()), o.path());
            } else {
                ++gone;
                EXPECT_NE(log.find("[X]" + o.name + o.folder), std::string::npos) << o.path() << " left unlogged";
            }
        }
        goneCount = gone;
    }

    void killRepeatedly(const std::string& mode) {
        std::mt19937 random(17);
        std::uniform_int_distribution<int> delayUs(0, 40000);
        int kills = 0, midway = 0;
        for (int round = 0; round < 20 && goneCount < int(files.size()); ++round) {
            const int goneBefore = goneCount;
            const int status = runDriver(mode, std::chrono::microseconds(delayUs(random)));
            if (WIFSIGNALED(status)) ++kills;
            checkNothingLost(kills, mode == "trash");
            if (HasFailure()) return;
            if (WIFSIGNALED(status) && goneCount > goneBefore && goneCount < int(files.size())) ++midway;
        }
        EXPECT_GE(midway, 3) << "kills should land in the middle of removals";
        // The last run is let finish: it removes everything that is left.
        const int status = runDriver(mode, std::chrono::microseconds(-1));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        checkNothingLost(kills, mode == "trash");
        EXPECT_EQ(goneCount, int(files.size()));
    }

    TempDir dir;
    std::string dataHome = dir / "data";
    std::string logPath = dir / "Dustvane.Log";
    std::vector<Original> files;
    int orphansBefore = 0;
    int goneCount = 0;
};

TEST_F(KilledRemoval, IntoTheTrashLosesNothing) {
    makeTree(10, 300);
    killRepeatedly("trash");
}

TEST_F(KilledRemoval, PermanentLeavesALogEntryForEveryFileGone) {
    makeTree(8, 250);
    killRepeatedly("permanent");
    EXPECT_TRUE(listFolder(dataHome + "/Trash/files").empty());
}

}  // namespace
