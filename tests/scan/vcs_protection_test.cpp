// Files a git work tree tracks are never findings: real repositories made by
// git in a temporary folder, their index in each version git writes.
#include "scan/git_index.h"
#include "scan/vcs_protection.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using vv::scan::VcsProtection;
using vv::test::makeDirs;
using vv::test::TempDir;
using vv::test::writeFile;

bool haveGit() { return std::system("git --version >/dev/null 2>&1") == 0; }

void git(const std::string& folder, const std::string& args) {
    const std::string command = "git -C '" + folder + "' -c user.name=t -c user.email=t@t " + args + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// A project with tracked fixtures whose names match junk patterns, beside
// untracked junk of the same kinds.
class GitWorkTree : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (!haveGit()) GTEST_SKIP() << "git is not installed";
        root = tmp / "project";
        makeDirs(root + "/tests/fixtures");
        makeDirs(root + "/build");
        writeFile(root + "/tests/fixtures/parse.err", "expected\n");
        writeFile(root + "/tests/fixtures/old config.bak", "kept\n");
        writeFile(root + "/README.old", "history\n");
        git(root, "init -q");
        git(root, "add .");
        git(root, "commit -q -m fixtures");
        writeFile(root + "/tests/fixtures/run.err", "junk\n");  // untracked
        writeFile(root + "/build/out.tmp", "junk\n");
        writeFile(root + "/notes.txt.bak", "junk\n");
    }
    TempDir tmp;
    std::string root;
};

TEST_P(GitWorkTree, TrackedFilesAreKeptUntrackedOnesAreNot) {
    const int version = GetParam();
    if (version == 3) {
        writeFile(root + "/intent.old", "x");
        git(root, "add -N intent.old");  // an intent-to-add entry needs version 3's extended flags
    } else {
        git(root, "update-index --index-version " + std::to_string(version));
    }
    struct Case {
        std::string folder, name;
        bool kept;
    };
    std::vector<Case> cases = {
        {root + "/tests/fixtures", "parse.err", true},
        {root + "/tests/fixtures", "old config.bak", true},
        {root, "README.old", true},
        {root + "/tests/fixtures", "run.err", false},
        {root + "/build", "out.tmp", false},
        {root, "notes.txt.bak", false},
        {root + "/.git", "ORIG_HEAD.old", true},
        {root + "/.git/objects/pack", "tmp_pack_1.tmp", true},
        {tmp.path(), "outside.bak", false},
    };
    if (version == 3) cases.push_back({root, "intent.old", true});
    VcsProtection protection;
    int kept = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(protection.protects(c.folder, c.name), c.kept) << c.folder << "/" << c.name;
        kept += c.kept;
    }
    EXPECT_EQ(protection.passedOver(), kept);
    protection.setEnabled(false);
    EXPECT_FALSE(protection.protects(root + "/tests/fixtures", "parse.err"));
}

INSTANTIATE_TEST_SUITE_P(IndexVersions, GitWorkTree, ::testing::Values(2, 3, 4));

// A submodule or a linked work tree has a ".git" file naming its repository
// folder; a repository nested in another answers for its own files.
TEST_F(GitWorkTree, LinkedWorkTreesAndNestedRepositoriesUseTheirOwnIndex) {
    git(root, "worktree add -q ../linked");
    const std::string linked = tmp / "linked";
    writeFile(linked + "/README.old.bak", "junk\n");
    const std::string nested = root + "/vendor/lib";
    makeDirs(nested);
    writeFile(nested + "/lib.bak", "tracked by the nested repository\n");
    git(nested, "init -q");
    git(nested, "add lib.bak");

    VcsProtection protection;
    EXPECT_TRUE(protection.protects(linked, "README.old"));
    EXPECT_TRUE(protection.protects(linked + "/tests/fixtures", "parse.err"));
    EXPECT_FALSE(protection.protects(linked, "README.old.bak"));
    EXPECT_TRUE(protection.protects(nested, "lib.bak"));
    EXPECT_FALSE(protection.protects(root + "/vendor", "lib.bak"));

    // A new scan reads the index again: a file added since is kept.
    git(root, "add notes.txt.bak");
    EXPECT_FALSE(protection.protects(root, "notes.txt.bak")) << "the index is read once per scan";
    protection.reset();
    EXPECT_TRUE(protection.protects(root, "notes.txt.bak"));
}

TEST(GitIndex, DamagedIndexesAreNotBelieved) {
    TempDir tmp;
    if (!haveGit()) GTEST_SKIP() << "git is not installed";
    makeDirs(tmp / "r");
    writeFile(tmp / "r/a.bak", "x");
    git(tmp / "r", "init -q");
    git(tmp / "r", "add a.bak");
    const std::string good = vv::test::readFile(tmp / "r/.git/index");
    const auto index = vv::scan::parseGitIndex(good);
    ASSERT_TRUE(index);
    EXPECT_EQ(index->files, std::vector<std::string>{"a.bak"});
    for (const std::string& bad : {good.substr(0, 20), good.substr(0, 12) + std::string(62, '\0'),
                                   std::string("DIRX") + good.substr(4), std::string()})
        EXPECT_FALSE(vv::scan::parseGitIndex(bad));
    // A count larger than the file could hold.
    std::string huge = good;
    huge[8] = '\x7f';
    EXPECT_FALSE(vv::scan::parseGitIndex(huge));
}

}  // namespace
