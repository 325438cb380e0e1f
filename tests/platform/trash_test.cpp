// The freedesktop.org Trash, checked on real folders: the home trash under a
// private XDG_DATA_HOME, top-folder trashes in fixture folders, and trash-cli
// as an independent reader of what we write.
#include "platform/shell.h"
#include "platform/trash_posix.h"
#include "support/scoped_env.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using vv::test::ScopedEnv;

using vv::platform::moveToTrash;
using vv::test::exists;
using vv::test::makeDirs;
using vv::test::readFile;
using vv::test::TempDir;
using vv::test::writeFile;


// Turns each %XX back into one byte, so "%C3%A9" becomes the two bytes C3 A9. The bound makes sure
// both digits exist before they are read; a percent sign nearer the end is copied as it stands.
// Two characters that are not hex make std::stoi throw, which fails the test.
std::string percentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A folder that cannot be opened gives an empty set, so a trash that was never created and one
// with no entries look the same to the callers.
std::set<std::string> namesIn(const std::string& dir) {
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != "..") names.insert(name);
        }
        closedir(d);
    }
    return names;
}

// Uses lstat, so a symbolic link reports its own mode and not its target's. The mask keeps the
// sticky, setuid and setgid bits, so a folder with 01700 would not pass for 0700. A failed lstat
// gives 0, which matches no mode expected here.
mode_t permissions(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

// The fields of one .trashinfo file as text. rawPath keeps its percent encoding, so tests can
// check the encoding itself or decode it first.
struct TrashInfo {
    std::string header;
    std::string rawPath;
    std::string date;
};

// Takes the first line as the header whatever it says, then picks lines by prefix: 5 characters
// for "Path=" and 13 for "DeletionDate=". A missing line or file leaves its field empty, so the
// comparison in the test fails.
TrashInfo readInfo(const std::string& infoFile) {
    std::istringstream in(readFile(infoFile));
    TrashInfo info;
    std::getline(in, info.header);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Path=", 0) == 0) info.rawPath = line.substr(5);
        if (line.rfind("DeletionDate=", 0) == 0) info.date = line.substr(13);
    }
    return info;
}

// Each test gets its own home trash under a folder that does not exist yet,
// so that creating the trash is part of every run.
class TrashTest : public ::testing::Test {
protected:
    // Members are built from top to bottom and each needs the ones above it: dataHome needs data,
    // and env needs dataHome. Changing the order would use a string before it exists.
    TempDir work;
    TempDir data;
    std::string dataHome = data / "fresh/share";
    ScopedEnv env {"XDG_DATA_HOME", dataHome.c_str()};
    std::string trash = dataHome + "/Trash";

    // An entry is a pair that shares one name: files/x.log.2 goes with info/x.log.2.trashinfo.
    // Tests pass the name used inside the trash, which can differ from the original one.
    std::string trashed(const std::string& name) const { return trash + "/files/" + name; }
    std::string infoOf(const std::string& name) const { return trash + "/info/" + name + ".trashinfo"; }
};

TEST_F(TrashTest, MovesFileAndWritesEncodedPathAndLocalDate) {
    // A zone far from UTC: a date written in UTC would be hours off.
    ScopedEnv tz("TZ", "VVT-05:30");
    // Holds characters that must be encoded: the space becomes %20, the percent sign %25, the two
    // bytes of é %C3%A9, # becomes %23 and ? becomes %3F. The slashes of the path stay as they
    // are.
    const std::string name = "a b%c\xc3\xa9#?.tmp";
    const std::string file = work / name;
    writeFile(file, "junk");
    std::time_t before = std::time(nullptr);

    ASSERT_EQ(moveToTrash(file), 0);

    EXPECT_FALSE(exists(file));
    EXPECT_EQ(readFile(trashed(name)), "junk");
    TrashInfo info = readInfo(infoOf(name));
    EXPECT_EQ(info.header, "[Trash Info]");
    EXPECT_EQ(info.rawPath, work.path() + "/a%20b%25c%C3%A9%23%3F.tmp");
    EXPECT_EQ(percentDecode(info.rawPath), file);

    std::tm parsed {};
    ASSERT_NE(strptime(info.date.c_str(), "%Y-%m-%dT%H:%M:%S", &parsed), nullptr) << info.date;
    // Minus one lets mktime work out daylight saving itself. It reads the fields in the zone set
    // above, which is 5 hours 30 minutes ahead of UTC, so a date written in UTC would come out
    // 19800 seconds early and fail the lower bound.
    parsed.tm_isdst = -1;
    double off = std::difftime(std::mktime(&parsed), before);
    EXPECT_GE(off, -1);
    EXPECT_LE(off, 60);

    // The data folder did not exist before the call, so these three folders were made by
    // moveToTrash and their mode is its own choice.
    for (const std::string& dir : {trash, trash + "/files", trash + "/info"}) EXPECT_EQ(permissions(dir), 0700u) << dir;
}

// The trash stays open between calls; a trash deleted, moved or rebuilt in
// between must never swallow the next file.
TEST_F(TrashTest, TrashChangedBetweenCallsIsOpenedAnew) {
    struct Change { const char* what; std::function<void()> act; } changes[] = {
        {"trash deleted", [&] { std::filesystem::remove_all(trash); }},
        {"trash moved away", [&] { std::filesystem::rename(trash, dataHome + "/Trash.old"); }},
        {"files/ replaced", [&] {
             std::filesystem::rename(trash + "/files", trash + "/files.old");
             makeDirs(trash + "/files");
         }},
        {"info/ replaced", [&] {
             std::filesystem::rename(trash + "/info", trash + "/info.old");
             makeDirs(trash + "/info");
         }},
    };
    int n = 0;
    for (const Change& change : changes) {
        // Both names carry the round's number, and only the second use raises it. Round 0 has
        // first0.tmp and second0.tmp, so an entry left by an earlier round cannot satisfy a later
        // check.
        const std::string first = "first" + std::to_string(n) + ".tmp";
        const std::string second = "second" + std::to_string(n++) + ".tmp";
        writeFile(work / first, "1");
        writeFile(work / second, "2");
        // This first move makes sure the trash is already open when the change happens; without it
        // the second move would simply open a new one.
        ASSERT_EQ(moveToTrash(work / first), 0) << change.what;
        change.act();
        ASSERT_EQ(moveToTrash(work / second), 0) << change.what;
        EXPECT_EQ(readFile(trashed(second)), "2") << change.what;
        EXPECT_TRUE(exists(infoOf(second))) << change.what;
        // Clears the target of the "moved away" rename. In the other rounds nothing is there, and
        // remove_all accepts that without an error.
        std::filesystem::remove_all(dataHome + "/Trash.old");
    }
}

TEST_F(TrashTest, SameNamesGetUniqueEntriesAndAllSurvive) {
    // More copies than the numbered names, so the random names are used too.
    const int copies = 14;
    for (int i = 0; i < copies; ++i) {
        std::string dir = work / ("d" + std::to_string(i));
        makeDirs(dir);
        writeFile(dir + "/Thumbs.db", "copy " + std::to_string(i));
        ASSERT_EQ(moveToTrash(dir + "/Thumbs.db"), 0) << i;
    }
    std::set<std::string> infos = namesIn(trash + "/info");
    EXPECT_EQ(namesIn(trash + "/files").size(), size_t(copies));
    ASSERT_EQ(infos.size(), size_t(copies));
    // The first copy keeps its plain name and the second gets ".2" after the whole name, extension
    // included.
    EXPECT_TRUE(infos.count("Thumbs.db.trashinfo"));
    EXPECT_TRUE(infos.count("Thumbs.db.2.trashinfo"));

    // Every entry pairs the right file with the right original path.
    std::set<int> seen;
    for (const std::string& infoName : infos) {
        // Cuts the 10 characters of ".trashinfo", so "Thumbs.db.2.trashinfo" leads to
        // files/Thumbs.db.2.
        std::string name = infoName.substr(0, infoName.size() - 10);
        std::string original = percentDecode(readInfo(trash + "/info/" + infoName).rawPath);
        // Skips the work folder and the two characters "/d"; std::stoi then stops at the next
        // slash. From "/d12/Thumbs.db" it gets 12, which must also be the number in the file's
        // content.
        int index = std::stoi(original.substr(work.path().size() + 2));
        EXPECT_EQ(original, work / ("d" + std::to_string(index) + "/Thumbs.db"));
        EXPECT_EQ(readFile(trashed(name)), "copy " + std::to_string(index));
        seen.insert(index);
    }
    // A set drops repeats, so 14 members mean that all 14 copies are there, none of them twice.
    EXPECT_EQ(seen.size(), size_t(copies));
}

TEST_F(TrashTest, FileInFilesWithoutInfoIsNotOverwritten) {
    makeDirs(trash + "/files");
    makeDirs(trash + "/info");
    // The name is taken in files/ but free in info/. Looking at info/ alone would pick "x.log",
    // and the rename would then replace the orphan.
    writeFile(trashed("x.log"), "orphan");
    writeFile(work / "x.log", "new");

    ASSERT_EQ(moveToTrash(work / "x.log"), 0);

    EXPECT_EQ(readFile(trashed("x.log")), "orphan");
    // The orphan must not gain an info file either, as that would give it the original path of the
    // new file.
    EXPECT_FALSE(exists(infoOf("x.log")));
    EXPECT_EQ(readFile(trashed("x.log.2")), "new");
    EXPECT_EQ(percentDecode(readInfo(infoOf("x.log.2")).rawPath), work / "x.log");
}

TEST_F(TrashTest, NonUtf8NameRoundTrips) {
    const std::string name = std::string("bad\xff\xfe\x80name") + ".tmp";
    writeFile(work / name, "bytes");

    ASSERT_EQ(moveToTrash(work / name), 0);

    EXPECT_EQ(readFile(trashed(name)), "bytes");
    std::string raw = readInfo(infoOf(name)).rawPath;
    // Each byte that is not UTF-8 is encoded by itself, while the name in files/ keeps the raw
    // bytes.
    EXPECT_NE(raw.find("bad%FF%FE%80name.tmp"), std::string::npos) << raw;
    EXPECT_EQ(percentDecode(raw), work / name);
}

TEST_F(TrashTest, LongNameIsShortenedInTrashButPathKeepsIt) {
    // With ".trashinfo" added, 250 characters become 260, more than the 255 bytes common Linux
    // file systems allow for a name. The stored name must therefore shrink in both folders, and
    // only the Path line still holds the full one.
    const std::string name(250, 'n');
    writeFile(work / name, "long");

    ASSERT_EQ(moveToTrash(work / name), 0);

    std::set<std::string> files = namesIn(trash + "/files");
    ASSERT_EQ(files.size(), 1u);
    const std::string stored = *files.begin();
    EXPECT_LT(stored.size(), name.size());
    EXPECT_EQ(readFile(trashed(stored)), "long");
    EXPECT_EQ(percentDecode(readInfo(infoOf(stored)).rawPath), work / name);
}

TEST_F(TrashTest, RelativePathIsStoredAbsolute) {
    makeDirs(work / "sub");
    writeFile(work / "sub/rel.tmp", "r");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(work.path().c_str()), 0);
    int rc = moveToTrash("./sub/../sub/rel.tmp");
    // Goes back before rc is checked, so a failed move does not leave the following tests in a
    // folder that is about to be deleted.
    ASSERT_EQ(chdir(cwd), 0);

    ASSERT_EQ(rc, 0);
    // The stored path is absolute and has lost its "." and ".." parts, so it still names the place
    // after the working folder changes.
    EXPECT_EQ(percentDecode(readInfo(infoOf("rel.tmp")).rawPath), work / "sub/rel.tmp");
}

TEST_F(TrashTest, SymbolicLinkIsTrashedAsTheLink) {
    writeFile(work / "target.txt", "keep me");
    ASSERT_EQ(symlink("target.txt", (work / "link.tmp").c_str()), 0);

    ASSERT_EQ(moveToTrash(work / "link.tmp"), 0);

    EXPECT_FALSE(exists(work / "link.tmp"));
    EXPECT_EQ(readFile(work / "target.txt"), "keep me");
    char buffer[64] = {};
    // readlink returns the length, 10 for "target.txt", and adds no end mark. The zeroed buffer
    // with one byte held back supplies it. Reading through the link would not work here, since its
    // relative target does not exist beside it in the trash.
    ASSERT_EQ(readlink(trashed("link.tmp").c_str(), buffer, sizeof buffer - 1), 10);
    EXPECT_STREQ(buffer, "target.txt");
}

TEST_F(TrashTest, RefusalsLeaveEverythingInPlace) {
    makeDirs(work / "real");
    writeFile(work / "real/f.tmp", "stay");
    // Makes the same file reachable through a linked parent folder. That path must be refused,
    // although the path through "real" is an ordinary one.
    ASSERT_EQ(symlink((work / "real").c_str(), (work / "linked").c_str()), 0);
    makeDirs(work / "folder.tmp");

    struct Case {
        std::string path;
        // A set, because the refusal of a linked parent may arrive as either of two error numbers;
        // the other cases allow exactly one.
        std::set<int> errors;
    } cases[] = {
        {work / "missing.tmp", {ENOENT}},
        {work / "folder.tmp", {EISDIR}},
        {work / "linked/f.tmp", {ELOOP, ENOTDIR}},
        {work / "real/", {EINVAL}},
        {"", {EINVAL}},
    };
    for (const Case& c : cases) {
        int rc = moveToTrash(c.path);
        EXPECT_TRUE(c.errors.count(rc)) << c.path << " gave " << rc;
    }
    EXPECT_EQ(readFile(work / "real/f.tmp"), "stay");
    EXPECT_TRUE(exists(work / "folder.tmp"));
    // Holds whether the trash was never created or was created and left empty, as namesIn gives an
    // empty set for both.
    EXPECT_TRUE(namesIn(trash + "/info").empty());
    EXPECT_TRUE(namesIn(trash + "/files").empty());
}

// The immutable flag stops even root from renaming out of the folder, so the
// rename fails after the .trashinfo has been written.
TEST_F(TrashTest, FailedMoveTakesItsInfoBack) {
    makeDirs(work / "locked");
    writeFile(work / "locked/f.tmp", "stay");
    int fd = open((work / "locked").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    // The present flags are read first, so that setting them back adds one bit and keeps the
    // others. If the read fails, && stops before anything is changed. Setting the flag needs root
    // rights and a file system that supports it, hence the skip below.
    bool locked = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                  (flags |= FS_IMMUTABLE_FL, ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (!locked) {
        close(fd);
        GTEST_SKIP() << "cannot make a folder immutable here";
    }

    int rc = moveToTrash(work / "locked/f.tmp");

    // The flag comes off before any check, through the descriptor kept open for this. An immutable
    // folder could not be emptied or removed when the work folder is cleaned up.
    flags &= ~FS_IMMUTABLE_FL;
    ioctl(fd, FS_IOC_SETFLAGS, &flags);
    close(fd);
    EXPECT_TRUE(rc == EPERM || rc == EACCES) << rc;
    EXPECT_EQ(readFile(work / "locked/f.tmp"), "stay");
    EXPECT_TRUE(namesIn(trash + "/info").empty());
}

TEST_F(TrashTest, TrashCliListsWhatWeTrashed) {
    if (access("/usr/bin/trash-list", X_OK) != 0) GTEST_SKIP() << "trash-list is not installed";
    const std::string file = work / "listed by trash cli.tmp";
    writeFile(file, "x");
    ASSERT_EQ(moveToTrash(file), 0);

    std::string output;
    // The child process inherits the fixture's XDG_DATA_HOME, so trash-list reads this test's
    // trash. The search wants one complete line ending, from the space before the path to the line
    // break, and does not mind other entries.
    if (FILE* pipe = popen("/usr/bin/trash-list 2>/dev/null", "r")) {
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
        pclose(pipe);
    }
    // trash-list prints "YYYY-MM-DD hh:mm:ss /original/path" per entry.
    EXPECT_NE(output.find(" " + file + "\n"), std::string::npos) << output;
}

// Only an absolute XDG_DATA_HOME counts; unset, empty and relative values all fall back to
// .local/share under HOME. The cases run in one process with changing values, so a path remembered
// from the first case would fail the second.
TEST(TrashHomePath, FollowsTheEnvironmentAtEveryCall) {
    struct Case {
        const char* dataHome;
        const char* home;
        std::string expected;
    } cases[] = {
        {"/data/x", "/home/u", "/data/x/Trash"},
        {nullptr, "/home/u", "/home/u/.local/share/Trash"},
        {"", "/home/u", "/home/u/.local/share/Trash"},
        {"relative/share", "/home/u", "/home/u/.local/share/Trash"},
    };
    for (const Case& c : cases) {
        ScopedEnv data("XDG_DATA_HOME", c.dataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(vv::platform::trash::homeTrashPath(), c.expected) << (c.dataHome ? c.dataHome : "(unset)");
    }
}

// A fixture folder plays the top folder of another file system.
class TopdirTrashTest : public ::testing::Test {
protected:
    TempDir top;
    uid_t uid = geteuid();
    std::string uidText = std::to_string(geteuid());
    dev_t dev = 0;

    // The device is read here because stat can fail, and a failed assertion in SetUp keeps the
    // test body from running.
    void SetUp() override {
        struct stat st {};
        ASSERT_EQ(stat(top.path().c_str(), &st), 0);
        dev = st.st_dev;
    }
    // Returns the trash folder that prepareTopdirTrash filled in. The check is an EXPECT because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    std::string prepare(int expectedRc = 0) {
        std::string dir;
        EXPECT_EQ(vv::platform::trash::prepareTopdirTrash(top.path(), dev, uid, dir), expectedRc);
        return dir;
    }
    void expectUsable(const std::string& dir) {
        for (const std::string& d : {dir, dir + "/files", dir + "/info"}) EXPECT_EQ(permissions(d), 0700u) << d;
    }
};

TEST_F(TopdirTrashTest, PicksSharedTrashOnlyWhenStickyRealFolder) {
    // The shared trash is ".Trash" in the top folder with a folder per user id inside. Sticky is
    // the one setup that qualifies; each of the others breaks one condition, such as the sticky
    // bit, being a real folder, or the owner of the user's folder.
    enum Setup { None, Sticky, NotSticky, StickyLink, PlainFile, ForeignUidFolder, UidFolderLink };
    struct Case {
        Setup setup;
        bool shared;
    } cases[] = {{None, false},      {Sticky, true},           {NotSticky, false},    {StickyLink, false},
                 {PlainFile, false}, {ForeignUidFolder, false}, {UidFolderLink, false}};
    for (const Case& c : cases) {
        TempDir fixture;
        TempDir elsewhere;
        std::string topdir = fixture.path();
        auto makeShared = [&](mode_t mode) {
            makeDirs(topdir + "/.Trash");
            // The mode is set by chmod after creation because the umask would take bits from a
            // mode given at creation.
            chmod((topdir + "/.Trash").c_str(), mode);
        };
        switch (c.setup) {
            case None: break;
            case Sticky: makeShared(01777); break;
            case NotSticky: makeShared(0777); break;
            case StickyLink:
                // The target is itself sticky and open to all, so being a link is the only thing
                // left to refuse it for.
                chmod(elsewhere.path().c_str(), 01777);
                ASSERT_EQ(symlink(elsewhere.path().c_str(), (topdir + "/.Trash").c_str()), 0);
                break;
            case PlainFile: writeFile(topdir + "/.Trash", ""); break;
            case ForeignUidFolder:
                // This continue belongs to the for loop, so the case is skipped altogether, checks
                // included.
                if (uid != 0) continue;  // only root can hand a folder to someone else
                makeShared(01777);
                makeDirs(topdir + "/.Trash/" + uidText);
                ASSERT_EQ(chown((topdir + "/.Trash/" + uidText).c_str(), uid + 4242, 0), 0);
                break;
            case UidFolderLink:
                makeShared(01777);
                ASSERT_EQ(symlink(elsewhere.path().c_str(), (topdir + "/.Trash/" + uidText).c_str()), 0);
                break;
        }
        std::string dir;
        // An unsuitable shared trash is no error: the call still returns 0 and names the private
        // folder. For user id 1000 that is "/.Trash-1000" in place of "/.Trash/1000".
        ASSERT_EQ(vv::platform::trash::prepareTopdirTrash(topdir, dev, uid, dir), 0) << c.setup;
        EXPECT_EQ(dir, topdir + (c.shared ? "/.Trash/" + uidText : "/.Trash-" + uidText)) << c.setup;
        expectUsable(dir);
        EXPECT_TRUE(namesIn(elsewhere.path()).empty()) << "wrote through a link, case " << c.setup;
    }
}

// The private folder is the last choice, so a link in its place has to end in an error. Following
// it would put the files wherever the link points.
TEST_F(TopdirTrashTest, UnusablePrivateTrashFails) {
    TempDir elsewhere;
    ASSERT_EQ(symlink(elsewhere.path().c_str(), (top / (".Trash-" + uidText)).c_str()), 0);
    std::string dir;
    int rc = vv::platform::trash::prepareTopdirTrash(top.path(), dev, uid, dir);
    EXPECT_TRUE(rc == ELOOP || rc == ENOTDIR) << rc;
    EXPECT_TRUE(namesIn(elsewhere.path()).empty());
}

TEST_F(TopdirTrashTest, ForeignOwnedPrivateTrashFails) {
    if (uid != 0) GTEST_SKIP() << "only root can hand a folder to someone else";
    makeDirs(top / (".Trash-" + uidText));
    ASSERT_EQ(chown((top / (".Trash-" + uidText)).c_str(), uid + 4242, 0), 0);
    prepare(EPERM);
    // Refusal must come before anything is created inside the other user's folder.
    EXPECT_FALSE(exists(top / (".Trash-" + uidText + "/files")));
}

TEST_F(TopdirTrashTest, TrashOnAnotherDeviceIsRefused) {
    std::string dir;
    // The caller passes the device the file lives on. One that differs from the folder's gives
    // EXDEV, since a rename cannot cross file systems.
    EXPECT_EQ(vv::platform::trash::prepareTopdirTrash(top.path(), dev + 1, uid, dir), EXDEV);
}

// A real second file system when the machine has one: /dev/shm is often a
// tmpfs apart from the home trash's file system.
TEST(TrashCrossFileSystem, UsesTheTrashOfTheFilesOwnFileSystem) {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(dataHome, nullptr);
    struct stat shm {}, home {};
    // The test means something only if /dev/shm exists, is writable and lies on another device
    // than the home trash; on one device the home trash would be the right place.
    if (stat("/dev/shm", &shm) != 0 || stat(dataHome, &home) != 0 || shm.st_dev == home.st_dev ||
        access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second writable file system at /dev/shm";
    // The top folder is where the device changes on the way up.
    std::string topdir = "/dev/shm";
    struct stat up {};
    if (stat("/dev", &up) != 0 || up.st_dev == shm.st_dev) GTEST_SKIP() << "/dev/shm is not a mount point";

    std::string privateTrash = topdir + "/.Trash-" + std::to_string(geteuid());
    struct stat sharedSt {};
    // A shared .Trash could be chosen over the private one, and the checks below look only in the
    // private one.
    if (lstat((topdir + "/.Trash").c_str(), &sharedSt) == 0) GTEST_SKIP() << "/dev/shm has a shared .Trash";
    const bool hadTrash = exists(privateTrash);
    // Entries already there belong to the user. These two lists let the cleanup remove only what
    // this run has added.
    const std::set<std::string> filesBefore = namesIn(privateTrash + "/files");
    const std::set<std::string> infosBefore = namesIn(privateTrash + "/info");

    std::string folder = topdir + "/vvtrash-XXXXXX";
    // mkdtemp writes the random letters over the X's in place, so it needs the string's own
    // buffer.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string leaf = "cross fs.tmp";
    writeFile(folder + "/" + leaf, "far");

    int rc = moveToTrash(folder + "/" + leaf);

    std::string entry;
    for (const std::string& name : namesIn(privateTrash + "/info")) {
        // In a top folder's trash the Path line is relative to that folder, for example
        // "vvtrash-Ab12Cd/cross fs.tmp". The random folder name keeps an older entry with the same
        // file name from matching.
        if (percentDecode(readInfo(privateTrash + "/info/" + name).rawPath) == folder.substr(topdir.size() + 1) + "/" + leaf)
            entry = name.substr(0, name.size() - 10);
    }
    // The content and the state of the source are read now, because the cleanup below deletes
    // both.
    std::string content = entry.empty() ? "" : readFile(privateTrash + "/files/" + entry);
    bool leftInPlace = exists(folder + "/" + leaf);
    // Clean up before checking, so that even a failing run leaves /dev/shm as
    // it found it.
    for (const std::string& name : namesIn(privateTrash + "/files"))
        if (!filesBefore.count(name)) unlink((privateTrash + "/files/" + name).c_str());
    for (const std::string& name : namesIn(privateTrash + "/info"))
        if (!infosBefore.count(name)) unlink((privateTrash + "/info/" + name).c_str());
    unlink((folder + "/" + leaf).c_str());
    rmdir(folder.c_str());
    if (!hadTrash) {
        // rmdir removes only empty folders, so the two inner ones go first and anything unexpected
        // inside keeps its folder.
        rmdir((privateTrash + "/files").c_str());
        rmdir((privateTrash + "/info").c_str());
        rmdir(privateTrash.c_str());
    }

    EXPECT_EQ(rc, 0);
    EXPECT_FALSE(leftInPlace);
    EXPECT_FALSE(entry.empty()) << "no entry with a path relative to " << topdir;
    EXPECT_EQ(content, "far");
    // The file must not also turn up in the home trash, which would mean that it was copied across
    // file systems.
    EXPECT_TRUE(namesIn(std::string(dataHome) + "/Trash/files").count(leaf) == 0);
}

}  // namespace
