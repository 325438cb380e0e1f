// Permanent deletion of one file: exactly the path given, never through a
// symbolic link, never a folder.
#include "platform/shell.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cerrno>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using vv::platform::deleteFile;
using vv::platform::unlinkNoFollow;
using vv::test::exists;
using vv::test::makeDirs;
using vv::test::readFile;
using vv::test::TempDir;
using vv::test::writeFile;

// Each test gets a fresh tree with a regular file, a link to a file, a link to nothing, a link to
// a folder and a real folder, so every kind of path can be handed to the delete calls. Reading
// real/target.txt back afterwards tells whether a delete went through a link.
class UnlinkTest : public ::testing::Test {
protected:
    TempDir work;
    void SetUp() override {
        makeDirs(work / "real");
        writeFile(work / "real/target.txt", "target");
        writeFile(work / "file.tmp", "junk");
        // A relative target resolves from the link's own folder, so this one reaches
        // real/target.txt.
        ASSERT_EQ(symlink("real/target.txt", (work / "link.tmp").c_str()), 0);
        ASSERT_EQ(symlink("nowhere", (work / "dangling.tmp").c_str()), 0);
        ASSERT_EQ(symlink((work / "real").c_str(), (work / "linked").c_str()), 0);
        makeDirs(work / "folder.tmp");
    }
};

TEST_F(UnlinkTest, RemovesFilesAndLinksButNeverWhatALinkPointsTo) {
    // For dangling.tmp a result of 0 means the link itself was removed; following it would end in
    // ENOENT.
    for (const char* name : {"file.tmp", "link.tmp", "dangling.tmp"}) {
        EXPECT_EQ(unlinkNoFollow(work / name), 0) << name;
        EXPECT_FALSE(exists(work / name)) << name;
    }
    EXPECT_EQ(readFile(work / "real/target.txt"), "target");
}

TEST_F(UnlinkTest, RefusalsTouchNothing) {
    struct Case {
        std::string path;
        // A set, because a link met where a folder is expected may be reported as ELOOP or as
        // ENOTDIR.
        std::set<int> errors;
    } cases[] = {
        {work / "folder.tmp", {EISDIR}},
        {work / "gone.tmp", {ENOENT}},
        {work / "linked/target.txt", {ELOOP, ENOTDIR}},
        {work / "file.tmp/", {EINVAL}},
        {work / "real/..", {EINVAL}},
        {"", {EINVAL}},
    };
    // The result is the errno value itself. "file.tmp/" and "real/.." name things that exist, yet
    // must give EINVAL for the form of the path alone.
    for (const Case& c : cases) {
        int rc = unlinkNoFollow(c.path);
        EXPECT_TRUE(c.errors.count(rc)) << c.path << " gave " << rc;
    }
    EXPECT_TRUE(exists(work / "folder.tmp"));
    EXPECT_EQ(readFile(work / "real/target.txt"), "target");
    EXPECT_EQ(readFile(work / "file.tmp"), "junk");
}

TEST_F(UnlinkTest, FileInReadOnlyFolderIsReportedNotRemoved) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders; CTest runs this as uid 65534 (unprivileged.*)";
    writeFile(work / "real/locked.tmp", "x");
    // Removing a name needs write permission on the folder that holds it, whatever the file's own
    // mode; 0500 leaves only reading and searching.
    ASSERT_EQ(chmod((work / "real").c_str(), 0500), 0);
    int rc = unlinkNoFollow(work / "real/locked.tmp");
    // Write permission comes back before the checks, since removing the tree later needs it.
    chmod((work / "real").c_str(), 0700);
    EXPECT_EQ(rc, EACCES);
    EXPECT_TRUE(exists(work / "real/locked.tmp"));
}

TEST_F(UnlinkTest, DeleteFileChoosesTrashOrPermanent) {
    TempDir data;
    std::string old = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    // Points the home Trash into a folder of the test's own, so the user's real Trash stays out of
    // it.
    setenv("XDG_DATA_HOME", data.path().c_str(), 1);
    writeFile(work / "to-trash.tmp", "t");

    int toTrash = deleteFile(work / "to-trash.tmp", true);
    int permanent = deleteFile(work / "file.tmp", false);
    // Asking for the trash does not make a folder acceptable: it gets EISDIR all the same.
    int folder = deleteFile(work / "folder.tmp", true);
    setenv("XDG_DATA_HOME", old.c_str(), 1);

    EXPECT_EQ(toTrash, 0);
    EXPECT_EQ(readFile(data / "Trash/files/to-trash.tmp"), "t");
    EXPECT_EQ(permanent, 0);
    EXPECT_FALSE(exists(work / "file.tmp"));
    EXPECT_FALSE(exists(data / "Trash/files/file.tmp"));
    EXPECT_EQ(folder, EISDIR);
}

}  // namespace

namespace {

// The last folder deleted in stays open for the next delete; a folder
// swapped for a link in between must still never lead the delete elsewhere.
TEST(UnlinkReuse, FolderSwappedForALinkLaterIsNeverFollowed) {
    vv::test::TempDir dir;
    vv::test::makeDirs(dir / "junk");
    vv::test::makeDirs(dir / "precious");
    vv::test::writeFile(dir / "junk/one.tmp", "");
    vv::test::writeFile(dir / "junk/two.tmp", "");
    vv::test::writeFile(dir / "precious/two.tmp", "keep");

    // This delete makes junk the remembered folder; without it the next one would not exercise the
    // reuse.
    ASSERT_EQ(vv::platform::unlinkNoFollow(dir / "junk/one.tmp"), 0);
    ASSERT_EQ(std::rename((dir / "junk").c_str(), (dir / "junk.moved").c_str()), 0);
    ASSERT_EQ(symlink((dir / "precious").c_str(), (dir / "junk").c_str()), 0);

    // The result is left unchecked: removing the file now at junk.moved/two.tmp and refusing are
    // both acceptable, as long as precious keeps its own.
    vv::platform::unlinkNoFollow(dir / "junk/two.tmp");
    EXPECT_EQ(vv::test::readFile(dir / "precious/two.tmp"), "keep");

    vv::platform::forgetOpenFolders();
    EXPECT_NE(vv::platform::unlinkNoFollow(dir / "junk/two.tmp"), 0) << "a fresh walk refuses the link";
    EXPECT_EQ(vv::test::readFile(dir / "precious/two.tmp"), "keep");
}

}  // namespace

namespace {

// Documents and folders open through xdg-open on PATH, a local path as a
// file: URL that keeps every byte of its name (this one is not UTF-8 and has
// a "%" and a blank); without an opener, or for a text that is no URL with a
// scheme, the caller hears that nothing opened.
TEST(OpenDocument, GoesToXdgOpenWithEveryByteOrReportsThatNothingOpened) {
    TempDir dir;
    makeDirs(dir / "bin");
    makeDirs(dir / "empty");
    // The blank also ends the \xe9 escape, which would otherwise take in any hex digits that
    // followed.
    const std::string folder = dir / "caf\xe9 50%";
    makeDirs(folder);
    vv::test::writeRecordingProgram(dir / "bin/xdg-open", dir / "got");
    {
        vv::test::ScopedPath path(dir / "bin");
        ASSERT_TRUE(vv::platform::openDocument(folder));
        // The opener is a separate process and may not have written yet when openDocument returns.
        const std::string got = vv::test::waitForFile(dir / "got");
        ASSERT_EQ(got.rfind("file:///", 0), 0u) << got;
        ASSERT_EQ(got.back(), '\n');
        const std::string url = got.substr(0, got.size() - 1);
        EXPECT_EQ(QByteArray::fromPercentEncoding(QByteArray::fromStdString(url.substr(7))).toStdString(), folder);
        ::unlink((dir / "got").c_str());
        // The earlier recording is gone by now, so what is read next comes from this call.
        ASSERT_TRUE(vv::platform::openDocument("https://example.org/a?b=1"));
        EXPECT_EQ(vv::test::waitForFile(dir / "got"), "https://example.org/a?b=1\n");
        for (const char* notAUrl : {"", "-x", "relative/path", "--help"})
            EXPECT_FALSE(vv::platform::openDocument(notAUrl)) << notAUrl;
    }
    vv::test::ScopedPath path(dir / "empty");
    EXPECT_FALSE(vv::platform::openDocument(folder)) << "no xdg-open on PATH";
    EXPECT_FALSE(vv::platform::startProgram(dir / "no-such-program"));
}

}  // namespace
