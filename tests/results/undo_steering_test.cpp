// Undo where the second user of the machine (uid 65534) owns a folder above
// the Trash and above the folder root's files came from: she swaps either for
// a folder of her own, once before Undo or in a tight loop while it runs. No
// file of root's may land in her folders, and none of hers in root's.
#include "platform/shell.h"
#include "platform/trash_posix.h"
#include "results/last_removal.h"
#include "support/second_user.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using vv::platform::TrashedFile;
using vv::test::kSecondUser;
using vv::test::makeDirs;
using vv::test::readFile;
using vv::test::TempDir;
using vv::test::writeFile;
namespace r = vv::results;

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

std::optional<uid_t> ownerOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
    return st.st_uid;
}

void giveToHer(const std::string& path) {
    ASSERT_EQ(::lchown(path.c_str(), kSecondUser, kSecondUser), 0) << path;
    for (const std::string& name : namesIn(path)) {
        struct stat st {};
        ::lstat((path + "/" + name).c_str(), &st);
        if (S_ISDIR(st.st_mode)) giveToHer(path + "/" + name);
        else ASSERT_EQ(::lchown((path + "/" + name).c_str(), kSecondUser, kSecondUser), 0);
    }
}

// Her folder `top` (hers, writable only by her) holds root's Trash (data/,
// as root's XDG_DATA_HOME) and the folder root's files were removed from
// (work/, root's, 0700). Beside them, her look-alikes: work.hers/ and
// data.hers/Trash/{files,info} with entries of her own under the names of
// root's.
class UndoUnderHerFolder : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "the second user is played by a child that root turns into uid 65534";
        if (const char* old = std::getenv("XDG_DATA_HOME")) oldDataHome = old;
    }
    void TearDown() override {
        if (oldDataHome) ::setenv("XDG_DATA_HOME", oldDataHome->c_str(), 1);
        vv::platform::forgetOpenFolders();
        if (topFd >= 0) ::close(topFd);
    }
    // A fresh `top` under the name given, root's Trash in it.
    void prepare(const std::string& name) {
        if (topFd >= 0) ::close(topFd);
        topFd = -1;
        top = dir / name;
        makeDirs(top + "/work");
        ::chmod((top + "/work").c_str(), 0700);
        ::setenv("XDG_DATA_HOME", (top + "/data").c_str(), 1);
        vv::platform::forgetOpenFolders();
    }
    // Trashes `count` root-only files of work/ and lists them for Undo; then
    // hands `top` to her with her look-alikes beside root's folders.
    void removeRootFiles(int count) {
        std::vector<TrashedFile> listed;
        for (int i = 0; i < count; ++i) {
            const std::string path = top + "/work/f" + std::to_string(i) + ".tmp";
            writeFile(path, "root's secret " + std::to_string(i));
            ::chmod(path.c_str(), 0600);
            TrashedFile where;
            ASSERT_EQ(vv::platform::moveToTrash(path, &where), 0);
            listed.push_back(where);
        }
        vv::platform::forgetOpenFolders();
        ASSERT_TRUE(r::writeLastRemoval(listed, list()));
        entries = listed;
        makeDirs(top + "/work.hers");
        makeDirs(top + "/data.hers/Trash/files");
        makeDirs(top + "/data.hers/Trash/info");
        for (const TrashedFile& f : listed) {
            const std::string name = f.inTrash.substr(f.inTrash.rfind('/') + 1);
            writeFile(top + "/data.hers/Trash/files/" + name, "hers");
            writeFile(top + "/data.hers/Trash/info/" + name + ".trashinfo",
                      vv::platform::trash::trashInfoText(f.original, 0));
        }
        giveToHer(top + "/work.hers");
        giveToHer(top + "/data.hers");
        ::chmod(top.c_str(), 0755);
        ASSERT_EQ(::chown(top.c_str(), kSecondUser, kSecondUser), 0);
        topFd = ::open(top.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(topFd, 0);
    }
    // Puts root's folder back under `name` (her swaps may have left hers there).
    void untangle(const std::string& name) {
        if (ownerOf(top + "/" + name) != 0u) {
            ASSERT_EQ(::renameat2(AT_FDCWD, (top + "/" + name).c_str(), AT_FDCWD, (top + "/" + name + ".hers").c_str(),
                                  RENAME_EXCHANGE),
                      0);
        }
        ASSERT_EQ(ownerOf(top + "/" + name), 0u);
        ASSERT_EQ(ownerOf(top + "/" + name + ".hers"), kSecondUser);
    }
    // Every listed file is in exactly one of its two recorded places (its
    // original folder, root's Trash), whole; her folders hold only her own.
    void expectEveryFileInItsRecordedPlace(std::size_t restored) {
        std::size_t back = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string content = "root's secret " + std::to_string(i);
            const bool atHome = readFile(entries[i].original) == content;
            const bool inTrash = readFile(entries[i].inTrash) == content;
            EXPECT_NE(atHome, inTrash) << entries[i].original;
            back += atHome;
        }
        EXPECT_EQ(back, restored);
        for (const char* folder : {"/work.hers", "/data.hers/Trash/files"})
            for (const std::string& name : namesIn(top + folder)) {
                EXPECT_EQ(ownerOf(top + folder + "/" + name), kSecondUser) << folder << "/" << name;
                EXPECT_EQ(readFile(top + folder + "/" + name), "hers") << folder << "/" << name;
            }
        EXPECT_EQ(namesIn(top + "/data.hers/Trash/files").size(), entries.size()) << "her entries stay hers";
        for (const std::string& name : namesIn(top + "/work"))
            EXPECT_EQ(ownerOf(top + "/work/" + name), 0u) << "none of hers came into root's folder: " << name;
    }
    std::string list() const { return top + ".lst"; }
    r::UndoOutcome undo() { return r::undoLastRemoval(list(), top + ".log"); }

    TempDir dir;
    std::string top;
    int topFd = -1;
    std::optional<std::string> oldDataHome;
    std::vector<TrashedFile> entries;
};

TEST_F(UndoUnderHerFolder, AFolderSwappedBeforeUndoKeepsTheFilesInTheTrash) {
    for (const char* swapped : {"work", "data"}) {
        SCOPED_TRACE(swapped);
        prepare(std::string("top-") + swapped);
        removeRootFiles(3);
        // She puts her look-alike in place of root's folder; root's own
        // folder goes aside, where Undo must not follow it by name either.
        const int rc = vv::test::asSecondUser([fd = topFd, swapped] {
            return ::renameat2(fd, swapped, fd, (std::string(swapped) + ".hers").c_str(), RENAME_EXCHANGE) == 0 ? 0 : 1;
        });
        ASSERT_EQ(rc, 0);

        const r::UndoOutcome outcome = undo();
        EXPECT_TRUE(outcome.restored.empty());
        ASSERT_EQ(outcome.notAsRecorded.size(), 3u);
        EXPECT_EQ(outcome.notAsRecorded[0], entries[0].original);
        EXPECT_TRUE(r::readLastRemoval(list()).empty()) << "a later try meets the same folders";
        untangle(swapped);
        expectEveryFileInItsRecordedPlace(0);
    }
}

TEST_F(UndoUnderHerFolder, FoldersSwappedInATightLoopWhileUndoRunsNeverMisplaceAFile) {
    constexpr int kFiles = 500;
    for (const char* swapped : {"work", "data"}) {
        SCOPED_TRACE(swapped);
        prepare(std::string("race-") + swapped);
        removeRootFiles(kFiles);
        const std::string hers = std::string(swapped) + ".hers";
        vv::test::SecondUserLoop her;
        ASSERT_TRUE(her.start([fd = topFd, swapped, other = hers.c_str()] {
            ::renameat2(fd, swapped, fd, other, RENAME_EXCHANGE);
        }));
        const r::UndoOutcome outcome = undo();
        her.stop();
        untangle(swapped);

        EXPECT_EQ(outcome.restored.size() + outcome.notAsRecorded.size() + outcome.gone.size() +
                      outcome.failed.size() + outcome.placeTaken.size(),
                  std::size_t(kFiles));
        expectEveryFileInItsRecordedPlace(outcome.restored.size());
        // What stayed may be put back by a later Undo or a file manager: its
        // .trashinfo is still there.
        for (const TrashedFile& f : entries)
            if (vv::test::exists(f.inTrash)) {
                EXPECT_TRUE(vv::test::exists(f.info)) << f.inTrash;
            }
        std::printf("[ info ] %s swapped: %zu put back, %zu left in the Trash (folder swapped), %zu gone, %zu failed\n",
                    swapped, outcome.restored.size(), outcome.notAsRecorded.size(), outcome.gone.size(),
                    outcome.failed.size());
    }
}

}  // namespace
