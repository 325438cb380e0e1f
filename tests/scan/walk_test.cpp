#include "scan/scan_directories.h"
#include "scan_fixture.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <unistd.h>

using vv::scan::cScanDirectories;
using vv::scan::ScanError;
using namespace vv::scan::testing;
using vv::test::makeDirs;
using vv::test::TempDir;
using vv::test::writeFile;

namespace {

bool isTmp(const std::string& name) {
    return name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".tmp") == 0;
}
bool any(const std::string&) { return true; }

// root: a.tmp b.txt ~WRL0001.tmp sub1/{c.tmp sub1a/{d.TMP}} sub2/{e.log} empty/
void makeTree(const std::string& root) {
    makeDirs(root + "/sub1/sub1a");
    makeDirs(root + "/sub2");
    makeDirs(root + "/empty");
    for (const char* f : {"a.tmp", "b.txt", "~WRL0001.tmp", "sub1/c.tmp", "sub1/sub1a/d.TMP", "sub2/e.log"})
        writeFile(root + "/" + f, "x");
}

// Every walk test runs without readers, with a fixed number of them, and
// with adaptive readers made to start at once.
class Walk : public ::testing::TestWithParam<ReaderSetup> {
protected:
    void SetUp() override {
        root = tmp / "root";
        makeTree(root);
        rec.attach(scanner);
        applyReaders(scanner, GetParam());
    }
    TempDir tmp;
    std::string root;
    cScanDirectories scanner;
    Recorder rec;
};

INSTANTIATE_TEST_SUITE_P(Readers, Walk,
                         ::testing::Values(ReaderSetup{"none", 0}, ReaderSetup{"fixed", 4},
                                           ReaderSetup{"adaptive", cScanDirectories::kAdaptiveReaders}),
                         [](const ::testing::TestParamInfo<ReaderSetup>& info) { return std::string(info.param.name); });

TEST_P(Walk, GoesDepthFirstInListingOrderAndCounts) {
    using Matches = bool (*)(const std::string&);
    const std::pair<const char*, Matches> cases[] = {{"*.tmp", isTmp}, {"*", any}, {"", any}};
    for (auto [filter, matches] : cases) {
        rec.events.clear();
        scanner.BeginScanning(root, std::string(filter));
        auto expected = referenceWalk(root, matches);
        int files = 0;
        for (const auto& e : expected) files += e[0] == 'F';
        expected.push_back("END 5 " + std::to_string(files));
        EXPECT_EQ(rec.events, expected) << filter;
        EXPECT_EQ(scanner.TotalFolders(), 5);
        EXPECT_EQ(scanner.TotalFiles(), files);
        EXPECT_FALSE(scanner.Scanning());
    }
}

TEST_P(Walk, ReportsAFileMatchingTwoPatternsOnce) {
    scanner.BeginScanning(root, std::string("*.tmp|~*.*"));
    EXPECT_EQ(rec.count("F " + root + "|~WRL0001.tmp"), 1);
    EXPECT_EQ(scanner.TotalFiles(), 4);
}

TEST_P(Walk, SubDirectoriesAndScanDeepLimitTheLevels) {
    struct Case {
        bool sub;
        std::int16_t deep;
        int folders;
        int files;
    };
    const Case cases[] = {{false, 0, 1, 2}, {true, 0, 5, 4}, {true, 1, 4, 3}, {true, 2, 5, 4}, {true, -1, 0, 0}};
    for (const auto& c : cases) {
        rec.events.clear();
        scanner.setSubDirectories(c.sub);
        scanner.setScanDeep(c.deep);
        scanner.BeginScanning(root, std::string("*.tmp"));
        EXPECT_EQ(scanner.TotalFolders(), c.folders) << c.sub << " " << c.deep;
        EXPECT_EQ(scanner.TotalFiles(), c.files) << c.sub << " " << c.deep;
        EXPECT_EQ(rec.events.back(), "END " + std::to_string(c.folders) + " " + std::to_string(c.files));
    }
    // A root given with a trailing "/" has the same levels and gets no second "/".
    scanner.setScanDeep(1);
    rec.events.clear();
    scanner.BeginScanning(root + "/", std::string("*.tmp"));
    EXPECT_EQ(scanner.TotalFolders(), 4);
    EXPECT_EQ(rec.count("D " + root + "/sub1"), 1);
    EXPECT_EQ(cScanDirectories::PathDepth("/"), 0);
    EXPECT_EQ(cScanDirectories::PathDepth("/a/b") - cScanDirectories::PathDepth("/a/"), 1);
}

TEST_P(Walk, MissingStartFolderRaisesNothingOrError76) {
    scanner.BeginScanning(tmp / "nope");
    EXPECT_TRUE(rec.events.empty());
    EXPECT_EQ(scanner.TotalFolders(), 0);
    scanner.setErrorOnFail(true);
    try {
        scanner.BeginScanning(root + "/b.txt");  // a file where a folder is expected
        FAIL() << "no error";
    } catch (const ScanError& e) {
        EXPECT_EQ(e.number(), 76);
    }
    EXPECT_TRUE(rec.events.empty());
}

TEST_P(Walk, CustomScanWalksTheSpecialFolderAndRestoresStartPath) {
    // 255 is the temporary folder, $TMPDIR in tests.
    makeDirs(vv::platform::tempFolder());
    writeFile(vv::platform::tempFolder() + "/custom-probe.tmp", "x");
    scanner.setStartPath(root);
    scanner.setCustomScan(true);
    scanner.setCustomScanPath(vv::scan::SCAN_TEMPFILESDIR);
    scanner.BeginScanning(std::nullopt, std::string("custom-probe.tmp"));
    EXPECT_EQ(rec.count("F " + vv::platform::tempFolder() + "|custom-probe.tmp"), 1);
    EXPECT_EQ(scanner.StartPath(), root);
}

TEST_P(Walk, PauseResumeAndBeginWhilePausedFromInsideTheWalk) {
    ScriptedPump pump;
    scanner.PauseScanning();  // idle: nothing happens
    EXPECT_FALSE(scanner.Paused());
    bool pausedOnce = false;
    scanner.CurrentFile = [&](const std::string&, const std::string&, bool&) {
        if (!pausedOnce) scanner.PauseScanning();
        pausedOnce = true;
    };
    bool sawPausedState = false;
    pump.onWait = [&] {
        sawPausedState = scanner.Paused() && !scanner.Scanning();
        if (pump.waits == 3) scanner.BeginScanning(std::string("/"));  // only ends the pause
    };
    scanner.BeginScanning(root, std::string("*"));
    EXPECT_EQ(pump.waits, 3);
    EXPECT_TRUE(sawPausedState);
    EXPECT_EQ(scanner.TotalFiles(), 6);  // the walk went on, nothing new started
    EXPECT_GT(pump.pumps, 0);
    EXPECT_FALSE(scanner.Paused());
}

TEST_P(Walk, CancelWhilePausedEndsTheWalkWithDoneScanning) {
    ScriptedPump pump;
    int done = 0;
    scanner.CurrentFile = [&](const std::string&, const std::string&, bool&) { scanner.PauseScanning(); };
    scanner.DoneScanning = [&](std::int32_t, std::int32_t files) {
        ++done;
        EXPECT_EQ(files, 1);
    };
    pump.onWait = [&] { scanner.CancelScanning(); };
    scanner.BeginScanning(root, std::string("*"));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(pump.waits, 1);
    EXPECT_EQ(scanner.TotalFiles(), 1);
}

TEST_P(Walk, CancelFromCurrentFolderSkipsTheFolderEntries) {
    scanner.CurrentFolder = [&](const std::string&, bool& cancel, bool&) { cancel = true; };
    scanner.BeginScanning(root, std::string("*"));
    EXPECT_EQ(rec.events, std::vector<std::string>{"END 1 0"});
    // The next BeginScanning clears the flag.
    rec.attach(scanner);
    scanner.BeginScanning(root, std::string("*"));
    EXPECT_EQ(scanner.TotalFiles(), 6);
}

TEST_P(Walk, DoneScanningMayStartTheNextScan) {
    const std::string other = tmp / "other";
    makeDirs(other);
    writeFile(other + "/z.tmp", "x");
    int done = 0;
    scanner.DoneScanning = [&](std::int32_t folders, std::int32_t files) {
        rec.events.push_back("END " + std::to_string(folders) + " " + std::to_string(files));
        if (++done == 1) scanner.BeginScanning(other, std::string("*.tmp"));
    };
    scanner.BeginScanning(root, std::string("*.tmp"));
    EXPECT_EQ(done, 2);
    EXPECT_EQ(rec.events.back(), "END 1 1");
    EXPECT_EQ(rec.count("END 5 4"), 1);
    EXPECT_EQ(scanner.TotalFiles(), 1);
}

TEST_P(Walk, DeleteFromHandlersRemovesFilesAndEmptyFolders) {
    scanner.CurrentFile = [&](const std::string& file, const std::string&, bool& del) { del = file != "b.txt"; };
    scanner.CurrentFolder = [&](const std::string& path, bool&, bool& del) {
        del = path == root + "/empty" || path == root + "/sub2";
        rec.events.push_back("D " + path);
    };
    scanner.BeginScanning(root, std::string("*"));
    EXPECT_FALSE(vv::test::exists(root + "/a.tmp"));
    EXPECT_FALSE(vv::test::exists(root + "/sub1/sub1a/d.TMP"));
    EXPECT_TRUE(vv::test::exists(root + "/b.txt"));
    EXPECT_FALSE(vv::test::exists(root + "/empty"));
    EXPECT_FALSE(vv::test::exists(root + "/sub2/e.log"));  // sub2 stayed (not empty) and was listed
    EXPECT_TRUE(vv::test::exists(root + "/sub2"));
    EXPECT_TRUE(scanner.FileDeleted());
}

TEST_P(Walk, FolderDeletedTellsWhetherTheFolderWent) {
    const std::pair<const char*, bool> cases[] = {{"empty", true}, {"sub2", false}};
    for (const auto& c : cases) {
        const std::string folder = c.first;
        const bool gone = c.second;
        const std::string target = root + "/" + folder;
        bool result = !gone;
        scanner.CurrentFolder = [&](const std::string& path, bool&, bool& del) { del = path == target; };
        scanner.CurrentFile = [&](const std::string&, const std::string& path, bool&) {
            if (path == target) result = scanner.FolderDeleted();
        };
        scanner.DoneScanning = [&](std::int32_t, std::int32_t) {
            if (gone) result = scanner.FolderDeleted();
        };
        scanner.BeginScanning(root, std::string("*"));
        EXPECT_EQ(result, gone) << folder;
        EXPECT_EQ(vv::test::exists(target), !gone);
    }
}

TEST_P(Walk, AHandlerThatThrowsDoesNotStopTheWalk) {
    int seen = 0;
    scanner.CurrentFile = [&](const std::string&, const std::string&, bool&) {
        ++seen;
        throw std::runtime_error("handler failed");
    };
    scanner.CurrentFolder = [&](const std::string&, bool&, bool&) { throw 42; };
    scanner.BeginScanning(root, std::string("*"));
    EXPECT_EQ(seen, 6);
    EXPECT_EQ(rec.count("END"), 1);
}

// The names of a folder in listing order.
std::vector<std::string> listingOrder(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    while (dirent* e = ::readdir(dir))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    ::closedir(dir);
    return names;
}

TEST_P(Walk, FoldersRemovedDuringTheWalkAreReportedAndPassedOver) {
    // Whichever of sub1 and sub2 the listing gives first removes the other.
    const auto names = listingOrder(root);
    const bool sub1First = std::find(names.begin(), names.end(), "sub1") < std::find(names.begin(), names.end(), "sub2");
    const std::string first = root + (sub1First ? "/sub1" : "/sub2"), second = root + (sub1First ? "/sub2" : "/sub1");
    scanner.CurrentFolder = [&](const std::string& path, bool&, bool&) {
        rec.events.push_back("D " + path);
        if (path == first) std::filesystem::remove_all(second);
    };
    scanner.BeginScanning(root, std::string("*"));
    // Its entry was already listed: counted and reported, then passed over.
    EXPECT_EQ(rec.count("D " + second), 1);
    EXPECT_EQ(rec.count("F " + second), 0);
    EXPECT_EQ(rec.count("D " + second + "/"), 0);
    EXPECT_EQ(rec.count("F " + root + "|a.tmp"), 1);
    EXPECT_EQ(rec.count("END"), 1);
}

// A file gone between its folder's listing and its event is still reported
// (it was listed), with the size its listing gave: the walk asks for a size
// when first asked, and a gone file reads as empty; readers that listed the
// folder ahead read the sizes of its findings with it, so such a file may
// keep the size it had then. Never another file's size.
TEST_P(Walk, FilesThatVanishAfterListingReadAsEmpty) {
    for (int readers : {0, 4}) {
        SCOPED_TRACE(readers);
        for (int i = 0; i < 20; ++i) writeFile(root + "/sub2/f" + std::to_string(i) + ".tmp", "x");
        std::vector<std::uint64_t> sizes;
        scanner.setReaders(readers);
        scanner.CurrentFile = [&](const std::string& file, const std::string& path, bool&) {
            if (path != root + "/sub2") return;
            sizes.push_back(scanner.CurrentFileSize());
            if (sizes.size() == 1)  // the first one reported removes all the others
                for (const auto& n : listingOrder(path))
                    if (n != file) ::unlink((path + "/" + n).c_str());
        };
        scanner.BeginScanning(root, std::string("*"));
        ASSERT_EQ(sizes.size(), 21u);  // the entries were listed before they went
        EXPECT_EQ(sizes[0], 1u);
        for (std::size_t i = 1; i < sizes.size(); ++i) {
            if (readers == 0) EXPECT_EQ(sizes[i], 0u);
            else EXPECT_LE(sizes[i], 1u);
        }
    }
}

TEST_P(Walk, UnreadableFoldersAreReportedAndPassedOver) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder; CTest runs this as uid 65534 (unprivileged.*)";
    ::chmod((root + "/sub1").c_str(), 0);
    std::vector<std::string> notListed;
    scanner.FolderNotListed = [&](const std::string& path) { notListed.push_back(path); };
    scanner.BeginScanning(root, std::string("*"));
    ::chmod((root + "/sub1").c_str(), 0755);
    EXPECT_EQ(rec.count("D " + root + "/sub1"), 1);
    EXPECT_EQ(rec.count("F " + root + "/sub1"), 0);
    EXPECT_EQ(scanner.TotalFolders(), 4);
    EXPECT_EQ(notListed, std::vector<std::string>{root + "/sub1"}) << "named, once, and nothing else";
}

TEST_P(Walk, CurrentEntryDuringCurrentFolderIsTheFolderEntry) {
    std::vector<std::string> seen;
    scanner.CurrentFolder = [&](const std::string& path, bool&, bool&) {
        seen.push_back(path + " " + scanner.CurrentFileScanned());
    };
    scanner.BeginScanning(root, std::string("*"));
    ASSERT_EQ(seen.size(), 5u);
    // The root's own event sees the first entry of its listing.
    DIR* dir = ::opendir(root.c_str());
    const std::string firstEntry = ::readdir(dir)->d_name;
    ::closedir(dir);
    EXPECT_EQ(seen[0], root + " " + firstEntry);
    for (std::size_t i = 1; i < seen.size(); ++i) {
        const std::string path = seen[i].substr(0, seen[i].find(' '));
        EXPECT_EQ(seen[i].substr(seen[i].find(' ') + 1), path.substr(path.rfind('/') + 1));
    }
}

TEST_P(Walk, CurrentEntryPropertiesDescribeTheReportedFile) {
    const std::string big = root + "/big.tmp";
    {
        int fd = ::open(big.c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_EQ(::ftruncate(fd, 5LL << 30), 0);  // sparse 5 GiB
        ::close(fd);
    }
    struct timespec times[2] = {{1'000'000'000, 0}, {1'200'000'000, 0}};  // access, write
    ASSERT_EQ(::utimensat(AT_FDCWD, big.c_str(), times, 0), 0);
    std::tm local{};
    const std::time_t written = 1'200'000'000, accessed = 1'000'000'000;
    std::uint64_t size = 0;
    std::string scanned;
    vv::scan::CalendarDate writeDate, accessDate, otherDate;
    vv::scan::TimeOfDay writeTime, accessTime;
    std::uint32_t attributes = 0;
    scanner.CurrentFile = [&](const std::string&, const std::string&, bool&) {
        size = scanner.CurrentFileSize();
        scanned = scanner.CurrentFileScanned();
        writeDate = scanner.CurrentFileDate(0);
        writeTime = scanner.CurrentFileTime(0);
        accessDate = scanner.CurrentFileDate(2);
        accessTime = scanner.CurrentFileTime(2);
        otherDate = scanner.CurrentFileDate(9);
        attributes = scanner.CurrentFileAttribute();
    };
    scanner.BeginScanning(root, std::string("big.tmp"));
    EXPECT_EQ(size, 5ULL << 30);
    EXPECT_EQ(scanned, "big.tmp");
    localtime_r(&written, &local);
    EXPECT_EQ(writeDate, (vv::scan::CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}));
    EXPECT_EQ(writeTime, (vv::scan::TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec}));
    localtime_r(&accessed, &local);
    EXPECT_EQ(accessDate, (vv::scan::CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}));
    EXPECT_EQ(accessTime, vv::scan::TimeOfDay{});
    EXPECT_EQ(otherDate, (vv::scan::CalendarDate{1601, 1, 1}));
    EXPECT_EQ(attributes, vv::platform::attr::Archive);
    // After the walk the current entry keeps its last value and can still be asked about.
    EXPECT_FALSE(scanner.CurrentFileScanned().empty());
    EXPECT_EQ(scanner.CurrentFolderScanned().rfind(root, 0), 0u);
}

// The last entry a depth-first walk of `path` reads, "." and ".." included,
// in the order the system lists them.
std::string lastEntryRead(const std::string& path) {
    std::string last;
    DIR* dir = ::opendir(path.c_str());
    while (const dirent* e = ::readdir(dir)) {
        last = e->d_name;
        if (e->d_type == DT_DIR && last != "." && last != "..") last = lastEntryRead(path + "/" + last);
    }
    ::closedir(dir);
    return last;
}

// The current entry's name is read from the open listing and kept only where
// the listing may end; folders of several reads show whether it is kept at
// the right ones.
TEST_P(Walk, CurrentEntryNameHoldsAcrossReadsAndAfterTheWalk) {
    const std::string name(120, 'n');
    for (const char* folder : {"", "/sub1", "/sub1/sub1a", "/sub2"})
        for (int i = 0; i < 700; ++i) writeFile(root + folder + "/" + name + std::to_string(i) + ".tmp", "");
    std::size_t files = 0, wrong = 0;
    scanner.CurrentFile = [&](const std::string& file, const std::string&, bool&) {
        ++files;
        wrong += scanner.CurrentFileScanned() != file;
    };
    scanner.BeginScanning(root, std::string("*"));
    EXPECT_EQ(files, 4 * 700 + 6u);
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(scanner.CurrentFileScanned(), lastEntryRead(root));
}

// The identity a removal checks comes from the fetch the walk makes anyway,
// on each of its paths: read ahead by the readers, asked by the walk itself,
// and taken from the full metadata when that was fetched first.
TEST_P(Walk, EveryFindingCarriesTheIdentityItHasOnDisk) {
    auto onDisk = [](const std::string& path) {
        struct stat st {};
        EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
        return vv::platform::FileIdentity{st.st_dev, st.st_ino, st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec,
                                          std::uint64_t(st.st_size)};
    };
    ASSERT_EQ(::symlink("a.tmp", (root + "/link.tmp").c_str()), 0);
    writeFile(root + "/sub2/sized.tmp", "twelve bytes");
    for (int readers : {0, 4}) {
        for (int order = 0; order < 3; ++order) {
            SCOPED_TRACE("readers " + std::to_string(readers) + ", order " + std::to_string(order));
            scanner.setReaders(readers);
            int checked = 0;
            scanner.CurrentFile = [&](const std::string& file, const std::string& path, bool&) {
                if (order == 1) scanner.CurrentFileSize();
                if (order == 2) scanner.CurrentFileDate(0);  // the full fetch first
                const vv::platform::FileIdentity identity = scanner.CurrentFileIdentity();
                EXPECT_TRUE(identity.known()) << file;
                EXPECT_EQ(identity, onDisk(path + "/" + file)) << file;
                ++checked;
            };
            scanner.BeginScanning(root, std::string("*.tmp"));
            EXPECT_EQ(checked, 6);
        }
    }
}

TEST_P(Walk, NamesAreReportedByteExact) {
    const std::vector<std::string> odd = {"bad\xff\xfe.tmp", "new\nline.tmp", " blank .tmp", "-rf.tmp",
                                          "caf\xc3\xa9.TMP", "\\back.tmp"};
    for (const auto& n : odd) writeFile(root + "/sub2/" + n, "x");
    scanner.BeginScanning(root, std::string("*.tmp"));
    for (const auto& n : odd) EXPECT_EQ(rec.count("F " + root + "/sub2|" + n), 1) << n;
}

TEST_P(Walk, SymbolicLinksAreFilesAndNeverFollowed) {
    ASSERT_EQ(::symlink((root + "/sub1").c_str(), (root + "/link.tmp").c_str()), 0);
    ASSERT_EQ(::symlink("/nowhere", (root + "/dangling.tmp").c_str()), 0);
    std::uint64_t linkSize = 0;
    scanner.CurrentFile = [&](const std::string& file, const std::string& path, bool&) {
        rec.events.push_back("F " + path + "|" + file);
        if (file == "link.tmp") linkSize = scanner.CurrentFileSize();
    };
    scanner.BeginScanning(root, std::string("*.tmp"));
    EXPECT_EQ(rec.count("F " + root + "|link.tmp"), 1);
    EXPECT_EQ(rec.count("F " + root + "|dangling.tmp"), 1);
    EXPECT_EQ(rec.count("F " + root + "/link.tmp"), 0);  // not walked into
    EXPECT_EQ(linkSize, (root + "/sub1").size());        // the link's own size
    EXPECT_EQ(scanner.TotalFolders(), 5);
}

// A FIFO, a socket or a device node whose name matches is not junk: opening
// or deleting one can hang a reader or break a running service.
TEST_P(Walk, OnlyRegularFilesAndLinksAreReported) {
    ASSERT_EQ(::mkfifo((root + "/pipe.tmp").c_str(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string sockPath = root + "/sub2/sock.tmp";
    ASSERT_LT(sockPath.size(), sizeof address.sun_path);
    std::copy(sockPath.begin(), sockPath.end(), address.sun_path);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const bool device = ::mknod((root + "/null.tmp").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    ASSERT_EQ(::symlink("a.tmp", (root + "/link.tmp").c_str()), 0);

    for (int attributes : {39, 0}) {
        SCOPED_TRACE(attributes);
        rec.events.clear();
        scanner.setAttributes(attributes);
        scanner.BeginScanning(root, std::string("*.tmp"));
        EXPECT_EQ(rec.count("F " + root + "|pipe.tmp"), 0);
        EXPECT_EQ(rec.count("F " + root + "/sub2|sock.tmp"), 0);
        EXPECT_EQ(rec.count("F " + root + "|null.tmp"), 0) << (device ? "" : "(no device node: not root)");
        EXPECT_EQ(rec.count("F " + root + "|a.tmp"), 1);
        EXPECT_EQ(rec.count("F " + root + "|link.tmp"), attributes ? 1 : 0);  // a writable link has no bit
        EXPECT_EQ(scanner.TotalFiles(), attributes ? 5 : 4);
    }
    ::close(sock);
}

// A start folder that is a link, or that is reached through one, is walked as
// the folder it names, and the paths reported are that folder's own.
TEST_P(Walk, AStartFolderReachedThroughALinkIsWalkedAsItsTarget) {
    char* real = ::realpath(root.c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    const std::string resolved = real;
    std::free(real);
    ASSERT_EQ(::symlink(root.c_str(), (tmp / "root-link").c_str()), 0);
    ASSERT_EQ(::symlink(tmp.path().c_str(), (tmp / "alias").c_str()), 0);
    auto expected = referenceWalk(resolved, isTmp);
    expected.push_back("END 5 4");
    for (const std::string& start : {tmp / "root-link", tmp / "root-link/", tmp / "alias/root", tmp / "alias/./root"}) {
        SCOPED_TRACE(start);
        rec.events.clear();
        scanner.BeginScanning(start, std::string("*.tmp"));
        EXPECT_EQ(rec.events, expected);
        EXPECT_EQ(scanner.StartPath(), start) << "the start path itself is left as the user named it";
    }
    // Below the root, a link to a folder is still a file and never entered.
    ASSERT_EQ(::symlink(root.c_str(), (root + "/sub2/loop.tmp").c_str()), 0);
    rec.events.clear();
    scanner.BeginScanning(tmp / "root-link", std::string("*.tmp"));
    EXPECT_EQ(rec.count("F " + resolved + "/sub2|loop.tmp"), 1);
    EXPECT_EQ(rec.count("D " + resolved + "/sub2/loop.tmp"), 0);
    EXPECT_EQ(scanner.TotalFolders(), 5);
}

TEST_P(Walk, AttributesZeroStillPassesFilesThatHaveBits) {
    scanner.setAttributes(0);
    ASSERT_EQ(::symlink("b.txt", (root + "/plain-link").c_str()), 0);
    scanner.BeginScanning(root, std::string("*"));
    EXPECT_EQ(rec.count("F " + root + "|b.txt"), 1);       // archive bit
    EXPECT_EQ(rec.count("F " + root + "|plain-link"), 0);  // a writable link has no bit
    scanner.setAttributes(16 | 39);
    scanner.BeginScanning(root, std::string("*"));
    EXPECT_EQ(scanner.Attributes(), 39);  // the folder bit is cleared at the start
}

TEST_P(Walk, NeverLeavesTheRootFileSystem) {
    const std::string mnt = root + "/mnt";
    makeDirs(mnt);
    if (::mount("none", mnt.c_str(), "tmpfs", 0, nullptr) != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
    writeFile(mnt + "/inside.tmp", "x");
    scanner.BeginScanning(root, std::string("*.tmp"));
    ::umount(mnt.c_str());
    EXPECT_EQ(rec.count("F " + mnt), 0);
    EXPECT_EQ(rec.count("D " + mnt), 0);
    EXPECT_EQ(scanner.TotalFolders(), 5);
}

// The walk opens most folders without looking at them first; what keeps it
// on its file system is the mount table, which it reads again when a mount
// comes while it walks. A mount point's name may hold a blank, which the
// table writes as "\040".
TEST_P(Walk, NeverEntersAMountMadeWhileItWalks) {
    int round = 0;
    for (const char* mountName : {"late", "late mnt"}) {
        SCOPED_TRACE(mountName);
        // Forty folders between the mount and its mount point: the walk
        // asks whether the table changed every few dozen folders.
        const std::string top = root + "/chain" + std::to_string(++round);
        std::string deep = top;
        for (int i = 0; i < 40; ++i) deep += "/c";
        const std::string mnt = deep + "/" + mountName;
        makeDirs(mnt);
        bool mounted = false;
        scanner.CurrentFolder = [&](const std::string& path, bool&, bool&) {
            if (path != top || mounted) return;
            mounted = ::mount("none", mnt.c_str(), "tmpfs", 0, nullptr) == 0;
            if (mounted) writeFile(mnt + "/inside.tmp", "x");
        };
        rec.files.clear();
        scanner.BeginScanning(root, std::string("*.tmp"));
        if (mounted) ::umount(mnt.c_str());
        if (!mounted) GTEST_SKIP() << "cannot mount a tmpfs here";
        const auto found = [&](const std::string& path) { return std::count(rec.files.begin(), rec.files.end(), path); };
        EXPECT_EQ(found(mnt + "/inside.tmp"), 0);
        EXPECT_EQ(found(root + "/a.tmp"), 1) << "the rest of the tree is still walked";
    }
}

TEST(DeepWalk, TenThousandLevelsWithBoundedDescriptors) {
    TempDir tmp;
    const std::string base = tmp / "chain";
    makeDirs(base);
    makeChain(base, 10000);
    cScanDirectories scanner;
    scanner.setReaders(8);
    int maxOpen = 0;
    std::size_t longest = 0;
    scanner.CurrentFolder = [&](const std::string& path, bool&, bool&) {
        longest = std::max(longest, path.size());
        if (scanner.TotalFolders() % 500 == 0) maxOpen = std::max(maxOpen, openDescriptorCount());
    };
    std::string found;
    scanner.CurrentFile = [&](const std::string& file, const std::string&, bool&) { found = file; };
    const int before = openDescriptorCount();
    scanner.BeginScanning(base, std::string("*.tmp"));
    EXPECT_EQ(scanner.TotalFolders(), 10001);
    EXPECT_EQ(found, "bottom.tmp");
    EXPECT_EQ(longest, base.size() + 2 * 10000);
    // The walk's own 64, the listings its readers hold ready and one each
    // reader is reading.
    EXPECT_LE(maxOpen, before + 64 + int(cScanDirectories::kListingsHeldAhead) + scanner.Readers() + 6);
    EXPECT_EQ(openDescriptorCount(), before);
    removeChain(base);
}

TEST(DeepWalk, ReopenedLevelsGoOnWhereTheyLeftOff) {
    // A branching tree walked with 3 open listings at most must give the
    // same events as the unbounded walk.
    TempDir tmp;
    const std::string root = tmp / "t";
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 3; ++b) {
            std::string dir = root + "/a" + std::to_string(a) + "/b" + std::to_string(b) + "/c/d/e";
            makeDirs(dir);
            writeFile(dir + "/f.tmp", "x");
            writeFile(root + "/a" + std::to_string(a) + "/g" + std::to_string(b) + ".tmp", "x");
        }
    auto walk = [&](std::size_t maxOpen, const ReaderSetup& readers) {
        cScanDirectories scanner;
        applyReaders(scanner, readers);
        scanner.setMaxOpenListings(maxOpen);
        Recorder rec;
        rec.attach(scanner);
        scanner.BeginScanning(root, std::string("*.tmp"));
        return rec.events;
    };
    const auto unbounded = walk(1000, {"none", 0});
    // Readers taken over in the middle of the walk meet levels closed for
    // the bound and reopened.
    for (const ReaderSetup& readers : {ReaderSetup{"none", 0}, ReaderSetup{"fixed", 4},
                                       ReaderSetup{"adaptive", cScanDirectories::kAdaptiveReaders},
                                       ReaderSetup{"adaptive, stopping", cScanDirectories::kAdaptiveReaders, 2}}) {
        SCOPED_TRACE(readers.name);
        EXPECT_EQ(unbounded, walk(2, readers));
        EXPECT_EQ(unbounded, walk(3, readers));
    }
    auto expected = referenceWalk(root, isTmp);
    EXPECT_EQ(std::vector<std::string>(unbounded.begin(), unbounded.end() - 1), expected);
}

}  // namespace

namespace {

TEST(WalkEnd, APauseAskedForAfterTheLastEntryEndsWithTheWalk) {
    TempDir tmp;
    writeFile(tmp / "a.tmp", "x");
    writeFile(tmp / "b.tmp", "x");
    // The file the listing gives last; its handler asks for the pause.
    std::string last;
    {
        DIR* dir = ::opendir(tmp.path().c_str());
        while (dirent* e = ::readdir(dir)) last = e->d_name;
        ::closedir(dir);
    }
    if (last == "." || last == "..") GTEST_SKIP() << "the listing ends with " << last;
    ScriptedPump pump;
    pump.onWait = [&] { ADD_FAILURE() << "the walk waited"; };
    cScanDirectories scanner;
    int done = 0;
    scanner.CurrentFile = [&](const std::string& file, const std::string&, bool&) {
        if (file == last) scanner.PauseScanning();
    };
    scanner.DoneScanning = [&](std::int32_t, std::int32_t) { ++done; };
    scanner.BeginScanning(tmp.path(), std::string("*.tmp"));
    EXPECT_FALSE(scanner.Paused());
    EXPECT_FALSE(scanner.Scanning());
    scanner.BeginScanning(tmp.path(), std::string("*.tmp"));  // a new scan, not the end of a pause
    EXPECT_EQ(done, 2);
    EXPECT_EQ(pump.waits, 0);
}

}  // namespace
