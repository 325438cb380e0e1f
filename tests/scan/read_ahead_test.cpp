// Reader threads list folders ahead of the walk; what the walk reports, and
// in which order, must not depend on them.
#include "scan/scan_directories.h"
#include "scan_fixture.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using vv::scan::cScanDirectories;
using namespace vv::scan::testing;
using vv::test::makeDirs;
using vv::test::TempDir;
using vv::test::writeFile;

namespace {

constexpr int kReaders = 4;

int threadCount() {
    int n = 0;
    DIR* dir = ::opendir("/proc/self/task");
    while (dirent* e = ::readdir(dir)) n += e->d_name[0] != '.';
    ::closedir(dir);
    return n;
}

std::vector<std::string> listingOrder(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    while (dirent* e = ::readdir(dir))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    ::closedir(dir);
    return names;
}

// Whichever of two names the folder lists first.
std::pair<std::string, std::string> inListingOrder(const std::string& folder, const std::string& a, const std::string& b) {
    const auto names = listingOrder(folder);
    const bool aFirst = std::find(names.begin(), names.end(), a) < std::find(names.begin(), names.end(), b);
    return aFirst ? std::pair{a, b} : std::pair{b, a};
}

void fanOut(const std::string& dir, int depth) {
    makeDirs(dir);
    for (int i = 0; i < 3; ++i) writeFile(dir + "/f" + std::to_string(i) + (i % 2 ? ".tmp" : ".txt"), "abc");
    ::symlink("f0.txt", (dir + "/link.tmp").c_str());
    if (depth == 0) return;
    for (int i = 0; i < 4; ++i) fanOut(dir + "/s" + std::to_string(i), depth - 1);
}

// More entries than one folder's read-ahead holds, with sub-folders spread
// through the listing, some beyond what was read ahead.
void hugeFolder(const std::string& root) {
    makeDirs(root);
    for (int i = 0; i < 15000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/file_%05d.%s", i, i % 50 ? "dat" : "tmp");
        writeFile(root + name, "");
    }
    for (int i = 0; i < 40; ++i) fanOut(root + "/dir" + std::to_string(i), 1);
}

// The walk as the user's handlers see it: each folder with the entry that is
// current while it is reported, each file with its size.
struct WalkRun {
    std::vector<std::string> events;
    std::int32_t folders = 0;
    std::size_t listed = 0;
    int readersUsed = 0;
};

struct Script {
    // Called from CurrentFolder and CurrentFile with the event's index.
    std::function<void(cScanDirectories&, std::size_t index, const std::string& path)> onEvent;
    std::function<void(cScanDirectories&)> onWait;
};

WalkRun walk(const std::string& root, const ReaderSetup& readers, const std::string& filter,
             const Script& script = {}) {
    ScriptedPump pump;
    cScanDirectories scanner;
    applyReaders(scanner, readers);
    WalkRun run;
    scanner.CurrentFolder = [&](const std::string& path, bool&, bool&) {
        run.events.push_back("D " + path + " @" + scanner.CurrentFileScanned());
        if (script.onEvent) script.onEvent(scanner, run.events.size(), path);
    };
    scanner.CurrentFile = [&](const std::string& file, const std::string& path, bool&) {
        run.events.push_back("F " + path + "|" + file + " " + std::to_string(scanner.CurrentFileSize()));
        if (script.onEvent) script.onEvent(scanner, run.events.size(), path + "/" + file);
    };
    scanner.DoneScanning = [&](std::int32_t folders, std::int32_t files) {
        run.events.push_back("END " + std::to_string(folders) + " " + std::to_string(files));
    };
    pump.onWait = [&] {
        if (script.onWait) script.onWait(scanner);
    };
    scanner.BeginScanning(root, filter);
    run.folders = scanner.TotalFolders();
    run.listed = scanner.FoldersListed();
    run.readersUsed = scanner.ReadersUsed();
    return run;
}
WalkRun walk(const std::string& root, int readers, const std::string& filter, const Script& script = {}) {
    return walk(root, ReaderSetup{"", readers}, filter, script);
}

// The walks every tree is run with besides the one-thread walk.
constexpr int kAdaptive = cScanDirectories::kAdaptiveReaders;
const ReaderSetup kWithReaders[] = {
    {"fixed readers", kReaders},
    {"adaptive readers, started at once", kAdaptive},
    {"adaptive readers, started and stopped", kAdaptive, 3},
};

struct TreeCase {
    const char* name;
    std::function<void(const std::string& root)> build;
    // Changes the tree from inside the walk; built again for every run.
    std::function<Script(const std::string& root)> script;
    const char* filter = "*";
};

TEST(ReadAhead, EventsEqualTheOneThreadWalkOnEveryTree) {
    const TreeCase cases[] = {
        {"fan-out", [](const std::string& r) { fanOut(r, 4); }, nullptr},
        {"fan-out, one pattern", [](const std::string& r) { fanOut(r, 4); }, nullptr, "*.TMP"},
        {"chain of 2,000", [](const std::string& r) { makeDirs(r); makeChain(r, 2000); }, nullptr, "*.tmp"},
        {"huge folder", hugeFolder, nullptr, "*.tmp"},
        {"unreadable folder",
         [](const std::string& r) {
             fanOut(r, 2);
             ::chmod((r + "/s1").c_str(), 0);
             ::chmod((r + "/s2/s0").c_str(), 0);
         },
         nullptr},
        {"folder removed ahead of the walk",
         [](const std::string& r) { fanOut(r, 3); },
         [](const std::string& r) {
             const auto [first, second] = inListingOrder(r, "s0", "s3");
             return Script{[=](cScanDirectories&, std::size_t, const std::string& path) {
                               if (path != r + "/" + first) return;
                               // Time for the readers to list it first.
                               std::this_thread::sleep_for(std::chrono::milliseconds(30));
                               std::filesystem::remove_all(r + "/" + second);
                           },
                           nullptr};
         }},
        {"filter set by a handler after the readers judged names by the old one",
         [](const std::string& r) { fanOut(r, 3); },
         [](const std::string& r) {
             return Script{[=](cScanDirectories& scanner, std::size_t, const std::string& path) {
                               if (path != r + "/s0") return;
                               std::this_thread::sleep_for(std::chrono::milliseconds(30));
                               scanner.setFilter("*.TXT");
                           },
                           nullptr};
         },
         "*.tmp"},
        {"folders replaced and changed ahead of the walk",
         [](const std::string& r) { fanOut(r, 3); },
         [](const std::string& r) {
             const auto [first, second] = inListingOrder(r, "s1", "s2");
             return Script{[=](cScanDirectories&, std::size_t, const std::string& path) {
                               if (path != r + "/" + first) return;
                               std::this_thread::sleep_for(std::chrono::milliseconds(30));
                               const std::string other = r + "/" + second;
                               // One sub-folder moved out of the way and a new
                               // one in its place; another one's files changed.
                               std::filesystem::rename(other + "/s0", r + "/../moved-" + second);
                               makeDirs(other + "/s0/new");
                               writeFile(other + "/s0/new/fresh.tmp", "12345");
                               ::unlink((other + "/s3/f1.tmp").c_str());
                               writeFile(other + "/s3/added.tmp", "xy");
                           },
                           nullptr};
         }},
    };
    for (const TreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const std::string root = tmp / "t";
        const bool chain = std::string(c.name).rfind("chain", 0) == 0;
        auto removeTree = [&] {
            if (!std::filesystem::exists(root)) return;
            ::chmod((root + "/s1").c_str(), 0755);
            ::chmod((root + "/s2/s0").c_str(), 0755);
            if (chain) removeChain(root);  // deeper than any path can name
            std::filesystem::remove_all(root);
            std::filesystem::remove_all(tmp / "moved-s1");
            std::filesystem::remove_all(tmp / "moved-s2");
        };
        auto runWith = [&](const ReaderSetup& readers) {
            removeTree();
            c.build(root);
            return walk(root, readers, c.filter, c.script ? c.script(root) : Script{});
        };
        const WalkRun one = runWith({"none", 0});
        ASSERT_GT(one.events.size(), 2u);
        for (const ReaderSetup& readers : kWithReaders) {
            SCOPED_TRACE(readers.name);
            const WalkRun many = runWith(readers);
            EXPECT_EQ(many.events, one.events);
            EXPECT_GT(many.readersUsed, 0) << "no reader ever ran";
            // Every folder opened once, as by the one-thread walk (which
            // opens every folder it reports, the unreadable ones excepted);
            // readers that stop leave what they read to be listed again.
            if (!c.script && readers.flipEvery == 0) {
                EXPECT_EQ(many.listed, one.listed) << "a folder listed twice or not at all";
            }
            if (!c.script) {
                EXPECT_LE(one.listed, std::size_t(one.folders));
            }
        }
        removeTree();
    }
}

TEST(ReadAhead, ScanDeepKeepsReadersAboveTheLimit) {
    TempDir tmp;
    const std::string root = tmp / "t";
    fanOut(root, 4);
    for (int deep : {1, 2}) {
        cScanDirectories scanner;
        scanner.setReaders(kReaders);
        scanner.setScanDeep(std::int16_t(deep));
        scanner.BeginScanning(root, std::string("*"));
        EXPECT_EQ(scanner.TotalFolders(), deep == 1 ? 5 : 21);
        EXPECT_EQ(scanner.FoldersListed(), std::size_t(scanner.TotalFolders()));
    }
}

// Pauses and cancels at random points (a fixed seed): the events up to the
// cancel are those of the one-thread walk, and nothing is left behind.
TEST(ReadAhead, PauseAndCancelAtRandomPointsLeaveNothingBehind) {
    TempDir tmp;
    const std::string root = tmp / "t";
    hugeFolder(root);
    fanOut(root + "/wide", 3);
    const std::size_t total = walk(root, 0, "*.tmp").events.size();
    std::mt19937 rng(20261215);
    for (int round = 0; round < 12; ++round) {
        const std::size_t pauseAt = 1 + rng() % total;
        const int waits = 1 + int(rng() % 3);
        const std::size_t cancelAt = round % 3 == 2 ? total + 1 : 1 + rng() % total;
        SCOPED_TRACE("pause at " + std::to_string(pauseAt) + ", cancel at " + std::to_string(cancelAt));
        auto script = [&] {
            auto waited = std::make_shared<int>(0);
            return Script{[=](cScanDirectories& s, std::size_t index, const std::string&) {
                              if (index == pauseAt) s.PauseScanning();
                              if (index == cancelAt) s.CancelScanning();
                          },
                          [=](cScanDirectories& s) {
                              if (++*waited == waits) s.ResumeScanning();
                          }};
        };
        const int threadsBefore = threadCount();
        const int fdsBefore = openDescriptorCount();
        const WalkRun one = walk(root, 0, "*.tmp", script());
        for (const ReaderSetup& readers : kWithReaders) {
            SCOPED_TRACE(readers.name);
            const WalkRun many = walk(root, readers, "*.tmp", script());
            EXPECT_EQ(many.events, one.events);
            EXPECT_EQ(threadCount(), threadsBefore);
            EXPECT_EQ(openDescriptorCount(), fdsBefore);
        }
    }
}

TEST(ReadAhead, ReadersAreGoneAndDescriptorsClosedWhileAWalkIsCancelledFromAHandler) {
    TempDir tmp;
    const std::string root = tmp / "t";
    fanOut(root, 5);
    const int threadsBefore = threadCount();
    const int fdsBefore = openDescriptorCount();
    cScanDirectories scanner;
    scanner.setReaders(kReaders);
    int threadsDuring = 0;
    scanner.CurrentFolder = [&](const std::string&, bool& cancel, bool&) {
        if (scanner.TotalFolders() == 30) {
            threadsDuring = threadCount();
            cancel = true;
        }
    };
    scanner.BeginScanning(root, std::string("*"));
    EXPECT_EQ(threadsDuring, threadsBefore + kReaders);
    EXPECT_EQ(scanner.TotalFolders(), 30);
    EXPECT_EQ(threadCount(), threadsBefore);
    EXPECT_EQ(openDescriptorCount(), fdsBefore);
}

// A listing that takes long waited for the disk only when the walk's thread
// went to sleep meanwhile; one that was slow because the processor was busy
// (another process, or the host of a virtual machine) did not, and readers
// would only add to the load. Every listing is called slow here; the walk's
// handler either sleeps or keeps the processor busy for as long.
TEST(ReadAhead, AdaptiveReadersStartOnlyWhenTheWalkSleepsForItsSlowListings) {
    TempDir tmp;
    const std::string root = tmp.path() + "/tree";
    fanOut(root, 3);
    struct Case {
        const char* name;
        bool sleeps;
        bool readersStart;
    } cases[] = {{"the handler sleeps", true, true}, {"the handler keeps the processor busy", false, false}};
    for (const Case& c : cases) {
        ScriptedPump pump;
        cScanDirectories scanner;
        scanner.setReaders(kAdaptive);
        cScanDirectories::ReaderPolicy policy;
        policy.window = 8;
        policy.first = 2;
        policy.most = 2;
        policy.waited = [](std::int64_t, std::size_t) { return true; };
        scanner.setReaderPolicy(policy);
        scanner.CurrentFolder = [&](const std::string&, bool&, bool&) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(300);
            if (c.sleeps)
                std::this_thread::sleep_until(until);
            else
                while (std::chrono::steady_clock::now() < until) {
                }
        };
        scanner.BeginScanning(root, std::string("*"));
        EXPECT_EQ(scanner.TotalFolders(), 85) << c.name;
        EXPECT_EQ(scanner.ReadersUsed() > 0, c.readersStart) << c.name;
    }
}

TEST(ReadAhead, TheReaderCountComesFromTheEnvironmentWhenSet) {
    struct Case {
        const char* value;
        int expected;  // kAdaptiveReaders: the walk decides
    } cases[] = {{"0", 0}, {"1", 1}, {"6", 6}, {"-2", kAdaptive}, {"many", kAdaptive}, {"3x", kAdaptive},
                 {"100000", kAdaptive}};
    ::unsetenv("VV_SCAN_READERS");
    EXPECT_EQ(cScanDirectories::DefaultReaders(), kAdaptive);
    for (const Case& c : cases) {
        ::setenv("VV_SCAN_READERS", c.value, 1);
        EXPECT_EQ(cScanDirectories::DefaultReaders(), c.expected) << c.value;
        EXPECT_EQ(cScanDirectories().Readers(), cScanDirectories::DefaultReaders()) << c.value;
    }
    ::unsetenv("VV_SCAN_READERS");
}

}  // namespace
