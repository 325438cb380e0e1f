// Removing a listed file only while it is still the file that was listed:
// each way the entry under the listed name can stop being that file, into
// the Trash and for good.
#include "platform/files.h"
#include "platform/shell.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using vv::platform::deleteFile;
using vv::platform::FileIdentity;
using vv::platform::kChangedSinceListed;
using vv::test::exists;
using vv::test::readFile;
using vv::test::TempDir;
using vv::test::writeFile;

// A path that cannot be read gives a default-constructed identity instead of an error, so a caller
// has to check known() before using the result as a listing. The first test does so with
// ASSERT_TRUE.
FileIdentity identityNow(const std::string& path) {
    const auto info = vv::platform::statPath(path);
    return info ? info->identity : FileIdentity{};
}

// lstat looks at the entry itself, so a link is recognised as one whatever it leads to, even
// nothing.
bool isLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

TEST(DeleteListedFile, OnlyTheFileListedGoes) {
    struct Case {
        const char* what;
        // Done between the listing and the delete, to the file at `path`;
        // `aside` keeps the old file's inode alive so its number is not reused.
        std::function<void(const std::string& path, const std::string& aside)> meanwhile;
        bool removed;
    };
    // Every change but the first must make the delete refuse. Rewriting turns 4 bytes into 10, so
    // the size differs even if the time stamps happen to agree; the mode change leaves name and
    // contents as they were.
    const Case cases[] = {
        {"unchanged", [](const std::string&, const std::string&) {}, true},
        {"re-created under the same name",
         [](const std::string& path, const std::string& aside) {
             // An ASSERT that fails here leaves only this lambda. The failure is recorded, but the
             // delete below still runs.
             ASSERT_EQ(std::rename(path.c_str(), aside.c_str()), 0);
             writeFile(path, "new and wanted");
         },
         false},
        {"rewritten in place", [](const std::string& path, const std::string&) { writeFile(path, "rewritten!"); },
         false},
        {"replaced by a link",
         [](const std::string& path, const std::string& aside) {
             ASSERT_EQ(std::rename(path.c_str(), aside.c_str()), 0);
             // The link leads to the very file that was listed, so a check that followed links
             // could take it for that file.
             ASSERT_EQ(::symlink(aside.c_str(), path.c_str()), 0);
         },
         false},
        {"its mode changed", [](const std::string& path, const std::string&) { ::chmod(path.c_str(), 0600); }, false},
    };
    for (bool toTrash : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (toTrash ? ", into the Trash" : ", for good"));
            TempDir dir;
            const std::string path = dir / "listed.tmp", aside = dir / "aside";
            writeFile(path, "junk");
            ::chmod(path.c_str(), 0644);
            const FileIdentity listed = identityNow(path);
            ASSERT_TRUE(listed.known());
            c.meanwhile(path, aside);
            // Read after the change, because what must survive a refused delete is what is under
            // the name now, not the "junk" that was listed.
            const std::string before = readFile(path);

            const int rc = deleteFile(path, toTrash, nullptr, &listed);
            if (c.removed) {
                EXPECT_EQ(rc, 0);
                EXPECT_FALSE(exists(path));
            } else {
                EXPECT_EQ(rc, kChangedSinceListed);
                // A link left in place counts as an entry that stayed, so it is tested for
                // separately.
                EXPECT_TRUE(exists(path) || isLink(path));
                EXPECT_EQ(readFile(path), before);
            }
        }
    }
}

TEST(DeleteListedFile, AFileWhoseIdentityWasNeverReadStays) {
    TempDir dir;
    writeFile(dir / "x.tmp", "junk");
    // A default-constructed identity matches no file. The delete is refused with the same code as
    // for a changed file, in both modes.
    const FileIdentity unknown;
    for (bool toTrash : {true, false}) {
        EXPECT_EQ(deleteFile(dir / "x.tmp", toTrash, nullptr, &unknown), kChangedSinceListed);
        EXPECT_EQ(readFile(dir / "x.tmp"), "junk");
    }
}

}  // namespace
