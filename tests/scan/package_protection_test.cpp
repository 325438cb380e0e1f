// Files that installed packages own are passed over: fixture package lists
// (dpkg's layout, with a diversion and a folder reached through a link) over
// a real tree, and the scan that uses them.
#include "platform/packages.h"
#include "scan/package_protection.h"
#include "scan/scan_directories.h"
#include "support/second_user.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using vv::scan::InstalledFiles;
using vv::scan::PackageProtection;
using vv::test::makeDirs;
using vv::test::TempDir;
using vv::test::writeFile;

std::string realPath(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    std::string out = real ? real : path;
    std::free(real);
    return out;
}

// A little system below `root`: usr/lib holds a library's checksum and a
// theme picture that packages install, next to junk that nobody owns; "lib"
// is a link to usr/lib, as on a merged-/usr system, and the package lists
// name the checksum through it.
class PackageLists : public ::testing::Test {
protected:
    void SetUp() override {
        root = realPath(tmp / "sys");
        makeDirs(root + "/usr/lib/nss");
        makeDirs(root + "/usr/share/themes");
        makeDirs(root + "/var/lib/dpkg/info");
        ASSERT_EQ(::symlink("usr/lib", (root + "/lib").c_str()), 0);
        for (const char* f : {"usr/lib/nss/libfreebl3.chk", "usr/lib/nss/stray.chk", "usr/share/themes/back.old",
                              "usr/share/themes/mine.old", "usr/lib/tool.old", "usr/lib/tool.distrib.old",
                              "usr/lib/nss/copy.cpy"})
            writeFile(root + "/" + f, "x");
        const std::string info = root + "/var/lib/dpkg/info/";
        writeFile(info + "libnss3:amd64.list", "/.\n" + root + "/lib\n" + root + "/lib/nss\n" + root +
                                                   "/lib/nss/libfreebl3.chk\n" + root + "/lib/nss/copy.cpy");
        writeFile(info + "theme.list", root + "/usr/share/themes/back.old\n" + root + "/usr/lib/tool.old\n");
        writeFile(info + "theme.md5sums", root + "/usr/share/themes/mine.old\n");  // not a file list
        // The package's own tool.old was moved aside; the file now at tool.old
        // is the diverting package's.
        writeFile(root + "/var/lib/dpkg/diversions",
                  root + "/usr/lib/tool.old\n" + root + "/usr/lib/tool.distrib.old\nlocal-tweaks\n");
        sources.dpkgInfo = root + "/var/lib/dpkg/info";
        sources.dpkgDiversions = root + "/var/lib/dpkg/diversions";
        sources.rpmCommand.clear();
        sources.rpmDatabases.clear();
    }

    // Scans `start` for *.chk, *.old and *.cpy with `protection`; returns the
    // full paths reported, sorted. The folders are known as the walk opened
    // them, as both front ends know them, or `byPath` alone.
    std::vector<std::string> scan(PackageProtection& protection, const std::string& start, bool byPath = false) {
        vv::scan::cScanDirectories scanner;
        std::vector<std::string> found;
        protection.prepare();
        scanner.CurrentFile = [&](const std::string& file, const std::string& folder, bool&) {
            const vv::scan::FolderIdentity onDisk = byPath ? vv::scan::FolderIdentity{} : scanner.CurrentFileFolder();
            if (!protection.protects(folder, file, onDisk)) found.push_back(folder + "/" + file);
        };
        scanner.BeginScanning(start, std::string("*.chk|*.old|*.cpy"));
        std::sort(found.begin(), found.end());
        return found;
    }

    TempDir tmp;
    std::string root;
    vv::platform::PackageSources sources;
};

TEST_F(PackageLists, PassesOverExactlyTheFilesPackagesOwn) {
    PackageProtection protection(sources);
    const std::vector<std::string> junk = {root + "/usr/lib/nss/stray.chk", root + "/usr/share/themes/mine.old"};
    EXPECT_EQ(scan(protection, root), junk);
    EXPECT_EQ(protection.passedOver(), 5) << "checksum, copybook, theme picture and both sides of the diversion";

    // The same through the link the lists name, and from a start path that is
    // itself reached through a link.
    protection.resetCount();
    EXPECT_EQ(scan(protection, root + "/lib/nss"), std::vector<std::string>{root + "/usr/lib/nss/stray.chk"});
    EXPECT_EQ(protection.passedOver(), 2);

    protection.resetCount();
    protection.setEnabled(false);
    EXPECT_EQ(scan(protection, root).size(), 7u);
    EXPECT_EQ(protection.passedOver(), 0);
}

// A package's folder reached through another mount of its file system (a
// bind mount of /usr/lib under /mnt) is the same folder on disk: its files
// stay protected there, from the lists and from the kept set alike. The
// mount is made in a private mount namespace of a child process.
TEST_F(PackageLists, ProtectionHoldsThroughABindMount) {
    const std::string bound = root + "/mnt/usr-lib";
    makeDirs(bound);
    const std::string cache = tmp / "installed-files";
    const std::string report = tmp / "report";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount((root + "/usr/lib").c_str(), bound.c_str(), nullptr, MS_BIND, nullptr) != 0)
            ::_exit(77);
        std::string out;
        PackageProtection protection(sources);
        protection.setCacheFile("");
        for (const auto& f : scan(protection, bound)) out += "walk " + f + "\n";
        PackageProtection byPath(sources);
        byPath.setCacheFile("");
        for (const auto& f : scan(byPath, bound, true)) out += "path " + f + "\n";
        const InstalledFiles fresh = InstalledFiles::load(sources);
        if (!fresh.writeCache(cache, "lists")) ::_exit(3);
        const auto kept = InstalledFiles::readCache(cache, "lists");
        if (!kept) ::_exit(4);
        for (const char* f : {"libfreebl3.chk", "copy.cpy", "stray.chk"})
            out += std::string("kept ") + f + " " + (kept->owns(bound + "/nss", f) ? "owned" : "junk") + "\n";
        writeFile(report, out);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount namespace here (needs root)";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(vv::test::readFile(report), "walk " + bound + "/nss/stray.chk\n"
                                          "path " + bound + "/nss/stray.chk\n"
                                          "kept libfreebl3.chk owned\n"
                                          "kept copy.cpy owned\n"
                                          "kept stray.chk junk\n");
}

// The folder as the walk opened it stands for a look-up by its path: with
// it, a package's folder is known under a path the lists never name and
// nothing is at; without it, that path is looked up and holds nothing.
TEST_F(PackageLists, TheWalksFolderIdentityStandsForALookUpByPath) {
    PackageProtection protection(sources);
    protection.setCacheFile("");
    protection.prepare();
    struct stat st {};
    ASSERT_EQ(::stat((root + "/usr/lib/nss").c_str(), &st), 0);
    const vv::scan::FolderIdentity nss{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
    EXPECT_TRUE(protection.protects(tmp / "elsewhere/nss", "libfreebl3.chk", nss));
    EXPECT_FALSE(protection.protects(tmp / "elsewhere/nss", "stray.chk", nss));
    EXPECT_FALSE(protection.protects(tmp / "other/nss", "libfreebl3.chk"));
    EXPECT_EQ(protection.passedOver(), 1);
}

TEST_F(PackageLists, ListsAreReadAgainWhenThePackagesChange) {
    PackageProtection protection(sources);
    EXPECT_EQ(scan(protection, root + "/usr/share/themes").size(), 1u);
    // A package that now owns mine.old is installed: dpkg renames its list in.
    writeFile(root + "/var/lib/dpkg/info/new.list.tmp", root + "/usr/share/themes/mine.old\n");
    ASSERT_EQ(::rename((root + "/var/lib/dpkg/info/new.list.tmp").c_str(),
                       (root + "/var/lib/dpkg/info/new.list").c_str()), 0);
    const timespec times[2] = {{0, UTIME_OMIT}, {1, 0}};  // coarse clocks: the time must move
    ASSERT_EQ(::utimensat(AT_FDCWD, sources.dpkgInfo.c_str(), times, 0), 0);
    EXPECT_TRUE(scan(protection, root + "/usr/share/themes").empty());
}

// The set made from the lists is kept in a file for the next process, for
// exactly the lists it was made from, and a damaged file is never believed.
TEST_F(PackageLists, TheSetIsKeptForTheNextProcessUntilTheListsChange) {
    const std::string cache = tmp / "installed-files";
    PackageProtection protection(sources);
    protection.setCacheFile(cache);
    EXPECT_EQ(scan(protection, root + "/usr/lib/nss"), std::vector<std::string>{root + "/usr/lib/nss/stray.chk"});

    const std::string written = vv::test::readFile(cache);
    ASSERT_FALSE(written.empty()) << "the scan keeps what it read";
    const InstalledFiles fresh = InstalledFiles::load(sources);
    const auto sameAsLists = [&](const InstalledFiles& kept) {
        for (const char* f : {"libfreebl3.chk", "copy.cpy", "stray.chk"})
            EXPECT_EQ(kept.owns(root + "/usr/lib/nss", f), fresh.owns(root + "/usr/lib/nss", f)) << f;
        EXPECT_EQ(kept.size(), fresh.size());
    };

    ASSERT_TRUE(fresh.writeCache(cache, "lists A"));
    auto kept = InstalledFiles::readCache(cache, "lists A");
    ASSERT_TRUE(kept.has_value());
    sameAsLists(*kept);
    EXPECT_TRUE(kept->owns(root + "/usr/lib/nss", "libfreebl3.chk"));
    EXPECT_FALSE(InstalledFiles::readCache(cache, "lists B")) << "other lists, or the same lists changed";
    EXPECT_FALSE(InstalledFiles::readCache(tmp / "missing", "lists A"));

    const std::string good = vv::test::readFile(cache);
    for (std::size_t at : {std::size_t(3), good.size() / 2, good.size() - 1}) {
        std::string bad = good;
        bad[at] = char(bad[at] ^ 0x40);
        vv::test::writeFile(cache, bad);
        EXPECT_FALSE(InstalledFiles::readCache(cache, "lists A")) << "a byte changed at " << at;
    }
    vv::test::writeFile(cache, good.substr(0, good.size() - 9));
    EXPECT_FALSE(InstalledFiles::readCache(cache, "lists A")) << "cut short";
}

// The cache's key can be worked out from stat alone, so a forged cache
// would switch protection off: a cache someone else could have written is
// never believed, and writing one never goes through a planted link.
TEST_F(PackageLists, ACacheOthersCouldHaveWrittenIsNotBelievedNorWrittenThrough) {
    const InstalledFiles fresh = InstalledFiles::load(sources);
    const InstalledFiles nothing = InstalledFiles::fromPaths({});
    const std::string own = tmp / "own";
    makeDirs(own);
    struct Case {
        const char* what;
        bool needsRoot;
        std::function<std::string()> forge;  // returns the cache file
    };
    const std::vector<Case> cases = {
        {"a cache of another user's", true,
         [&] {
             const std::string file = own + "/forged-owner";
             nothing.writeCache(file, "lists A");
             ::chown(file.c_str(), vv::test::kSecondUser, vv::test::kSecondUser);
             return file;
         }},
        {"a cache in a folder of another user's", true,
         [&] {
             makeDirs(tmp / "hers");
             nothing.writeCache(tmp / "hers/installed-files", "lists A");
             ::chown((tmp / "hers").c_str(), vv::test::kSecondUser, vv::test::kSecondUser);
             return tmp / "hers/installed-files";
         }},
        {"a cache anyone can write", false,
         [&] {
             const std::string file = own + "/forged-mode";
             nothing.writeCache(file, "lists A");
             ::chmod(file.c_str(), 0666);
             return file;
         }},
        {"a link to a forged cache", false,
         [&] {
             nothing.writeCache(tmp / "elsewhere", "lists A");
             ::symlink((tmp / "elsewhere").c_str(), (own + "/linked").c_str());
             return own + "/linked";
         }},
    };
    for (const Case& c : cases) {
        if (c.needsRoot && ::geteuid() != 0) continue;
        SCOPED_TRACE(c.what);
        const std::string file = c.forge();
        EXPECT_FALSE(InstalledFiles::readCache(file, "lists A"));
        PackageProtection protection(sources);
        protection.setCacheFile(file);
        EXPECT_EQ(scan(protection, root + "/usr/lib/nss"), std::vector<std::string>{root + "/usr/lib/nss/stray.chk"})
            << "the package's files stay protected";
    }

    // Links named like the cache and like a temporary file beside it.
    const std::string target = tmp / "root-owned";
    writeFile(target, "keep");
    const std::string cache = own + "/installed-files";
    for (const std::string& name : {cache, cache + ".new" + std::to_string(::getpid()), cache + ".new"})
        ASSERT_EQ(::symlink(target.c_str(), name.c_str()), 0) << name;
    EXPECT_TRUE(fresh.writeCache(cache, "lists A"));
    EXPECT_EQ(vv::test::readFile(target), "keep");
    EXPECT_TRUE(InstalledFiles::readCache(cache, "lists A")) << "the cache replaced the link";
}

TEST(PackageListFiles, WithoutAnyPackageManagerNothingIsOwned) {
    TempDir tmp;
    vv::platform::PackageSources none{tmp / "no-dpkg", tmp / "no-diversions", "", {tmp / "no-rpmdb"}};
    int calls = 0;
    EXPECT_FALSE(vv::platform::forEachPackagePath(none, [&](std::string_view) { ++calls; }));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(InstalledFiles::load(none).empty());
    PackageProtection protection(none);
    protection.prepare();
    EXPECT_FALSE(protection.protects("/usr/lib", "anything.chk"));
}

// rpm systems: the database is asked through the rpm command, found on PATH
// and started without a shell. A stand-in command prints what rpm would.
TEST(PackageListFiles, AsksRpmWhereItsDatabaseExists) {
    TempDir tmp;
    makeDirs(tmp / "rpmdb");
    writeFile(tmp / "rpm", "#!/bin/sh\n[ \"$1 $2\" = \"-qa --qf\" ] || exit 3\nprintf '/usr/bin/a\\n(contains no files)\\n/etc/b.old\\n'\n");
    ASSERT_EQ(::chmod((tmp / "rpm").c_str(), 0755), 0);
    vv::platform::PackageSources rpmOnly{tmp / "no-dpkg", tmp / "no-diversions", tmp / "rpm", {tmp / "rpmdb"}};
    std::vector<std::string> paths;
    EXPECT_TRUE(vv::platform::forEachPackagePath(rpmOnly, [&](std::string_view p) { paths.emplace_back(p); }));
    EXPECT_EQ(paths, (std::vector<std::string>{"/usr/bin/a", "/etc/b.old"}));

    rpmOnly.rpmDatabases = {tmp / "gone"};
    paths.clear();
    EXPECT_FALSE(vv::platform::forEachPackagePath(rpmOnly, [&](std::string_view p) { paths.emplace_back(p); }));
    EXPECT_TRUE(paths.empty());
}

// A bare command name is never looked up through PATH: root started from a
// user's session keeps her PATH, and "." or an empty entry in it would run
// whatever "rpm" lies in the working folder.
TEST(PackageListFiles, RpmIsNeverTakenFromPathOrTheWorkingFolder) {
    TempDir tmp;
    makeDirs(tmp / "rpmdb");
    makeDirs(tmp / "bin");
    const std::string marker = tmp / "ran";
    for (const std::string& at : {tmp / "rpm", tmp / "bin/rpm"}) {
        writeFile(at, "#!/bin/sh\ntouch '" + marker + "'\nprintf '/planted\\n'\n");
        ASSERT_EQ(::chmod(at.c_str(), 0755), 0);
    }
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath ? oldPath : "";
    char* oldCwd = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(tmp.path().c_str()), 0);
    ::setenv("PATH", (".::" + std::string(tmp / "bin") + ":" + savedPath).c_str(), 1);

    vv::platform::PackageSources sources{tmp / "no-dpkg", tmp / "no-diversions", "rpm", {tmp / "rpmdb"}};
    sources.commandFolders = {tmp / "no-such-folder"};
    std::vector<std::string> paths;
    const bool found = vv::platform::forEachPackagePath(sources, [&](std::string_view p) { paths.emplace_back(p); });

    ::setenv("PATH", savedPath.c_str(), 1);
    ASSERT_EQ(::chdir(oldCwd), 0);
    std::free(oldCwd);
    EXPECT_FALSE(found);
    EXPECT_TRUE(paths.empty());
    EXPECT_NE(::access(marker.c_str(), F_OK), 0) << "an rpm from PATH or the working folder ran";

    // The system's folders are asked: the same command found there runs.
    sources.commandFolders = {tmp / "bin"};
    EXPECT_TRUE(vv::platform::forEachPackagePath(sources, [&](std::string_view p) { paths.emplace_back(p); }));
    EXPECT_EQ(paths, (std::vector<std::string>{"/planted"}));
}

}  // namespace
