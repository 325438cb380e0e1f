// Removing one file on Windows: into the Recycle Bin (which wine keeps as
// the desktop's Trash) or for good; a read-only file goes, a file another
// program holds without sharing stays, a file changed since it was listed
// stays.
#include "platform/shell.h"
#include "win_fixture.h"

#include <gtest/gtest.h>


namespace {

using namespace vv::wintest;
namespace platform = vv::platform;

// The second name has a space and UTF-8 characters of two and three bytes, so the tests that loop
// over both names also cover the conversion to wide characters.
const char* const kNames[] = {"plain.tmp", "r\xC3\xA9sum\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.tmp"};

TEST(WindowsRemoval, DeleteRemovesForGoodReadOnlyFilesIncluded) {
    TempTree tree;
    for (const char* name : kNames) {
        for (bool readOnly : {false, true}) {
            const std::string path = tree / name;
            writeFile(path);
            // DeleteFileW refuses a file with this attribute, so a plain call to it would not be
            // enough to pass this round.
            if (readOnly) SetFileAttributesW(widePath(path).c_str(), FILE_ATTRIBUTE_READONLY);
            EXPECT_EQ(platform::deleteFile(path, false), 0) << name << (readOnly ? " read-only" : "");
            EXPECT_FALSE(exists(path)) << name;
        }
    }
}

TEST(WindowsRemoval, TrashMovesTheFileIntoTheRecycleBin) {
    TempTree tree;
    // trashed() gives an empty string only when the variable is missing; "x" is just a probe name.
    ASSERT_NE(trashed("x"), "") << "XDG_DATA_HOME is not set";
    for (const char* name : kNames) {
        const std::string path = tree / name;
        writeFile(path, "kept in the bin");
        // A leftover of this name would make the Trash choose another one, and the content check
        // below would then read the old file.
        forgetTrashed(name);
        platform::TrashedFile where;
        EXPECT_EQ(platform::deleteFile(path, true, &where), 0) << name;
        EXPECT_FALSE(exists(path)) << name;
        EXPECT_EQ(readFile(trashed(name)), "kept in the bin") << name;
        EXPECT_EQ(where.original, path);
        EXPECT_TRUE(where.inTrash.empty()) << "no place in the Bin is known, so nothing offers to put it back";
        forgetTrashed(name);
    }
}

TEST(WindowsRemoval, FileHeldWithoutSharingStaysAndSaysInUse) {
    TempTree tree;
    const std::string path = tree / "held.tmp";
    writeFile(path);
    {
        // The inner block ends the hold: the handle closes at its brace, before the last deletion.
        HeldFile held(path);
        ASSERT_TRUE(held.held());
        for (bool toTrash : {false, true}) {
            EXPECT_EQ(platform::deleteFile(path, toTrash), EBUSY) << (toTrash ? "trash" : "delete");
            EXPECT_TRUE(exists(path));
        }
    }
    EXPECT_EQ(platform::deleteFile(path, false), 0) << "once let go, it goes";
}

TEST(WindowsRemoval, FileChangedSinceListedStays) {
    TempTree tree;
    const std::string path = tree / "a.tmp";
    writeFile(path, "first");
    const auto listed = platform::statPath(path);
    ASSERT_TRUE(listed && listed->identity.known());
    // Kept by value as the listing saw it; the file is then replaced by one with other content and
    // another length under the same path.
    const platform::FileIdentity before = listed->identity;
    // Another file under the same name.
    DeleteFileW(widePath(path).c_str());
    writeFile(path, "second, longer");
    for (bool toTrash : {false, true})
        EXPECT_EQ(platform::deleteFile(path, toTrash, nullptr, &before), platform::kChangedSinceListed);
    EXPECT_EQ(readFile(path), "second, longer");
    // With the identity read afresh the same call succeeds, so the refusals above came from the
    // outdated identity and not from the path.
    const platform::FileIdentity now = platform::statPath(path)->identity;
    EXPECT_EQ(platform::deleteFile(path, false, nullptr, &now), 0);
}

TEST(WindowsRemoval, FoldersAreRefused) {
    TempTree tree;
    // The trailing slash makes add() create a folder instead of a file. It is empty, so the
    // refusal does not depend on it having content.
    tree.add({"folder/"});
    EXPECT_EQ(platform::deleteFile(tree / "folder", false), EISDIR);
    EXPECT_EQ(platform::deleteFile(tree / "folder", true), EISDIR);
    EXPECT_TRUE(exists(tree / "folder"));
}

}  // namespace
