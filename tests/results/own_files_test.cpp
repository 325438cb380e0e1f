// The log and the undo list when root runs with another user's environment,
// and she (uid 65534) plants links and forged lists where they would go.
#include "platform/files.h"
#include "platform/private_files.h"
#include "platform/shell.h"
#include "results/last_removal.h"
#include "results/removal_log.h"
#include "support/second_user.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace p = vv::platform;
namespace r = vv::results;
using vv::test::asOtherUser;
using vv::test::exists;
using vv::test::kSecondUser;
using vv::test::makeDirs;
using vv::test::readFile;
using vv::test::TempDir;
using vv::test::writeFile;

std::string symlinkTo(const std::string& target, const std::string& link) {
    return ::symlink(target.c_str(), link.c_str()) == 0 ? std::string() : "cannot link " + link;
}

// Her home and build folder, root's own home (standing in for the password
// database's), and a root-owned shell start-up file she would like root to
// write to.
class HerEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        VV_SKIP_UNLESS_ROOT();
        vv::test::openToOtherUser(dir);
        alice = dir / "alice";
        vv::test::makeOtherUsersFolder(alice);
        rootHome = dir / "root";
        ASSERT_EQ(::mkdir(rootHome.c_str(), 0700), 0);
        profile = rootHome + "/.profile";
        writeFile(profile, "export PATH\n");
        p::setAccountHome(rootHome);
        p::setFolderNoticeSink([](const std::string&) {});
        if (const char* data = std::getenv("XDG_DATA_HOME")) savedData = data;
        ::setenv("XDG_DATA_HOME", (alice + "/.local/share").c_str(), 1);
    }
    void TearDown() override {
        if (::geteuid() != 0) return;
        ::setenv("XDG_DATA_HOME", savedData.c_str(), 1);
        p::setAccountHome({});
        p::setFolderNoticeSink(nullptr);
        p::setApplicationFolder({});
    }

    TempDir dir;
    std::string alice, rootHome, profile, savedData;
};

// A link of hers named like the log, in her data folder and next to a copy
// of the program she built, made root append a line to its start-up file.
TEST_F(HerEnvironment, TheLogIsNeverWrittenThroughHerLinks) {
    ASSERT_EQ(asOtherUser([&] {
                  makeDirs(alice + "/.local/share/voze-vornix");
                  makeDirs(alice + "/build");
                  return symlinkTo(profile, alice + "/.local/share/voze-vornix/Dustvane.Log") +
                         symlinkTo(profile, alice + "/build/Dustvane.Log");
              }),
              "");
    p::setApplicationFolder(alice + "/build");

    r::RemovalLog log;
    ASSERT_TRUE(log.open()) << log.error();
    log.writeHeader();
    EXPECT_TRUE(log.writeEntry("$(touch PWNED).old", "/home/alice"));
    log.close();
    EXPECT_EQ(readFile(profile), "export PATH\n");
    EXPECT_NE(readFile(rootHome + "/.local/share/voze-vornix/Dustvane.Log").find("[X]$(touch PWNED).old"),
              std::string::npos)
        << "the line goes to root's own log";
}

// In a folder of the user's own, a link named like the log (to a file or
// to nothing yet) is refused, and the user is told what really failed.
TEST(OwnFiles, ALinkOrForeignFolderInTheLogsPlaceIsNamed) {
    TempDir dir, elsewhere;
    const std::string target = elsewhere / "rc";
    writeFile(target, "keep");
    struct Case {
        const char* what;
        std::function<void(const std::string& folder)> setUp;
        std::string error;  // "@" stands for the folder
        bool needsRoot = false;
    };
    const std::vector<Case> cases = {
        {"link to a file", [&](const std::string& f) { ::symlink(target.c_str(), (f + "/Dustvane.Log").c_str()); },
         "@/Dustvane.Log is a symbolic link, which is never followed"},
        {"link to nothing yet",
         [&](const std::string& f) { ::symlink((elsewhere / "new").c_str(), (f + "/Dustvane.Log").c_str()); },
         "@/Dustvane.Log is a symbolic link, which is never followed"},
        {"folder of another user", [](const std::string& f) { ::chown(f.c_str(), kSecondUser, kSecondUser); },
         "the folder @ belongs to another user", true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        if (c.needsRoot && ::geteuid() != 0) continue;
        SCOPED_TRACE(c.what);
        const std::string folder = dir / std::to_string(i);
        makeDirs(folder);
        c.setUp(folder);
        r::RemovalLog log(folder + "/Dustvane.Log");
        EXPECT_FALSE(log.open());
        std::string expected = c.error;
        expected.replace(expected.find('@'), 1, folder);
        EXPECT_EQ(log.error(), expected);
    }
    EXPECT_EQ(readFile(target), "keep");
    EXPECT_FALSE(exists(elsewhere / "new"));
}

// An account without ~/.local: the log's folders are made with their
// parents and the log takes its lines.
TEST(OwnFiles, TheLogIsWrittenWhereNoDataFolderExistedYet) {
    TempDir dir;
    const std::string path = dir / "home/.local/share/voze-vornix/Dustvane.Log";
    makeDirs(dir / "home");
    r::RemovalLog log(path);
    ASSERT_TRUE(log.open()) << log.error();
    EXPECT_TRUE(log.writeEntry("a.tmp", "/x"));
    log.close();
    EXPECT_NE(readFile(path).find("[X]a.tmp/x"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "home/.local").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// A forged undo list: her own file as the entry "in the Trash", a root-only
// folder as its original place and an unrelated root file as its
// .trashinfo. Believed, Undo would move her file into root's folder and
// unlink root's file.
TEST_F(HerEnvironment, AForgedUndoListIsNotBelieved) {
    const std::string rootOnly = rootHome + "/private";
    makeDirs(rootOnly);
    const std::string rootFile = rootHome + "/notes";
    writeFile(rootFile, "root's");
    const std::string herFile = alice + "/payload";
    // What she writes: an entry that matches her file exactly.
    auto forgedList = [&] {
        struct stat st {};
        ::lstat(herFile.c_str(), &st);
        p::TrashedFile f;
        f.original = rootOnly + "/payload";
        f.inTrash = herFile;
        f.info = rootFile;
        f.device = st.st_dev;
        f.inode = st.st_ino;
        f.changed = std::int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
        return r::lastRemovalLine(f);
    };
    ASSERT_EQ(asOtherUser([&] {
                  writeFile(herFile, "hers");
                  makeDirs(alice + "/.local/share/voze-vornix");
                  makeDirs(alice + "/lists");
                  writeFile(alice + "/.local/share/voze-vornix/last-removal.lst", forgedList());
                  writeFile(alice + "/lists/last-removal.lst", forgedList());
                  return std::string();
              }),
              "");
    // Root's own folder, with the forged list planted in three ways: a file
    // of hers, a list in a folder anyone can write, a link to her list.
    const std::string own = p::userDataFolder();
    ASSERT_EQ(own, rootHome + "/.local/share/voze-vornix");
    const std::string open = rootHome + "/open";
    makeDirs(open);
    ::chmod(open.c_str(), 0777);
    writeFile(open + "/last-removal.lst", forgedList());
    const std::string inOwn = own + "/last-removal.lst";
    struct Case {
        const char* what;
        std::string list;
        std::function<void()> setUp;
    };
    const std::vector<Case> cases = {
        {"the default list, whose folder follows her XDG_DATA_HOME", r::lastRemovalPath(), [] {}},
        {"her list in her folder", alice + "/lists/last-removal.lst", [] {}},
        {"a file of hers in root's folder", inOwn,
         [&] {
             writeFile(inOwn, forgedList());
             ::chown(inOwn.c_str(), kSecondUser, kSecondUser);
         }},
        {"a list in a folder anyone can write", open + "/last-removal.lst", [] {}},
        {"a link to her list", inOwn,
         [&] {
             ::unlink(inOwn.c_str());
             ::symlink((alice + "/lists/last-removal.lst").c_str(), inOwn.c_str());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        EXPECT_TRUE(r::readLastRemoval(c.list).empty());
        EXPECT_FALSE(r::hasLastRemoval(c.list));
        const r::UndoOutcome outcome = r::undoLastRemoval(c.list, dir / "undo.log");
        EXPECT_TRUE(outcome.restored.empty());
        EXPECT_EQ(readFile(herFile), "hers");
        EXPECT_FALSE(exists(rootOnly + "/payload"));
        EXPECT_EQ(readFile(rootFile), "root's");
    }
}

// Writing the undo list never goes through a link named like it or like
// its temporary file.
TEST(OwnFiles, TheUndoListIsNeverWrittenThroughALink) {
    TempDir dir, elsewhere;
    const std::string target = elsewhere / "rc";
    writeFile(target, "keep");
    const std::string list = dir / "last-removal.lst";
    p::TrashedFile f;
    f.original = "/a/b";
    f.inTrash = "/t/files/b";
    f.info = "/t/info/b.trashinfo";

    ASSERT_EQ(symlinkTo(target, list), "");
    ASSERT_EQ(symlinkTo(target, list + ".new"), "");
    {
        r::LastRemovalRecorder recorder(list);
        recorder.start();
        recorder.add(f);
    }
    EXPECT_EQ(readFile(target), "keep");
    ASSERT_EQ(r::readLastRemoval(list).size(), 1u) << "the list itself took the entry";

    ::unlink(list.c_str());
    ASSERT_EQ(symlinkTo(target, list), "");
    EXPECT_TRUE(r::writeLastRemoval({f, f}, list));
    EXPECT_EQ(readFile(target), "keep");
    EXPECT_EQ(r::readLastRemoval(list).size(), 2u);
}

}  // namespace
