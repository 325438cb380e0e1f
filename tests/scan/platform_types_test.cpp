// The types of this platform's own junk, rule by rule, on real files in a
// fixture home: what each finds, and what a user keeps that it never does.
#include "catalogue/platform_types.h"
#include "scan/finding_rules.h"
#include "scan/junk_checks.h"
#include "scan/known_places.h"
#include "scan/scan_directories.h"
#include "scan/type_rules.h"
#include "support/held_file.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

using vv::platform::FileTime;
using vv::scan::FindingRules;
using vv::scan::TypeMatcher;
using vv::scan::TypeRule;
using vv::test::makeDirs;
using vv::test::TempDir;
using vv::test::writeFile;
namespace cat = vv::catalogue;

constexpr std::int64_t kDay = 86400;

std::vector<int> allPlatformRows() {
    std::vector<int> rows;
    for (const auto& t : cat::kPlatformTypes) rows.push_back(t.row);
    return rows;
}

// An ELF header of the given type (4 core, 2 program), 64-bit little endian.
std::string elfHeader(int type) {
    std::string h(64, '\0');
    h[0] = 0x7f, h[1] = 'E', h[2] = 'L', h[3] = 'F', h[4] = 2, h[5] = 1, h[6] = 1;
    h[16] = char(type);
    return h;
}

void setAge(const std::string& path, std::int64_t secondsAgo) {
    const timespec t{std::time(nullptr) - secondsAgo, 0};
    const timespec times[2] = {t, t};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

std::string trashInfo(std::int64_t secondsAgo) {
    const std::time_t when = std::time(nullptr) - secondsAgo;
    std::tm local{};
    ::localtime_r(&when, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return std::string("[Trash Info]\nPath=/home/me/x\nDeletionDate=") + date + "\n";
}

// What a whole walk of `root` finds with every platform type ticked and the
// given filter: full path -> type (0: the filter), with "!" after an only copy.
std::map<std::string, std::string> walk(FindingRules& rules, const std::string& root, const std::string& filter) {
    std::map<std::string, std::string> found;
    vv::scan::cScanDirectories scanner;
    scanner.setReaders(0);
    scanner.setFilter(filter);
    scanner.setBeyondFilter(rules.beyondFilter());
    scanner.CurrentFile = [&](const std::string& name, const std::string& folder, bool&) {
        const auto v = rules.examine(folder, name, scanner.CurrentFileMatchedFilter(),
                                     [&] { return scanner.CurrentFileLastWrite(); });
        if (v.listed) found[folder + "/" + name] = std::to_string(v.type) + (v.onlyCopy ? "!" : "");
    };
    rules.startScan();
    scanner.BeginScanning(root);
    return found;
}

TEST(PlatformTypes, PlacesAndNamesSayWhichTypeMayTakeAFile) {
    const TypeMatcher matcher(cat::rulesOf(allPlatformRows()));
    struct Case {
        const char* folder;
        const char* name;
        int firstType;  // 0: none
    } cases[] = {
        {"/var/cache/apt/archives", "vim_9.0_amd64.deb", cat::kPackageFilesType},
        {"/var/cache/apt/archives/partial", "vim_9.0_amd64.deb", cat::kPackageFilesType},
        {"/var/cache/apt/archives/sub", "vim_9.0_amd64.deb", 0},  // the cache's own folders only
        {"/home/me/Downloads", "vim_9.0_amd64.deb", 0},
        {"/var/cache/dnf/fedora-1a2b/packages", "bash-5.2.rpm", cat::kPackageFilesType},
        {"/var/cache/pacman/pkg", "bash-5.2-1-x86_64.pkg.tar.zst", cat::kPackageFilesType},
        {"/home/me/.cache/thumbnails/normal", "0a1b.png", cat::kThumbnailsType},
        {"/root/.thumbnails/large", "0a1b.png", cat::kThumbnailsType},
        {"/home/me/Pictures/thumbnails", "holiday.png", 0},  // a folder the user named so
        // Places, like names, are matched without regard to case, and a
        // folder that is not ASCII is matched as well as one that is.
        {"/home/me/.CACHE/Thumbnails/normal", "0a1b.png", cat::kThumbnailsType},
        {"/home/m\xc3\xa9/.cache/thumbnails/normal", "0a1b.png", cat::kThumbnailsType},
        {"/home/me/.cache/thumbnail\xc5\xbf/normal", "0a1b.png", cat::kThumbnailsType},  // a long s is an "S"
        {"/var/log", "syslog.1", cat::kRotatedLogsType},
        {"/var/log/apt", "history.log.2.gz", cat::kRotatedLogsType},
        {"/VAR/Log/apt", "history.log.2.gz", cat::kRotatedLogsType},
        {"/srv/var/log", "syslog.1", 0},  // a place's folder is held at the root
        {"/var/crash", "_usr_bin_foo.0.crash", cat::kCrashReportsType},
        {"/var/lib/systemd/coredump", "core.foo.1000.zst", cat::kCrashReportsType},
        {"/home/me/src", "core", cat::kCoreDumpsType},
        {"/home/me/src", "vgcore.4242", cat::kCoreDumpsType},
        {"/home/me/src", "core.c", 0},
        {"/home/me", "notes.txt~", cat::kEditorBackupsType},
        {"/home/me", ".notes.txt.swp", cat::kEditorBackupsType},
        {"/home/me", "#notes.txt#", cat::kEditorBackupsType},
        {"/home/me", "notes.swp", 0},  // a swap file's name starts with a dot
        {"/home/me/Downloads", "film.mkv.part", cat::kPartialDownloadsType},
        {"/home/me/Downloads", "x.iso.crdownload", cat::kPartialDownloadsType},
        {"/home/me/src/pkg/__pycache__", "mod.cpython-311.pyc", cat::kPythonCachesType},
        {"/home/me/src/pkg", "mod.pyc", 0},
        {"/home/me/.local/share/Trash/files", "old.txt", cat::kOldTrashType},
        {"/home/me/.local/share/Trash/files/folder", "inner.txt", 0},  // only the entries themselves
        {"/mnt/usb/.Trash-1000/files", "old.txt", cat::kOldTrashType},
        {"/home/me/.cache/pip/http", "abc", cat::kAppCachesType},
    };
    for (const Case& c : cases) {
        const auto candidates = matcher.candidates(c.folder, c.name);
        EXPECT_EQ(candidates.empty() ? 0 : candidates.front()->type, c.firstType) << c.folder << "/" << c.name;
        EXPECT_EQ(matcher.anyCandidate(c.folder, c.name), c.firstType != 0) << c.folder << "/" << c.name;
    }
}

TEST(PlatformTypes, RotatedLogNamesAndNeverALiveLog) {
    struct Case {
        const char* name;
        bool rotated;
    } cases[] = {
        {"syslog.1", true},       {"syslog.12.gz", true}, {"auth.log.3.xz", true}, {"kern.log.4.bz2", true},
        {"dpkg.log.2.zst", true}, {"Xorg.0.log.old", true}, {"syslog", false},     {"auth.log", false},
        {"Xorg.0.log", false},    {"lastlog.gz", false},   {"wtmp.1x", false},     {".1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(vv::scan::isRotatedLogName(c.name), c.rotated) << c.name;
}

// A fixture home with each kind of junk beside what the user keeps.
TEST(PlatformTypes, AWalkOfAHomeFindsItsJunkAndNothingTheUserKeeps) {
    TempDir tmp;
    const std::string home = tmp / "home";
    makeDirs(home + "/.cache/thumbnails/normal");
    makeDirs(home + "/Pictures/thumbnails");
    makeDirs(home + "/src/__pycache__");
    makeDirs(home + "/Downloads");
    makeDirs(home + "/.local/share/Trash/files");
    makeDirs(home + "/.local/share/Trash/info");
    makeDirs(home + "/.cache/pip");
    writeFile(home + "/.cache/thumbnails/normal/a.png", "png");
    writeFile(home + "/Pictures/thumbnails/b.png", "png");
    writeFile(home + "/src/core", elfHeader(4) + "core body");
    writeFile(home + "/src/core.1", elfHeader(2));            // a program called core.1
    writeFile(home + "/src/vgcore.77", "just text, not ELF");   // merely named like one
    writeFile(home + "/notes.txt", "notes");
    writeFile(home + "/notes.txt~", "older notes");
    writeFile(home + "/lonely.txt~", "the only copy");
    writeFile(home + "/.notes.txt.swp", "swap");
    writeFile(home + "/Downloads/old.iso.part", "part");
    setAge(home + "/Downloads/old.iso.part", 2 * kDay);
    writeFile(home + "/Downloads/fresh.iso.part", "part");       // still being fetched
    writeFile(home + "/src/__pycache__/m.cpython-311.pyc", "pyc");
    writeFile(home + "/.local/share/Trash/files/ancient.txt", "x");
    writeFile(home + "/.local/share/Trash/info/ancient.txt.trashinfo", trashInfo(40 * kDay));
    writeFile(home + "/.local/share/Trash/files/recent.txt", "x");
    writeFile(home + "/.local/share/Trash/info/recent.txt.trashinfo", trashInfo(3 * kDay));
    writeFile(home + "/.local/share/Trash/files/noinfo.txt", "x");
    writeFile(home + "/.cache/pip/wheel", "whl");
    writeFile(home + "/report.bak", "backup with its original");
    writeFile(home + "/report", "original");
    writeFile(home + "/alone.bak", "backup without one");
    // Data whose names the catalogue takes for another platform's junk.
    writeFile(home + "/Passwords.kdbx", std::string("\x03\xd9\xa2\x9a\x67\xfb\x4b\xb5", 8));
    writeFile(home + "/Passwords.kdbx.bak", std::string("\x03\xd9\xa2\x9a\x67\xfb\x4b\xb5", 8));
    writeFile(home + "/m31.fts", "SIMPLE  =                    T / conforms to FITS");
    writeFile(home + "/id_rsa.bak", "-----BEGIN OPENSSH PRIVATE KEY-----\n");
    writeFile(home + "/render.fts", "not FITS at all");

    FindingRules rules({"/no/dpkg", "/no/diversions", "", {}});
    rules.setTypeRules(cat::rulesOf(allPlatformRows()));
    rules.setPackageLocks({{}, {}});
    const auto found = walk(rules, home, "*.bak|*.fts");
    const std::map<std::string, std::string> expected = {
        {home + "/.cache/thumbnails/normal/a.png", std::to_string(cat::kThumbnailsType)},
        {home + "/src/core", std::to_string(cat::kCoreDumpsType)},
        {home + "/notes.txt~", std::to_string(cat::kEditorBackupsType)},
        {home + "/lonely.txt~", std::to_string(cat::kEditorBackupsType) + "!"},
        {home + "/.notes.txt.swp", std::to_string(cat::kEditorBackupsType)},
        {home + "/Downloads/old.iso.part", std::to_string(cat::kPartialDownloadsType)},
        {home + "/src/__pycache__/m.cpython-311.pyc", std::to_string(cat::kPythonCachesType)},
        {home + "/.local/share/Trash/files/ancient.txt", std::to_string(cat::kOldTrashType)},
        {home + "/.cache/pip/wheel", std::to_string(cat::kAppCachesType)},
        {home + "/report.bak", "0"},
        {home + "/alone.bak", "0!"},
        {home + "/render.fts", "0"},
    };
    EXPECT_EQ(found, expected);
}

TEST(PlatformTypes, KnownDataFormatsByTheirFirstBytes) {
    using vv::scan::isKnownDataFile;
    struct Case {
        std::string head;
        const char* name;
        bool data;
    } cases[] = {
        {std::string("\x03\xd9\xa2\x9a\x67\xfb", 6), "db.kdbx.old", true},
        {"SIMPLE  =                    T", "sky.fts", true},
        {std::string("\x89HDF\r\n\x1a\n\0", 9), "run.ms", true},
        {std::string("SQLite format 3\0", 16), "places.bak", true},
        {"-----BEGIN OPENSSH PRIVATE KEY-----", "id_rsa.bak", true},
        {"-- MySQL dump 10.13", "shop.dmp", true},
        {"PGDMP\x01\x0e", "shop.dmp", true},
        {"%PDF-1.7", "thesis.old", true},
        {std::string("\0K\0\0", 4), "peak.spc", true},
        {std::string("\0K\0\0", 4), "peak.tmp", false},  // the SPC test is for its own extension
        {"just some text", "notes.old", false},
        {"", "empty.old", false},
        {"SIMPLE", "short.fts", false},
    };
    for (const Case& c : cases) EXPECT_EQ(isKnownDataFile(c.head, c.name), c.data) << c.name;
}

// The content checks and the only-copy check look at the folder the walk
// opened: a folder renamed and replaced by another of the same name while
// the walk stands in it does not change what they read.
TEST(PlatformTypes, TheChecksReadTheFolderAsTheWalkOpenedIt) {
    TempDir tmp;
    const std::string work = tmp / "work";
    makeDirs(work);
    writeFile(work + "/db.bak", std::string("SQLite format 3\0", 16));
    writeFile(work + "/notes.bak", "old notes");
    writeFile(work + "/notes", "notes");
    const int opened = ::open(work.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(opened, 0);
    ASSERT_EQ(::rename(work.c_str(), (tmp / "moved").c_str()), 0);
    makeDirs(work);
    writeFile(work + "/db.bak", "plain text");
    writeFile(work + "/notes.bak", "other notes");

    FindingRules rules({"/no/dpkg", "/no/diversions", "", {}});
    rules.startScan();
    const auto never = [] { return FileTime{}; };
    for (const bool relative : {true, false}) {
        SCOPED_TRACE(relative ? "through the open folder" : "by path");
        const vv::scan::EntryOnDisk entry{never, {}, relative ? opened : -1};
        EXPECT_EQ(rules.examine(work, "db.bak", true, entry).listed, !relative);
        const auto notes = rules.examine(work, "notes.bak", true, entry);
        EXPECT_TRUE(notes.listed);
        EXPECT_EQ(notes.onlyCopy, !relative);
    }
    ::close(opened);
}

TEST(PlatformTypes, APartialDownloadARunningProgramHoldsStays) {
    TempDir tmp;
    const std::string file = tmp / "big.iso.part";
    writeFile(file, "part");
    setAge(file, 3 * kDay);
    FindingRules rules({"/no/dpkg", "/no/diversions", "", {}});
    rules.setTypeRules(cat::rulesOf({cat::kPartialDownloadsType}));
    const auto lastWrite = [&] { return FileTime{std::time(nullptr) - 3 * kDay, 0, true}; };
    rules.startScan();
    EXPECT_TRUE(rules.examine(tmp.path(), "big.iso.part", false, lastWrite).listed);
    vv::test::HeldFile held(file);
    ASSERT_TRUE(held.held());
    rules.startScan();  // the open files are looked at once per scan
    EXPECT_FALSE(rules.examine(tmp.path(), "big.iso.part", false, lastWrite).listed);
}

// Another process holds apt's lock, as apt does while it fetches: no
// package file is listed, whichever rule matched it.
TEST(PlatformTypes, NoPackageFileWhileAnotherProcessHoldsThePackageManagersLock) {
    TempDir tmp;
    const std::string lock = tmp / "lock";
    writeFile(lock, "");
    FindingRules rules({"/no/dpkg", "/no/diversions", "", {}});
    rules.setTypeRules(cat::rulesOf({cat::kPackageFilesType}));
    rules.setPackageLocks({{lock}, {}});
    const auto anyTime = [] { return FileTime{0, 0, true}; };
    rules.startScan();
    EXPECT_FALSE(rules.packageManagerBusy());
    EXPECT_TRUE(rules.examine("/var/cache/apt/archives", "vim.deb", false, anyTime).listed);

    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(lock.c_str(), O_RDWR);
        struct flock fl {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        const char ok = fd >= 0 && ::fcntl(fd, F_SETLK, &fl) == 0 ? '1' : '0';
        [[maybe_unused]] ssize_t w = ::write(ready[1], &ok, 1);
        char c;
        [[maybe_unused]] ssize_t r = ::read(release[0], &c, 1);
        ::_exit(0);
    }
    char ok = '0';
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    rules.startScan();
    EXPECT_TRUE(rules.packageManagerBusy());
    EXPECT_FALSE(rules.examine("/var/cache/apt/archives", "vim.deb", false, anyTime).listed);
    EXPECT_FALSE(rules.examine("/var/cache/apt/archives", "vim.deb", true, anyTime).listed)
        << "a custom pattern matching it lists it no more";
    EXPECT_TRUE(rules.examine("/home/me", "notes.tmp", true, anyTime).listed) << "other files still are";
    [[maybe_unused]] ssize_t w = ::write(release[1], "x", 1);
    ::waitpid(child, nullptr, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
    rules.startScan();
    EXPECT_FALSE(rules.packageManagerBusy());
}

// A git work tree: its tracked files are never findings, however junk-like
// their names; untracked ones beside them are.
TEST(PlatformTypes, TrackedFilesOfAGitWorkTreeAreNeverFindings) {
    if (std::system("git --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "git is not installed";
    TempDir tmp;
    const std::string repo = tmp / "project";
    makeDirs(repo + "/tests");
    writeFile(repo + "/tests/expected.err", "tracked fixture");
    writeFile(repo + "/settings.bak", "tracked backup");
    writeFile(repo + "/core", elfHeader(4));
    const std::string git = "git -C '" + repo + "' -c user.name=t -c user.email=t@t ";
    ASSERT_EQ(std::system((git + "init -q && " + git + "add . && " + git + "commit -q -m f").c_str()), 0);
    writeFile(repo + "/tests/run.err", "untracked output");
    writeFile(repo + "/scratch.bak", "untracked backup");

    FindingRules rules({"/no/dpkg", "/no/diversions", "", {}});
    rules.setTypeRules(cat::rulesOf({cat::kCoreDumpsType}));
    auto found = walk(rules, repo, "*.err|*.bak");
    EXPECT_EQ(found, (std::map<std::string, std::string>{{repo + "/tests/run.err", "0"},
                                                          {repo + "/scratch.bak", "0!"}}));
    EXPECT_EQ(rules.vcs().passedOver(), 3);

    rules.vcs().setEnabled(false);
    found = walk(rules, repo, "*.err|*.bak");
    EXPECT_EQ(found.size(), 5u) << "off, the tracked ones are found too";
}

TEST(PlatformTypes, KnownPlacesAreTheTickedTypesFoldersInEachHome) {
    TempDir tmp;
    const std::string a = tmp / "a", b = tmp / "b", c = tmp / "c";
    makeDirs(a + "/.cache/thumbnails");
    makeDirs(a + "/.local/share/Trash/files");
    makeDirs(b + "/.cache");
    makeDirs(tmp / "elsewhere/thumbnails");
    makeDirs(c);
    // A link where a place should be would send a root scan elsewhere.
    ASSERT_EQ(::symlink((tmp / "elsewhere").c_str(), (c + "/.cache").c_str()), 0);

    auto places = vv::scan::knownPlaces(cat::rulesOf({cat::kThumbnailsType, cat::kOldTrashType}), {a, b, c});
    EXPECT_EQ(places.folders, (std::vector<std::string>{a + "/.cache/thumbnails", a + "/.local/share/Trash/files"}));
    // Application caches hold the thumbnails' folder: it is walked once.
    places = vv::scan::knownPlaces(cat::rulesOf({cat::kThumbnailsType, cat::kAppCachesType}), {a, b, c});
    EXPECT_EQ(places.folders, (std::vector<std::string>{a + "/.cache", b + "/.cache"}));
    EXPECT_TRUE(places.unreadable.empty());
}

}  // namespace
