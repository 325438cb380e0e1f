#include "platform/files.h"
#include "platform/private_files.h"
#include "platform/toolkit.h"
#include "platform/trash_posix.h"
#include "support/scoped_env.h"
#include "support/second_user.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using vv::test::ScopedEnv;

namespace p = vv::platform;
using vv::test::exists;
using vv::test::kSecondUser;
using vv::test::makeDirs;
using vv::test::readFile;
using vv::test::TempDir;
using vv::test::writeFile;


unsigned modeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Root with another user's environment: the account home the password
// database would give root is a folder of the test's, and the one notice is
// caught rather than printed.
class RootWithOthersEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        VV_SKIP_UNLESS_ROOT();
        vv::test::openToOtherUser(dir);
        rootHome = dir / "roothome";
        ASSERT_EQ(::mkdir(rootHome.c_str(), 0700), 0);
        p::setAccountHome(rootHome);
        p::resetFolderNotice();
        p::setFolderNoticeSink([this](const std::string& text) { notices.push_back(text); });
    }
    void TearDown() override {
        p::setAccountHome({});
        p::setFolderNoticeSink(nullptr);
        p::resetFolderNotice();
    }

    TempDir dir;
    std::string rootHome;
    std::vector<std::string> notices;
};

TEST_F(RootWithOthersEnvironment, FoldersAnotherUserControlsAreReplacedByRootsOwn) {
    struct Case {
        const char* what;
        p::BaseFolder which;
        const char* below;  // the folder under root's own home
        // Builds the environment in `d`; returns the value of the variable
        // (null: unset, with HOME set to `home` instead).
        std::function<void(const std::string& d, std::string& variable, std::string& home)> setUp;
        const char* problem;  // in the notice
    };
    const std::vector<Case> cases = {
        {"XDG_DATA_HOME in her home", p::BaseFolder::Data, "/.local/share",
         [](const std::string& d, std::string& var, std::string&) {
             vv::test::makeOtherUsersFolder(d + "/alice");
             var = d + "/alice/.local/share";
         },
         "/alice belongs to another user"},
        {"her HOME kept by su, no XDG variable", p::BaseFolder::Cache, "/.cache",
         [](const std::string& d, std::string&, std::string& home) {
             vv::test::makeOtherUsersFolder(d + "/alice");
             home = d + "/alice";
         },
         "/alice belongs to another user"},
        {"a root folder inside a folder she can write", p::BaseFolder::Config, "/.config",
         [](const std::string& d, std::string& var, std::string&) {
             makeDirs(d + "/open/config");
             ::chmod((d + "/open").c_str(), 0777);
             var = d + "/open/config";
         },
         "/open can be written by other users"},
        {"a link of hers on the way", p::BaseFolder::Data, "/.local/share",
         [](const std::string& d, std::string& var, std::string&) {
             makeDirs(d + "/rootdata");
             ::symlink((d + "/rootdata").c_str(), (d + "/via").c_str());
             ::lchown((d + "/via").c_str(), kSecondUser, kSecondUser);
             var = d + "/via";
         },
         "the link "},
        {"the folder itself open to everyone", p::BaseFolder::Cache, "/.cache",
         [](const std::string& d, std::string& var, std::string&) {
             makeDirs(d + "/shared");
             ::chmod((d + "/shared").c_str(), 0777);
             var = d + "/shared";
         },
         "/shared can be written by other users"},
    };
    const char* variables[] = {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        TempDir d;
        ::chmod(d.path().c_str(), 0755);
        std::string variable, home = dir / "nohome";
        c.setUp(d.path(), variable, home);
        ScopedEnv homeEnv("HOME", home.c_str());
        ScopedEnv varEnv(variables[int(c.which)], variable.empty() ? nullptr : variable.c_str());
        const std::string ownBase = dir / ("own" + std::to_string(i));
        ASSERT_EQ(::mkdir(ownBase.c_str(), 0700), 0);
        p::setAccountHome(ownBase);
        notices.clear();
        p::resetFolderNotice();

        std::string error;
        EXPECT_EQ(p::baseFolder(c.which, &error), ownBase + c.below);
        EXPECT_EQ(error, "");
        EXPECT_EQ(modeOf(ownBase + c.below), 0700u) << "made with its parents, private";
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find(c.problem), std::string::npos) << notices[0];
        EXPECT_NE(notices[0].find("root's own folders under " + ownBase), std::string::npos) << notices[0];
        p::baseFolder(c.which);
        EXPECT_EQ(notices.size(), 1u) << "said once per process";
        EXPECT_FALSE(exists(d / "alice/.local")) << "nothing made in her home";
        EXPECT_FALSE(exists(d / "alice/.cache"));
    }
}

// What root keeps and reads follows its own folders: the log's folder, the
// cache, the home Trash and the settings store.
TEST_F(RootWithOthersEnvironment, LogCacheTrashAndSettingsStayInRootsOwnFolders) {
    const std::string alice = dir / "alice";
    vv::test::makeOtherUsersFolder(alice);
    ASSERT_EQ(vv::test::asOtherUser([&] {
                  makeDirs(alice + "/share/voze-vornix");
                  makeDirs(alice + "/cache/voze-vornix");
                  makeDirs(alice + "/config");
                  return std::string();
              }),
              "");
    ScopedEnv data("XDG_DATA_HOME", (alice + "/share").c_str());
    ScopedEnv cache("XDG_CACHE_HOME", (alice + "/cache").c_str());
    ScopedEnv config("XDG_CONFIG_HOME", (alice + "/config").c_str());
    // A copy of the program she built: its folder is hers.
    const std::string build = alice + "/build";
    ASSERT_EQ(vv::test::asOtherUser([&] {
                  makeDirs(build);
                  return std::string();
              }),
              "");
    p::setApplicationFolder(build);

    EXPECT_EQ(p::userFilesFolder(), rootHome + "/.local/share/voze-vornix");
    EXPECT_EQ(p::userDataFolder(), rootHome + "/.local/share/voze-vornix");
    EXPECT_EQ(p::userCacheFolder(), rootHome + "/.cache/voze-vornix");
    EXPECT_EQ(p::trash::homeTrashPath(), rootHome + "/.local/share/Trash");
    EXPECT_TRUE(p::writeSetting("Win Vornix", "Settings", "Skin", "2"));
    EXPECT_TRUE(exists(rootHome + "/.config/Win Vornix.conf"));
    EXPECT_FALSE(exists(alice + "/config/Win Vornix.conf"));
    EXPECT_EQ(p::readSetting("Win Vornix", "Settings", "Skin", "none"), "2");
    EXPECT_EQ(notices.size(), 1u);
    p::setApplicationFolder({});
}

// An account without ~/.local (root on Debian): the log's folder is made
// with all its parents, each 0700.
TEST(PrivateFiles, MissingFoldersAreMadeWithTheirParentsPrivate) {
    TempDir dir;
    const std::string home = dir / "home";
    makeDirs(home);
    ScopedEnv homeEnv("HOME", home.c_str());
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    const std::string folder = p::userDataFolder();
    EXPECT_EQ(folder, home + "/.local/share/voze-vornix");
    for (const char* made : {"/.local", "/.local/share", "/.local/share/voze-vornix"})
        EXPECT_EQ(modeOf(home + made), 0700u) << made;

    // A folder that cannot be made is named with the real cause.
    const std::string blocked = dir / "file";
    writeFile(blocked, "");
    std::string error;
    EXPECT_EQ(p::openPrivateFileForAppend(blocked + "/sub/Dustvane.Log", &error), -1);
    EXPECT_EQ(error, blocked + " is not a folder");
}

// Every way of opening a file refuses to go through a link named like it:
// the file the link points at is never written, truncated or read.
TEST(PrivateFiles, NoFileIsOpenedThroughALink) {
    TempDir dir, elsewhere;
    const std::string target = elsewhere / "profile";
    writeFile(target, "precious");
    std::string error;
    p::PrivateFolder folder = p::PrivateFolder::open(dir.path(), false, error);
    ASSERT_TRUE(folder.isOpen()) << error;
    auto plant = [&](const char* name) {
        ::unlink((dir / name).c_str());
        ASSERT_EQ(::symlink(target.c_str(), (dir / name).c_str()), 0);
    };

    plant("log");
    EXPECT_EQ(folder.openForAppend("log", error), -1);
    EXPECT_EQ(error, dir / "log" + " is a symbolic link, which is never followed");

    plant("list");
    EXPECT_FALSE(folder.readTrusted("list", 1 << 20, error));
    EXPECT_EQ(p::openTrustedFile(dir / "list"), -1);

    plant("whole");
    EXPECT_TRUE(folder.writeWhole("whole", "new", error)) << error;
    EXPECT_EQ(readFile(dir / "whole"), "new");
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "whole").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link was replaced, not followed";

    plant("fresh");
    const int fd = folder.replaceWithEmpty("fresh", error);
    ASSERT_GE(fd, 0) << error;
    EXPECT_EQ(::write(fd, "x", 1), 1);
    ::close(fd);
    EXPECT_EQ(readFile(dir / "fresh"), "x");

    EXPECT_EQ(readFile(target), "precious");
}

// Folders and files that someone else owns or can write are refused, and
// the refusal names them. Cases that need a second owner run as root; the
// rest also run as uid 65534 (unprivileged.*), where nothing falls back.
TEST(PrivateFiles, WhatOthersControlIsRefusedAndNamed) {
    const bool root = ::geteuid() == 0;
    struct Case {
        const char* what;
        bool needsRoot;
        std::function<void(const std::string& d)> setUp;  // the folder is d/f, the file d/f/file
        const char* error;                                 // after d
    };
    const std::vector<Case> cases = {
        {"folder open to everyone", false, [](const std::string& d) { ::chmod((d + "/f").c_str(), 0777); },
         "the folder @/f can be written by other users"},
        {"folder above open to everyone", false, [](const std::string& d) { ::chmod(d.c_str(), 0777); },
         "the folder @ can be written by other users"},
        {"file open to everyone", false, [](const std::string& d) { ::chmod((d + "/f/file").c_str(), 0666); },
         "the file @/f/file can be written by other users"},
        {"folder of another user", true,
         [](const std::string& d) { ::chown((d + "/f").c_str(), kSecondUser, kSecondUser); },
         "the folder @/f belongs to another user"},
        {"file of another user", true,
         [](const std::string& d) { ::chown((d + "/f/file").c_str(), kSecondUser, kSecondUser); },
         "the file @/f/file belongs to another user"},
        {"a FIFO in the file's place", false,
         [](const std::string& d) {
             ::unlink((d + "/f/file").c_str());
             ::mkfifo((d + "/f/file").c_str(), 0600);
         },
         "@/f/file is not a regular file"},
    };
    for (const Case& c : cases) {
        if (c.needsRoot && !root) continue;
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string d = dir / "d";
        makeDirs(d + "/f");
        ::chmod(d.c_str(), 0700);
        ::chmod((d + "/f").c_str(), 0700);
        writeFile(d + "/f/file", "*.*");
        ::chmod((d + "/f/file").c_str(), 0600);
        c.setUp(d);
        std::string expected = c.error;
        expected.replace(expected.find('@'), 1, d);
        std::string error;
        EXPECT_FALSE(p::readTrustedFile(d + "/f/file", 1 << 20, &error));
        EXPECT_EQ(error, expected);
        ::chmod(d.c_str(), 0700);
    }

    // As an ordinary user there is no one else's folder to fall back to: the
    // data folder as named is refused, and said why.
    TempDir dir;
    const std::string open = dir / "open";
    makeDirs(open);
    ::chmod(open.c_str(), 0777);
    ScopedEnv data("XDG_DATA_HOME", open.c_str());
    if (!root) {
        std::string error;
        EXPECT_EQ(p::baseFolder(p::BaseFolder::Data, &error), open);
        EXPECT_EQ(error, "the folder " + open + " can be written by other users");
        EXPECT_FALSE(exists(open + "/voze-vornix"));
    }
}

}  // namespace
