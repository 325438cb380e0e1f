// Putting back what the last removal moved into the Trash: the real "Result"
// page, real files, the real Trash under the test's XDG_DATA_HOME, and a
// second page standing in for the program after a restart.
#include "app/gui/result_page.h"
#include "controls/gui/skin_button.h"
#include "language/mod_language.h"
#include "platform/toolkit.h"
#include "platform/trash_posix.h"
#include "results/gui/found_files_view.h"
#include "results/last_removal.h"
#include "support/removal_fakes.h"
#include "support/scoped_services.h"
#include "support/test_env.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

using vv::platform::MsgResult;
using vv::scan::FoundFile;
using vv::test::exists;
using vv::test::readFile;
using vv::test::TempDir;
using vv::test::writeFile;
namespace r = vv::results;

class Undo : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(vv::language::LoadLanguage(std::string(VV_SOURCE_DIR) + "/data/Lang/English.lng"), 0);
    }
    void SetUp() override {
        for (vv::app::ResultPage* p : {&page, &restarted}) {
            p->logPath = dir / "Dustvane.Log";
            p->undoListPath = dir / "last-removal.lst";
            p->deletingOptions = [this] { return options; };
            p->resize(504, 465);
        }
    }
    std::string addFile(const std::string& name, const std::string& content) {
        writeFile(dir / name, content);
        page.ListView1->addRow(vv::test::listed(name, dir.path()));
        return dir / name;
    }
    // Removes every row through the page, answering Yes.
    void removeAll() {
        page.Command11_Click();
        boxes.answers.push_back(MsgResult::Yes);
        page.Command12_Click();
    }
    // The undo button pressed with the mouse, the question answered `answer`.
    void pressUndo(vv::app::ResultPage& p, MsgResult answer) {
        boxes.answers.push_back(answer);
        boxes.fallback = MsgResult::Ok;
        QTest::mouseClick(p.undoButton, Qt::LeftButton, {}, QPoint(10, 10));
    }
    std::string log() const { return readFile(dir / "Dustvane.Log"); }

    TempDir dir;
    vv::platform::ScriptedMessageBoxes boxes;
    vv::test::ScopedServices services{{}, &boxes};
    vv::app::ResultPage page{nullptr};
    vv::app::ResultPage restarted{nullptr};
    r::DeletingOptions options;
};

TEST_F(Undo, AfterARestartPutsBackWhatItCanAndReportsTheRest) {
    const std::string kept = addFile("kept.tmp", "one"), taken = addFile("taken.tmp", "two"),
                      emptied = addFile("emptied.tmp", "three");
    removeAll();
    ASSERT_FALSE(exists(kept));
    EXPECT_FALSE(page.undoButton->isHidden()) << "the offer follows a removal into the Trash";
    const std::vector<vv::platform::TrashedFile> listed = r::readLastRemoval(dir / "last-removal.lst");
    ASSERT_EQ(listed.size(), 3u);

    // Meanwhile: a new file where taken.tmp was, and emptied.tmp's entry
    // emptied from the Trash by another program.
    writeFile(taken, "new content");
    ASSERT_EQ(std::remove(listed[2].inTrash.c_str()), 0);
    ASSERT_EQ(std::remove(listed[2].info.c_str()), 0);

    // A new run of the program: only the list on disk knows the last press.
    restarted.show();
    ASSERT_FALSE(restarted.undoButton->isHidden());
    pressUndo(restarted, MsgResult::Yes);

    EXPECT_EQ(readFile(kept), "one");
    EXPECT_FALSE(exists(listed[0].info)) << "its .trashinfo goes with it";
    EXPECT_EQ(readFile(taken), "new content") << "never replaced";
    EXPECT_EQ(readFile(listed[1].inTrash), "two") << "left in the Trash";
    EXPECT_TRUE(exists(listed[1].info));
    EXPECT_FALSE(exists(emptied));

    ASSERT_EQ(boxes.shown.size(), 3u);  // the removal's question, the undo's, its report
    EXPECT_EQ(boxes.shown[1].text, "Put back what the last removal moved to the Trash (3 files)?");
    EXPECT_EQ(boxes.shown[2].text,
              "Put back: 1 file.\n\nLeft in the Trash, their place is taken again (1 file):\n" + taken +
                  "\n\nNo longer in the Trash, restored or emptied elsewhere (1 file):\n" + emptied);

    const std::string text = log();
    EXPECT_NE(text.find("\r\nUndo started "), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n[R]kept.tmp" + dir.path() + r::logDateText()), std::string::npos) << text;
    EXPECT_EQ(text.find("[R]taken.tmp"), std::string::npos);

    // Only the file that may still go back stays on offer.
    const auto left = r::readLastRemoval(dir / "last-removal.lst");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].original, taken);
    EXPECT_FALSE(restarted.undoButton->isHidden());
    ASSERT_EQ(std::remove(taken.c_str()), 0);
    pressUndo(restarted, MsgResult::Yes);
    EXPECT_EQ(readFile(taken), "two");
    EXPECT_TRUE(restarted.undoButton->isHidden()) << "nothing left to put back";
}

TEST_F(Undo, AnEntryReusedUnderTheSameNameIsNotOurs) {
    const std::string path = addFile("same.tmp", "ours");
    removeAll();
    const auto listed = r::readLastRemoval(dir / "last-removal.lst");
    ASSERT_EQ(listed.size(), 1u);
    // Another program restores ours, then trashes a different file that
    // lands under the same name in files/.
    ASSERT_EQ(std::rename(listed[0].inTrash.c_str(), path.c_str()), 0);
    ASSERT_EQ(std::remove(path.c_str()), 0);
    writeFile(listed[0].inTrash, "someone else's");

    const r::UndoOutcome outcome = r::undoLastRemoval(dir / "last-removal.lst", dir / "Dustvane.Log");
    EXPECT_TRUE(outcome.restored.empty());
    EXPECT_EQ(outcome.gone, std::vector<std::string>{path});
    EXPECT_FALSE(exists(path));
    EXPECT_EQ(readFile(listed[0].inTrash), "someone else's");
}

// A list written before the folders were recorded: its entries cannot be
// checked against the folders they left and entered, so none is put back.
TEST_F(Undo, AnEntryWithoutItsRecordedFoldersStaysInTheTrashAndIsNamed) {
    const std::string path = addFile("old-list.tmp", "kept safe");
    removeAll();
    const auto listed = r::readLastRemoval(dir / "last-removal.lst");
    ASSERT_EQ(listed.size(), 1u);
    std::string line = r::lastRemovalLine(listed[0]);
    for (int tabs = 0, at = 0; at < int(line.size()); ++at)
        if (line[at] == '\t' && ++tabs == 6) {
            line = line.substr(0, at) + "\r\n";
            break;
        }
    writeFile(dir / "last-removal.lst", line);

    restarted.show();
    ASSERT_FALSE(restarted.undoButton->isHidden());
    pressUndo(restarted, MsgResult::Yes);
    EXPECT_FALSE(exists(path));
    EXPECT_EQ(readFile(listed[0].inTrash), "kept safe");
    EXPECT_TRUE(exists(listed[0].info));
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[2].text, "Put back: 0 files.\n\nLeft in the Trash, their folder or the Trash folder "
                                   "is not the one recorded at the removal (1 file):\n" +
                                       path);
    EXPECT_TRUE(restarted.undoButton->isHidden()) << "a later try could not check it either";
}

TEST_F(Undo, DecliningChangesNothingAndAPermanentRemovalEndsTheOffer) {
    const std::string a = addFile("a.tmp", "a");
    removeAll();
    pressUndo(page, MsgResult::No);
    EXPECT_FALSE(exists(a));
    EXPECT_FALSE(page.undoButton->isHidden());

    options.recycle = false;
    addFile("b.tmp", "b");
    removeAll();
    EXPECT_TRUE(page.undoButton->isHidden()) << "the last press left nothing in the Trash";
    EXPECT_TRUE(r::readLastRemoval(dir / "last-removal.lst").empty());
}

TEST(LastRemovalList, EveryByteOfAPathSurvivesTheList) {
    TempDir dir;
    vv::platform::TrashedFile f{"/tmp/a\tb\r\n%41\xff.tmp",
                                "/t/files/x\xfe",
                                "/t/info/x\xfe.trashinfo",
                                2049,
                                77,
                                1765843200123456789,
                                {2049, 12, 0},
                                {2050, 4000000000, 4294967294u}};
    ASSERT_TRUE(r::writeLastRemoval({f}, dir / "list"));
    const auto back = r::readLastRemoval(dir / "list");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].original, f.original);
    EXPECT_EQ(back[0].inTrash, f.inTrash);
    EXPECT_EQ(back[0].info, f.info);
    EXPECT_EQ(back[0].device, 2049u);
    EXPECT_EQ(back[0].inode, 77u);
    EXPECT_EQ(back[0].changed, 1765843200123456789);
    EXPECT_EQ(back[0].trashFolder, f.trashFolder);
    EXPECT_EQ(back[0].originalFolder, f.originalFolder);
    // A line of six fields, as lists held them before the folders were
    // recorded, reads with both folders unknown (and restores nothing).
    writeFile(dir / "older", "/a\t/b\t/c\t1\t2\t3\r\n");
    const auto older = r::readLastRemoval(dir / "older");
    ASSERT_EQ(older.size(), 1u);
    EXPECT_FALSE(older[0].trashFolder.known());
    EXPECT_FALSE(older[0].originalFolder.known());
    EXPECT_EQ(vv::platform::restoreFromTrash(older[0]), vv::platform::kFolderNotAsRecorded);
    writeFile(dir / "bad", "relative\t/x\t/y\t1\t2\t3\r\n/a\t/b\t/c\tnot-a-number\t2\t3\r\n/a\t/b\t/c\t1\t2\r\n"
              "/a\t/b\t/c\t1\t2\t3\t4\t5\t6\t7\t8\t4294967296\r\n/a\t/b\t/c\t1\t2\t3\t4\t5\t6\t7\t8\r\n");
    EXPECT_TRUE(r::readLastRemoval(dir / "bad").empty()) << "lines we never write are not trusted";
    // The undo offer asks only whether one entry reads.
    EXPECT_FALSE(r::hasLastRemoval(dir / "bad"));
    EXPECT_FALSE(r::hasLastRemoval(dir / "missing"));
    EXPECT_TRUE(r::hasLastRemoval(dir / "list"));
    writeFile(dir / "bad-then-good", "relative\t/x\t/y\t1\t2\t3\r\n" + r::lastRemovalLine(f));
    EXPECT_TRUE(r::hasLastRemoval(dir / "bad-then-good"));
}

// Undo opens the Trash without following a link; a Trash that the user
// reaches through a link of their own is recorded under its own path.
TEST(UndoThroughALink, ATrashReachedThroughTheUsersOwnLinkStillRestores) {
    TempDir dir;
    vv::test::makeDirs(dir / "real-data");
    ASSERT_EQ(::symlink((dir / "real-data").c_str(), (dir / "data").c_str()), 0);
    const std::string old = std::getenv("XDG_DATA_HOME");
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    vv::platform::forgetOpenFolders();
    writeFile(dir / "a.tmp", "back again");
    vv::platform::TrashedFile where;
    const int trashed = vv::platform::moveToTrash(dir / "a.tmp", &where);
    vv::platform::forgetOpenFolders();
    ::setenv("XDG_DATA_HOME", old.c_str(), 1);
    ASSERT_EQ(trashed, 0);
    EXPECT_EQ(where.inTrash.find(dir / "data/"), std::string::npos) << where.inTrash;
    EXPECT_EQ(vv::platform::restoreFromTrash(where), 0);
    EXPECT_EQ(readFile(dir / "a.tmp"), "back again");
    EXPECT_FALSE(exists(where.info));
}

}  // namespace
