// The removal of ticked rows on the real "Result" page: real files in
// temporary folders, the real Trash under the test's XDG_DATA_HOME, scripted
// message boxes, and a scripted event pump that changes the list while the
// walk is running.
#include "language/added_messages.h"
#include "app/gui/result_page.h"
#include "controls/gui/skin_button.h"
#include "language/mod_language.h"
#include "platform/gui/toolkit_qt.h"
#include "platform/path_walk_posix.h"
#include "platform/toolkit.h"
#include "platform/trash_posix.h"
#include "results/gui/found_files_view.h"
#include "results/shell_delete.h"
#include "scan/scan_directories.h"
#include "support/held_file.h"
#include "support/removal_fakes.h"
#include "support/scoped_services.h"
#include "support/second_user.h"
#include "support/test_env.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using vv::platform::MsgButtons;
using vv::platform::MsgIcon;
using vv::platform::MsgResult;
using vv::scan::FoundFile;
using vv::test::exists;
using vv::test::makeDirs;
using vv::test::readFile;
using vv::test::TempDir;
using vv::test::writeFile;
namespace r = vv::results;

// Runs a test's action whenever the removal lets window events run.
class ScriptedPump final : public vv::platform::EventPump {
public:
    // May stay empty, in which case pumping does nothing. Tests whose action captures loop
    // variables by reference reset it to nullptr before those variables go away.
    std::function<void()> onPump;
    void pumpOnce() override {
        if (onPump) onPump();
    }
};

// Uses lstat, so a link is judged itself and not by its target; a dangling link still counts, and
// a missing path gives false.
bool isLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Counts matches that do not overlap, stepping past each one by the needle's length. The needle
// must not be empty, or the position would stand still and the loop would not end.
size_t occurrences(const std::string& text, const std::string& needle) {
    size_t n = 0;
    for (size_t pos = 0; (pos = text.find(needle, pos)) != std::string::npos; pos += needle.size()) ++n;
    return n;
}

// True when the home trash holds an entry whose .trashinfo names `path`.
bool inTrash(const std::string& path) {
    // Looks at the .trashinfo records, not the trashed files, because a trashed file may be stored
    // under another name while its record keeps the original path.
    const std::string info = vv::platform::trash::homeTrashPath() + "/info";
    // The path is encoded as the record stores it, so line breaks and bytes that are not UTF-8
    // compare correctly. The closing newline keeps /x/a from matching a record for /x/a.tmp.
    const std::string wanted = "Path=" + vv::platform::trash::percentEncodePath(path) + "\n";
    DIR* dir = ::opendir(info.c_str());
    // A Trash without an info folder holds no entries, so this is a plain false and not an error.
    if (!dir) return false;
    bool found = false;
    while (dirent* e = ::readdir(dir))
        if (e->d_name[0] != '.' && readFile(info + "/" + e->d_name).find(wanted) != std::string::npos) found = true;
    ::closedir(dir);
    return found;
}

// Drives the real page with scripted message boxes and a scripted pump. A test adds files and
// their rows, ticks some, presses the removal button, then compares the disk, the Trash, the list,
// the log and the boxes shown.
class Removal : public ::testing::Test {
public:  // the cases of a table reach in through a reference
    // The tests compare box texts with LangText, so the English texts are loaded once, before the
    // first test of the suite; LoadLanguage returns 0 on success.
    static void SetUpTestSuite() {
        ASSERT_EQ(vv::language::LoadLanguage(std::string(VV_SOURCE_DIR) + "/data/Lang/English.lng"), 0);
    }
    void SetUp() override {
        pump.setInterval(std::chrono::microseconds(0));  // every pump call reaches the script
        page.logPath = dir / "Dustvane.Log";
        page.menuButtonsEnabled = [this](bool on) { menuCalls.push_back(on); };
        // The page asks for the options through this callback, so a test can change the fixture's
        // options between two presses and have the next one follow them.
        page.deletingOptions = [this] { return options; };
        // As in the window: the scan page's live list shows the same findings.
        page.ListView1->rows()->shareFindings(*live.rows());
    }

    // A real file in the fixture folder and its row; returns the full path.
    std::string addFile(const std::string& name, const std::string& folder = {}) {
        // An empty folder argument means the fixture's own folder. The file must be on disk before
        // its row is made, since listing it takes down what the removal later compares with.
        const std::string where = folder.empty() ? dir.path() : folder;
        writeFile(where + "/" + name, "junk");
        r::addFoundFileRows(&live, page.ListView1, vv::test::listed(name, where));
        return where + "/" + name;
    }
    void tick(int row, bool on = true) {
        rows().setChecked(row, on);
    }
    std::vector<std::string> rowNames() const {
        std::vector<std::string> names;
        for (int i = 0; i < rows().count(); ++i) names.push_back(rows().file(i).name);
        return names;
    }
    r::FoundFilesModel& rows() const { return *page.ListView1->rows(); }
    std::string log() const { return readFile(page.logPath); }
    // Answers the removal's question with `answer` and presses the button.
    void press(MsgResult answer = MsgResult::Yes) {
        // Pushed to the front because the removal question is the first box to appear; answers
        // already queued remain behind it. On an empty list no question comes, and the answer
        // stays in the queue.
        boxes.answers.push_front(answer);
        page.Command12_Click();
    }
    // The count line, then what the press did with the files that went
    // (every fixture file is 4 bytes).
    std::string closingMessage(int count, std::uint64_t freed) {
        std::string text = "[" + std::to_string(count) + "] Files not Removed may be in use...";
        // With nothing freed the message ends after the count line, which is what a press that
        // removed no file shows.
        if (freed == 0) return text;
        // The number of files is worked out from the bytes: 12 freed bytes mean 3 files of 4
        // bytes. They are entered as trashed or deleted to suit the current options, and
        // removedText words the rest.
        r::RemovalOutcome went;
        (options.recycle ? went.trashed : went.deleted) = int(freed / 4);
        (options.recycle ? went.trashedBytes : went.deletedBytes) = freed;
        return text + "\n" + r::removedText(went);
    }

    TempDir dir;
    r::FoundFilesView live{r::FoundFilesModel::Layout::Live, nullptr};
    vv::app::ResultPage page{nullptr};
    vv::platform::ScriptedMessageBoxes boxes;
    ScriptedPump pump;
    // Declared after the boxes and the pump it points to, so it is destroyed before them and does
    // not outlive what it refers to.
    vv::test::ScopedServices services{{}, &boxes, &pump};
    r::DeletingOptions options;
    std::vector<bool> menuCalls;
};

TEST_F(Removal, FirstAndThirdOfThreeGoToTheTrash) {
    const std::string a = addFile("a.tmp"), b = addFile("b.tmp"), c = addFile("c.tmp");
    tick(0);
    tick(2);
    press();

    ASSERT_EQ(boxes.shown.size(), 1u) << "the question only; no closing message";
    // Two ticked files of 4 bytes each give the 8 bytes; the unticked b.tmp counts in neither
    // number.
    EXPECT_EQ(boxes.shown[0].text, vv::language::LangText(43) + "\n\n2 files (8 bytes) will be moved to the Trash.");
    EXPECT_EQ(boxes.shown[0].title, vv::language::LangText(42));
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Question);
    EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
    EXPECT_FALSE(exists(a));
    EXPECT_TRUE(exists(b));
    EXPECT_FALSE(exists(c));
    EXPECT_TRUE(inTrash(a));
    EXPECT_TRUE(inTrash(c));
    EXPECT_FALSE(inTrash(b));
    EXPECT_EQ(rowNames(), std::vector<std::string>{"b.tmp"});
    // The bar counts the ticked files and ends full; the lines say the
    // removal is over.
    EXPECT_EQ(page.p->maximum(), 2);
    // A maximum of 2 with three rows in the list shows that the bar is scaled to the ticked files
    // and not to all rows.
    EXPECT_EQ(page.p->value(), 2);
    EXPECT_FALSE(page.p->isHidden());
    EXPECT_EQ(page.Label40->text(), "All Junk Files was Removed");
    EXPECT_TRUE(page.p2->text().isEmpty());
    EXPECT_EQ(menuCalls, std::vector<bool>{false}) << "disabled, and left so until Finish";

    const std::string text = log();
    ASSERT_EQ(text.rfind("Removal started ", 0), 0u);
    // One header and two entries make three line ends.
    EXPECT_EQ(occurrences(text, "\r\n"), 3u);
    // The CR LF in front of the mark ties the match to the start of a line, so an entry run on to
    // the header would not pass.
    const size_t first = text.find("\r\n[X]a.tmp" + dir.path() + r::logDateText());
    const size_t third = text.find("\r\n[X]c.tmp" + dir.path());
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_NE(third, std::string::npos) << text;
    EXPECT_LT(first, third);
    EXPECT_EQ(text.find("b.tmp"), std::string::npos);
    // Each entry is exactly mark, name, folder, date, time and CR LF.
    const std::string entryPrefix = "[X]c.tmp" + dir.path() + r::logDateText();
    const size_t start = text.find(entryPrefix);
    ASSERT_NE(start, std::string::npos);
    // An entry has no separators, so the time is whatever follows the known prefix, less the two
    // characters of the final CR LF. This works because c.tmp is the last entry in the log.
    const std::string time = text.substr(start + entryPrefix.size(), text.size() - start - entryPrefix.size() - 2);
    EXPECT_TRUE(QString::fromStdString(time).contains(QRegularExpression(QStringLiteral("^\\d{1,2}:\\d{2}:\\d{2}"))))
        << time;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

TEST_F(Removal, PermanentWithEveryRowTickedFillsTheBar) {
    options.recycle = false;
    const std::string a = addFile("p1.tmp"), b = addFile("p2.tmp");
    // Ticks every row, as the Select All button does.
    page.Command11_Click();
    press();

    EXPECT_FALSE(exists(a));
    EXPECT_FALSE(exists(b));
    EXPECT_FALSE(inTrash(a)) << "permanent means not in the Trash";
    EXPECT_FALSE(inTrash(b));
    EXPECT_EQ(page.ListView1->rows()->count(), 0);
    // Compared with its own maximum, so the check holds however many files were ticked.
    EXPECT_EQ(page.p->value(), page.p->maximum());
    EXPECT_EQ(page.Label40->text(), "All Junk Files was Removed");
    EXPECT_TRUE(page.p2->text().isEmpty());
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(Removal, ADeclinedConfirmationKeepsTheFileButNotItsRow) {
    options.confirm = true;
    const std::string a = addFile("c1.tmp"), b = addFile("c2.tmp");
    page.Command11_Click();
    // In order: the removal question, the confirmation for c1.tmp, the confirmation for c2.tmp.
    // The button handler is called directly because press would push one more answer in front.
    boxes.answers = {MsgResult::Yes, MsgResult::Yes, MsgResult::No};
    page.Command12_Click();

    EXPECT_FALSE(exists(a));
    EXPECT_TRUE(exists(b));
    // A declined file counts as handled, so its row goes although the file stays.
    EXPECT_EQ(page.ListView1->rows()->count(), 0);
    EXPECT_NE(log().find("[X]c2.tmp"), std::string::npos) << "the entry is written before the delete";
    // The removal question, two confirmations and the closing message. The last one appears
    // because one file was not removed.
    ASSERT_EQ(boxes.shown.size(), 4u);
    EXPECT_EQ(boxes.shown[1].text, r::confirmDeleteText(a, true));
    EXPECT_EQ(boxes.shown[1].icon, MsgIcon::Question);
    EXPECT_EQ(boxes.shown[1].buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes.shown[2].text, r::confirmDeleteText(b, true));
    // One file stayed and the 4 bytes of c1.tmp went to the Trash.
    EXPECT_EQ(boxes.shown[3].text, closingMessage(1, 4));
    EXPECT_EQ(boxes.shown[3].text, "[1] Files not Removed may be in use...\n"
                                   "Moved to the Trash: 1 file, 4 bytes (space comes back when the Trash is emptied)");
    EXPECT_EQ(boxes.shown[3].icon, MsgIcon::Information);
    EXPECT_EQ(boxes.shown[3].title, vv::platform::kApplicationTitle);
}

TEST_F(Removal, WithoutConfirmationNoPerFileQuestionIsAsked) {
    options.recycle = false;
    addFile("q.tmp");
    tick(0);
    press();
    // The removal question alone: nothing failed, so no closing message follows either.
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(page.ListView1->rows()->count(), 0);
}

// A file that changed after the scan: the delete fails, the user sees why,
// the file counts as not removed, and nothing but the ticked path is touched.
TEST_F(Removal, FilesChangedAfterTheScanAreCountedAndNothingElseIsTouched) {
    struct Case {
        const char* what;
        // Receives the listed path and a second folder, which the rename uses as its destination.
        std::function<void(const std::string& path, const std::string& other)> change;
        int error;
    };
    const Case cases[] = {
        {"deleted outside the program", [](const std::string& p, const std::string&) { ::unlink(p.c_str()); }, ENOENT},
        {"renamed", [](const std::string& p, const std::string& o) { ::rename(p.c_str(), (o + "/renamed.tmp").c_str()); }, ENOENT},
        {"replaced by a folder", [](const std::string& p, const std::string&) {
             ::unlink(p.c_str());
             // The name has to be free before a folder can take it, hence the unlink first. The
             // file inside shows later whether the folder's contents were touched.
             makeDirs(p);
             writeFile(p + "/keep.txt", "k");
         }, EISDIR},
    };
    for (bool recycle : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (recycle ? " (trash)" : " (permanent)"));
            TempDir other;
            options.recycle = recycle;
            boxes.shown.clear();
            // Each round uses the same name, so the loop ends by clearing the path; otherwise the
            // folder left by the last case would block the next round's file.
            const std::string path = addFile("gone.tmp");
            tick(0);
            // Runs after the row is listed and before the press, which is the gap between scan and
            // removal that this test is about.
            c.change(path, other.path());
            press();
            // The removal question, the error for this file and the closing count.
            ASSERT_EQ(boxes.shown.size(), 3u);
            EXPECT_EQ(boxes.shown[1].text, r::deleteErrorText(path, c.error));
            EXPECT_EQ(boxes.shown[1].icon, MsgIcon::Critical);
            EXPECT_EQ(boxes.shown[2].text, closingMessage(1, 0));
            EXPECT_EQ(page.ListView1->rows()->count(), 0);
            if (c.error == EISDIR) {
                EXPECT_EQ(readFile(path + "/keep.txt"), "k");
            }
            if (std::string(c.what) == "renamed") {
                // The file itself still exists under its new name: the removal went by the listed
                // path and did not go looking for the file.
                EXPECT_TRUE(exists(other / "renamed.tmp"));
            }
            ::system(("rm -rf '" + path + "'").c_str());
        }
    }
}

// After the scan, the name a row lists comes to hold another file: one the
// second user of the machine put there in her folder (a new file, or a link
// to a file of root's), or the listed file rewritten. It stays, the user
// reads that it changed since the scan, and it counts as not removed.
TEST_F(Removal, AFileThatIsNoLongerTheOneListedStays) {
    // Giving the folder away and switching to another user both need root, so any other account
    // skips the test.
    if (::geteuid() != 0) GTEST_SKIP() << "the second user is played by a child that root turns into uid 65534";
    const std::string hers = dir / "hers";
    makeDirs(hers);
    ASSERT_EQ(::chown(hers.c_str(), vv::test::kSecondUser, vv::test::kSecondUser), 0);
    writeFile(dir / "root-only.txt", "root's own");
    const std::string rootFile = dir / "root-only.txt";
    // Opened by root before the child is forked. The child works relative to this descriptor, so
    // she needs rights on her own folder but not on the folders above it.
    const int hersFd = ::open(hers.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(hersFd, 0);
    // What she does, with system calls only (she runs in a forked child).
    auto plant = [hersFd](const char* content) {
        // Calls that may fail harmlessly are not checked: in the first round there is no junk.tmp
        // to move aside. The result is 0 only when the new file was created and fully written.
        return vv::test::asSecondUser([hersFd, content] {
            ::renameat(hersFd, "junk.tmp", hersFd, "aside");  // keeps the old inode from being reused
            // O_EXCL insists on a new file, so the call fails instead of reusing one that is still
            // there. The earlier file exists as "aside" until this one has been made.
            const int fd = ::openat(hersFd, "junk.tmp", O_WRONLY | O_CREAT | O_EXCL, 0644);
            const bool ok = fd >= 0 && ::write(fd, content, std::strlen(content)) == ssize_t(std::strlen(content));
            ::close(fd);
            ::unlinkat(hersFd, "aside", 0);
            return ok ? 0 : 1;
        });
    };
    const std::string rootPath = rootFile;
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> meanwhile;
        bool link;
    };
    const Case cases[] = {
        {"re-created by her", [&](const std::string&) { ASSERT_EQ(plant("her new file"), 0); }, false},
        {"replaced by her link to a file of root's",
         [&](const std::string&) {
             ASSERT_EQ(vv::test::asSecondUser([hersFd, target = rootPath.c_str()] {
                           ::unlinkat(hersFd, "junk.tmp", 0);
                           // symlinkat does not replace an existing name, so the old file is
                           // unlinked first. The child's exit value tells the parent whether the
                           // link was made.
                           return ::symlinkat(target, hersFd, "junk.tmp") == 0 ? 0 : 1;
                       }),
                       0);
         },
         true},
        {"rewritten in place", [](const std::string& path) { writeFile(path, "grown meanwhile"); }, false},
    };
    for (bool recycle : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (recycle ? " (trash)" : " (permanent)"));
            options.recycle = recycle;
            boxes.shown.clear();
            // Starts every round from a fresh regular file of hers, whatever the round before left
            // under the name, a link included.
            ASSERT_EQ(plant("her junk"), 0);
            const std::string path = hers + "/junk.tmp";
            r::addFoundFileRows(&live, page.ListView1, vv::test::listed("junk.tmp", hers));
            tick(0);
            c.meanwhile(path);
            // Read after the change and before the press, so the later comparison shows that the
            // removal altered nothing. For the link case this reads root's file through the link.
            const std::string now = readFile(path);
            press();

            ASSERT_EQ(boxes.shown.size(), 3u);
            EXPECT_EQ(boxes.shown[1].text, "'" + path + "' was not removed: it changed since the scan.");
            EXPECT_EQ(boxes.shown[2].text, closingMessage(1, 0));
            EXPECT_EQ(readFile(path), now);
            // The contents alone would look the same if the link had been replaced by a copy of
            // its target, so its kind is checked as well.
            EXPECT_EQ(isLink(path), c.link);
            EXPECT_FALSE(inTrash(path));
            EXPECT_EQ(readFile(rootFile), "root's own");
            EXPECT_EQ(rows().count(), 0);
        }
    }
    ::close(hersFd);
}

TEST_F(Removal, AFolderOnThePathReplacedByALinkIsNotFollowed) {
    for (bool recycle : {true, false}) {
        SCOPED_TRACE(recycle ? "trash" : "permanent");
        options.recycle = recycle;
        boxes.shown.clear();
        TempDir elsewhere;
        // The link's target holds a file of the same name, so a removal that followed the link
        // would find and destroy this one.
        writeFile(elsewhere / "a.tmp", "precious");
        makeDirs(dir / "sub");
        addFile("a.tmp", dir / "sub");
        tick(0);
        // The real folder has to go first, because symlink fails when the name is taken. The link
        // is removed at the end of the round so that the next one can make a real folder again.
        ASSERT_EQ(::system(("rm -rf '" + (dir / "sub") + "'").c_str()), 0);
        ASSERT_EQ(::symlink(elsewhere.path().c_str(), (dir / "sub").c_str()), 0);
        press();
        EXPECT_EQ(readFile(elsewhere / "a.tmp"), "precious");
        ASSERT_EQ(boxes.shown.size(), 3u);
        // The row counts as not removed, and nothing was freed.
        EXPECT_EQ(boxes.shown[2].text, closingMessage(1, 0));
        ::unlink((dir / "sub").c_str());
    }
}

// A scan started from a link (a home folder or $TMPDIR reached through one)
// lists paths that removal can reach without following a link: every finding
// goes, into the Trash and for good, and a folder swapped for a link after
// the scan is still refused.
TEST_F(Removal, EveryFindingOfAScanStartedThroughALinkIsRemoved) {
    for (bool recycle : {true, false}) {
        SCOPED_TRACE(recycle ? "trash" : "permanent");
        options.recycle = recycle;
        boxes.shown.clear();
        TempDir real;
        makeDirs(real / "sub/deeper");
        makeDirs(real / "swapped");
        for (const char* f : {"a.tmp", "sub/b.tmp", "sub/deeper/c.tmp", "swapped/d.tmp"}) writeFile(real / f, "junk");
        const std::string link = dir / "through-link";
        // The scan will start from this link, while the files lie in a temporary folder of their
        // own.
        ASSERT_EQ(::symlink(real.path().c_str(), link.c_str()), 0);

        vv::scan::cScanDirectories scanner;
        // Size and identity are read from the scanner inside the callback, while they still
        // describe the file being reported. The row goes to the result list alone; the live list
        // is not needed here.
        scanner.CurrentFile = [&](const std::string& file, const std::string& folder, bool&) {
            page.ListView1->addRow(
                FoundFile{file, scanner.CurrentFileSize(), folder, scanner.CurrentFileIdentity()});
        };
        // The start path crosses the link and then climbs back with "..", so it has to be resolved
        // properly before it can name the folder holding all four files.
        scanner.BeginScanning(link + "/sub/..", std::string("*.tmp"));
        ASSERT_EQ(rows().count(), 4);
        for (int i = 0; i < rows().count(); ++i) tick(i);

        TempDir elsewhere;
        writeFile(elsewhere / "d.tmp", "precious");
        // Swapped after the scan, so the row for d.tmp now names a path that runs through a link.
        ASSERT_EQ(::system(("rm -rf '" + (real / "swapped") + "'").c_str()), 0);
        ASSERT_EQ(::symlink(elsewhere.path().c_str(), (real / "swapped").c_str()), 0);
        press();
        for (const char* f : {"a.tmp", "sub/b.tmp", "sub/deeper/c.tmp"}) {
            EXPECT_FALSE(exists(real / f)) << f;
            // The Trash record is expected to name the resolved path, so the temporary folder is
            // resolved as well in case it is itself reached through a link. With a null buffer
            // realpath allocates the result, which is why it is freed.
            char* resolved = ::realpath(real.path().c_str(), nullptr);
            EXPECT_EQ(inTrash(std::string(resolved) + "/" + f), recycle) << f;
            std::free(resolved);
        }
        EXPECT_EQ(readFile(elsewhere / "d.tmp"), "precious");
        ASSERT_EQ(boxes.shown.size(), 3u);
        // Three files of 4 bytes went and d.tmp stayed.
        EXPECT_EQ(boxes.shown[2].text, closingMessage(1, 12));
        ::unlink(link.c_str());
        ::unlink((real / "swapped").c_str());
        rows().clear();
    }
}

TEST_F(Removal, ALinkRowRemovesTheLinkAndNeverItsTarget) {
    TempDir elsewhere;
    writeFile(elsewhere / "target.txt", "precious");
    for (bool recycle : {true, false}) {
        SCOPED_TRACE(recycle ? "trash" : "permanent");
        options.recycle = recycle;
        // A different name per round, because the first round's Trash record stays and would make
        // the permanent round look trashed.
        const std::string link = dir / (recycle ? "l1.tmp" : "l2.tmp");
        ASSERT_EQ(::symlink((elsewhere / "target.txt").c_str(), link.c_str()), 0);
        page.ListView1->addRow(vv::test::listed(recycle ? "l1.tmp" : "l2.tmp", dir.path()));
        tick(0);
        press();
        // Checked on the link itself: a test that followed links would speak about the target,
        // which must survive.
        EXPECT_FALSE(isLink(link));
        EXPECT_EQ(readFile(elsewhere / "target.txt"), "precious");
        EXPECT_EQ(inTrash(link), recycle);
    }
}

TEST_F(Removal, NamesThatAreNotUtf8AreDeletedByTheirOwnBytesOnly) {
    // Both names show as the same text; only the ticked one may go.
    for (bool recycle : {true, false}) {
        SCOPED_TRACE(recycle ? "trash" : "permanent");
        options.recycle = recycle;
        TempDir d;
        const std::string ticked = addFile("\xff\xfe.tmp", d.path());
        const std::string twin = addFile("\xfe\xff.tmp", d.path());
        // Makes sure the two rows really look alike; if they differed on screen, the rest of the
        // test would prove nothing about telling names apart by their bytes.
        ASSERT_EQ(rows().text(0, 1), rows().text(1, 1));
        tick(0);
        press();
        EXPECT_FALSE(exists(ticked));
        EXPECT_TRUE(exists(twin));
        EXPECT_EQ(inTrash(ticked), recycle);
        // The row that remains is compared by its stored bytes, as its displayed text could not
        // tell it from the removed one.
        EXPECT_EQ(rowNames(), std::vector<std::string>{"\xfe\xff.tmp"});
        EXPECT_NE(log().find("[X]\xff\xfe.tmp" + d.path()), std::string::npos) << "bytes as stored";
        page.ListView1->rows()->clear();
    }
}

// A name may hold line breaks: the log keeps one line per entry, written
// in the escaped form, and the file itself is what goes.
TEST_F(Removal, LineBreaksInANameOrFolderNeverSplitTheLog) {
    // The folder carries a CR and the file name an LF followed by an entry mark, so written raw
    // the name would start what looks like a second entry.
    const std::string folder = dir / "cr\rfolder";
    makeDirs(folder);
    const std::string path = addFile("x\n[X]forged.tmp", folder);
    tick(0);
    press();
    EXPECT_FALSE(exists(path));
    EXPECT_TRUE(inTrash(path));
    const std::string text = log();
    EXPECT_EQ(occurrences(text, "\r\n"), 2u) << "a header and one entry";
    // Two CR LF pairs, two LF and two CR in total: every one of them belongs to a pair, so no
    // stray line break came from the names.
    EXPECT_EQ(occurrences(text, "\n"), 2u) << "no other line end";
    EXPECT_EQ(occurrences(text, "\r"), 2u);
    // The escapes are two ordinary characters each, a backslash and a letter, and the whole entry
    // stays on the line after the header.
    EXPECT_NE(text.find("\r\n[X]x\\n[X]forged.tmp" + dir.path() + "/cr\\rfolder"), std::string::npos) << text;
}

// Folders renamed or replaced while the removal runs: every delete goes by
// the path its row names, found afresh, so it never acts on a folder that
// merely used to have that name, nor records a Path the file was never at;
// and a file made anew under the row's name there is not the file listed.
TEST_F(Removal, AFolderRenamedDuringTheRemovalNeverSendsALaterDeleteElsewhere) {
    struct Case {
        const char* what;
        bool recreate;  // a new folder of the old name, holding a file of the row's name
    };
    // Runs everything twice, once with openat2 and once with the walk through the path's
    // components, since both ways of reaching a folder have to give the same results.
    for (bool walkOnly : {false, true}) {
        vv::platform::forceComponentWalkForTesting(walkOnly);
        for (bool recycle : {true, false}) {
            for (const Case& c : {Case{"renamed", false}, Case{"renamed and made anew", true}}) {
                SCOPED_TRACE(std::string(c.what) + (recycle ? ", trash" : ", permanent") +
                             (walkOnly ? ", component walk" : ", openat2"));
                options.recycle = recycle;
                boxes.shown.clear();
                rows().clear();
                TempDir d;
                makeDirs(d / "sub");
                const std::string first = addFile("a.tmp", d / "sub");
                const std::string second = addFile("b.tmp", d / "sub");
                page.Command11_Click();
                bool done = false;
                pump.onPump = [&] {
                    // Waits for the first pump after a.tmp has gone, then acts once. That places
                    // the rename between the two deletes, with b.tmp still to come.
                    if (done || exists(first)) return;
                    done = true;
                    ASSERT_EQ(::rename((d / "sub").c_str(), (d / "moved").c_str()), 0);
                    if (c.recreate) {
                        makeDirs(d / "sub");
                        // Same path as the listed b.tmp but another file, so a removal that
                        // trusted the name alone would take it.
                        writeFile(second, "new");
                    }
                };
                press();
                // The action refers to variables of this loop round, so it is dropped before they
                // go out of scope.
                pump.onPump = nullptr;
                EXPECT_EQ(readFile(d / "moved/b.tmp"), "junk") << "the renamed folder is left alone";
                EXPECT_FALSE(inTrash(d / "moved/b.tmp"));
                if (c.recreate) {
                    EXPECT_EQ(readFile(second), "new") << "made anew under the row's name: not the file listed";
                    EXPECT_FALSE(inTrash(second));
                    ASSERT_EQ(boxes.shown.size(), 3u);
                    EXPECT_EQ(boxes.shown[1].text, r::deleteErrorText(second, vv::platform::kChangedSinceListed));
                    // a.tmp went before the rename and gives the 4 freed bytes; b.tmp is the one
                    // that stayed.
                    EXPECT_EQ(boxes.shown[2].text, closingMessage(1, 4));
                } else {
                    EXPECT_FALSE(inTrash(second)) << "no entry for a place the file never was";
                    ASSERT_EQ(boxes.shown.size(), 3u);
                    // The old folder name no longer exists, so opening the path afresh finds
                    // nothing, though the file lives on in the renamed folder.
                    EXPECT_EQ(boxes.shown[1].text, r::deleteErrorText(second, ENOENT));
                    EXPECT_EQ(boxes.shown[2].text, closingMessage(1, 4));
                }
            }
        }
    }
    // The switch outlives this test, so it is put back for whichever test runs next.
    vv::platform::forceComponentWalkForTesting(false);
}

// The real message box: the user must read the real name. "<b>x</b>.old"
// shown as markup would read as "x.old" in bold.
TEST_F(Removal, ConfirmFileDeleteShowsTheNameAsItIsInTheRealBox) {
    vv::platform::QtMessageBoxes realBoxes;
    vv::platform::setMessageBoxService(&realBoxes);
    options.confirm = true;
    // A file name cannot contain a slash, so the closing tag is spread over two names: the folder
    // "<b>x<" and the file "b>.old" join into a path that reads as markup.
    makeDirs(dir / "<b>x<");
    const std::string path = addFile("b>.old", dir / "<b>x<");
    ASSERT_EQ(path, dir / "<b>x</b>.old");
    tick(0);
    struct Seen { QString title, text; Qt::TextFormat format; };
    std::vector<Seen> seen;
    QTimer answerer;
    // The button handler blocks while a box is open, so the answers come from a timer that fires
    // inside the box's own event loop.
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Between two boxes there may be no active message box, or one not shown yet; the timer
        // then simply tries again on its next tick.
        if (!box || !box->isVisible()) return;
        // Qt gives the text label of a message box this object name, which is how its text and
        // format can be read.
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        seen.push_back({box->windowTitle(), label ? label->text() : QString(),
                        label ? label->textFormat() : Qt::AutoText});
        const bool confirmation = box->windowTitle() == QString::fromStdString(r::confirmDeleteTitle());
        QAbstractButton* button = box->button(confirmation ? QMessageBox::No : QMessageBox::Yes);
        // The closing message has no Yes button, so the search falls back to OK.
        if (!button) button = box->button(QMessageBox::Ok);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    });
    answerer.start(20);
    page.Command12_Click();
    answerer.stop();
    // The scripted boxes go back in before the local ones are destroyed, so the service does not
    // point at a dead object.
    vv::platform::setMessageBoxService(&boxes);

    EXPECT_TRUE(exists(path)) << "declined in the real box";
    ASSERT_EQ(seen.size(), 3u) << "the removal question, the confirmation, the count";
    EXPECT_EQ(seen[1].title, QString::fromStdString(r::confirmDeleteTitle()));
    EXPECT_TRUE(seen[1].text.contains(QLatin1String("'") + QString::fromStdString(path) + QLatin1String("'")))
        << seen[1].text.toStdString();
    for (const Seen& box : seen) EXPECT_EQ(box.format, Qt::PlainText) << box.text.toStdString();
    // The one file was declined and nothing was freed, so the message is the count line alone.
    EXPECT_EQ(seen[2].text, QString::fromStdString(closingMessage(1, 0)));
}

TEST_F(Removal, NoRowsNoAnswerOrNothingTickedTouchNothingButStillLog) {
    press();  // empty list
    EXPECT_TRUE(boxes.shown.empty()) << "an empty list asks nothing";
    // The Yes queued by the press above was not used up, since no question came; cleared so it
    // cannot answer a later box.
    boxes.answers.clear();

    const std::string a = addFile("n1.tmp"), b = addFile("n2.tmp");
    tick(0);
    press(MsgResult::No);
    EXPECT_TRUE(exists(a));
    EXPECT_EQ(page.ListView1->rows()->count(), 2);
    // Answering No leaves the tick as well as the row, so the user can press again without
    // choosing anew.
    EXPECT_EQ(page.ListView1->rows()->isChecked(0), true);

    tick(0, false);
    press(MsgResult::Yes);
    EXPECT_TRUE(exists(a));
    EXPECT_TRUE(exists(b));
    EXPECT_EQ(page.ListView1->rows()->count(), 2);
    EXPECT_TRUE(page.p->isHidden()) << "nothing handled: the bar stays hidden";

    EXPECT_EQ(boxes.shown.size(), 2u) << "two questions, no closing message";
    EXPECT_EQ(log().find("[X]"), std::string::npos);
    // The header is written on each press, before it is known whether anything will be removed: on
    // an empty list, on No and with nothing ticked.
    EXPECT_EQ(occurrences(log(), "Removal started "), 3u);
    EXPECT_EQ(menuCalls, (std::vector<bool>{false, false, false}));
}

TEST_F(Removal, ThreePressesLogThreeHeadersAndOneEntryInOrder) {
    press();
    addFile("o1.tmp");
    tick(0);
    // The unused Yes from the first press is still queued, but this No is put in front of it and
    // is taken first.
    press(MsgResult::No);
    press(MsgResult::Yes);
    const std::string text = log();
    const size_t h1 = text.find("Removal started ");
    const size_t h2 = text.find("Removal started ", h1 + 1);
    const size_t h3 = text.find("Removal started ", h2 + 1);
    const size_t entry = text.find("[X]o1.tmp");
    ASSERT_NE(h3, std::string::npos);
    // The first two presses removed nothing, so the entry can only stand below the third header.
    EXPECT_GT(entry, h3);
    EXPECT_EQ(occurrences(text, "\r\n"), 4u);
}

TEST_F(Removal, NoFileLeavesWithoutItsLogEntryAndTheUserIsToldOnce) {
    // Opening a folder for writing fails with EISDIR even for root, which makes this a dependable
    // way to have no log.
    makeDirs(page.logPath);  // a folder where the log should be
    const std::string a = addFile("w.tmp"), b = addFile("x.tmp");
    tick(0);
    tick(1);
    press();
    EXPECT_TRUE(exists(a));
    EXPECT_TRUE(exists(b));
    EXPECT_FALSE(inTrash(a));
    // Two files fail for the same reason, yet the log is mentioned once; a box per file would make
    // four.
    ASSERT_EQ(boxes.shown.size(), 3u) << "question, one word about the log, closing count";
    EXPECT_EQ(boxes.shown[1].text, r::logNotWrittenText(page.logPath + " could not be opened: Is a directory"))
        << "names the file and the real cause, not a full disk";
    EXPECT_EQ(boxes.shown[2].text, closingMessage(2, 0));
    EXPECT_TRUE(rowNames().empty()) << "handled rows leave the list as always";
}

// Window events run during the walk; whatever they do to the list, only a
// row that is still ticked when its turn comes loses its file.
TEST_F(Removal, ChangesToTheListDuringTheWalkNeverDeleteAnUntickedFile) {
    // The action takes the fixture as a parameter and starts from the first pump, while f0 is
    // being handled and before it is deleted. Rows 0 and 2 are ticked at the start, so without any
    // change f0 and f2 go and f1 stays.
    struct Case {
        const char* what;
        std::function<void(Removal&)> onFirstPump;
        std::vector<bool> removed;  // files 0-2 afterwards
        std::vector<std::string> rows;
        int notRemoved;
    };
    // Ticks are read again as the walk reaches each row, so f1 goes once Select All ticks it. A
    // row added after the start is not visited even when ticked, so late.tmp stays.
    const Case cases[] = {
        {"a later row unticked", [](Removal& t) { t.tick(2, false); }, {true, false, false}, {"f1", "f2"}, 0},
        // Unticked while its file is handled: the user changed their mind,
        // which is neither a failure nor a reason to drop the row.
        {"the row being handled unticked", [](Removal& t) { t.tick(0, false); }, {false, false, true}, {"f0", "f1"}, 0},
        {"the list cleared", [](Removal& t) { t.page.ListView1->rows()->clear(); }, {false, false, false}, {}, 0},
        {"a ticked row added", [](Removal& t) {
             t.addFile("late.tmp");
             t.tick(t.page.ListView1->rows()->count() - 1);
         }, {true, false, true}, {"f1", "late.tmp"}, 0},
        {"a later ticked row taken out", [](Removal& t) { t.rows().removeById(t.rows().id(t.rows().count() - 1)); },
         {true, false, false}, {"f1"}, 0},
        {"a row ticked by select all", [](Removal& t) { t.page.Command11_Click(); }, {true, true, true}, {}, 0},
        {"Delete pressed again", [](Removal& t) { t.press(); }, {true, false, true}, {"f1"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both lists and the queued answers are emptied for each case, since a nested press can
        // leave an unused Yes behind.
        page.ListView1->rows()->clear();
        live.rows()->clear();
        boxes.shown.clear();
        boxes.answers.clear();
        TempDir d;
        std::vector<std::string> paths;
        for (const char* name : {"f0", "f1", "f2"}) paths.push_back(addFile(name, d.path()));
        tick(0);
        tick(2);
        bool done = false;
        pump.onPump = [&] {
            if (done) return;
            // Set before the action runs, so an action that pumps again, as a nested press might,
            // cannot start itself a second time.
            done = true;
            c.onFirstPump(*this);
        };
        const size_t headersBefore = occurrences(log(), "Removal started ");
        press();
        pump.onPump = nullptr;
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(!exists(paths[i]), c.removed[i]) << paths[i];
        EXPECT_EQ(rowNames(), c.rows);
        // The live list keeps every finding, the late one included.
        EXPECT_EQ(live.rows()->count(), std::string(c.what).find("added") == std::string::npos ? 3 : 4);
        EXPECT_EQ(live.rows()->file(1).name, "f1");
        // late.tmp lies in the fixture's folder, not in this case's own, so it has to be removed
        // by hand; its being there also proves that the walk spared it.
        if (exists(dir / "late.tmp")) ::unlink((dir / "late.tmp").c_str());
        else EXPECT_EQ(std::string(c.what).find("added"), std::string::npos) << "the late row's file was deleted";
        const std::string closing = "[" + std::to_string(c.notRemoved) + "] Files not Removed may be in use...";
        // With nothing left behind there is no closing message, so the last box shown must still
        // be the removal question.
        if (c.notRemoved)
            EXPECT_EQ(boxes.shown.back().text.rfind(closing, 0), 0u) << boxes.shown.back().text;
        else
            EXPECT_EQ(boxes.shown.back().text.rfind(vv::language::LangText(43) + "\n\n", 0), 0u);
        // The log is shared by all cases, so one new header is expected on top of those counted
        // before the press.
        EXPECT_EQ(occurrences(log(), "Removal started "), headersBefore + 1) << "a nested press is ignored";
        EXPECT_EQ(::system(("rm -f '" + d.path() + "'/*").c_str()), 0);
    }
}

// The per-file question runs its own event loop: a row unticked while it is
// open is left alone whatever the answer, and is not counted.
TEST_F(Removal, ARowUntickedWhileItsConfirmationIsOpenStaysWhateverTheAnswer) {
    options.confirm = true;
    for (MsgResult answer : {MsgResult::Yes, MsgResult::No}) {
        SCOPED_TRACE(answer == MsgResult::Yes ? "Yes" : "No");
        rows().clear();
        const std::string path = addFile("asked.tmp");
        tick(0);
        // A service of its own, because the untick has to happen while the box is open, before its
        // answer is returned.
        struct Unticking : vv::platform::MessageBoxService {
            Removal* test = nullptr;
            MsgResult answer = MsgResult::Yes;
            std::vector<std::string> titles;
            MsgResult show(const vv::platform::MessageRequest& request) override {
                titles.push_back(request.title);
                // The title tells the boxes apart: the removal question gets a Yes at once, and
                // only the confirmation unticks the row.
                if (request.title != r::confirmDeleteTitle()) return MsgResult::Yes;
                test->tick(0, false);
                return answer;
            }
        } service;
        service.test = this;
        service.answer = answer;
        vv::platform::setMessageBoxService(&service);
        page.Command12_Click();
        vv::platform::setMessageBoxService(&boxes);
        EXPECT_TRUE(exists(path));
        EXPECT_EQ(rowNames(), std::vector<std::string>{"asked.tmp"});
        // A third title would be the closing message, which would mean the withdrawn file had been
        // counted as not removed.
        EXPECT_EQ(service.titles.size(), 2u) << "the question and the confirmation, no count";
    }
}

TEST_F(Removal, RunsWithTheRealEventLoopWhileTheListIsStillFollowingNewRows) {
    // Replaces the scripted pump, so real window events are handled between files instead of a
    // test's action.
    vv::platform::QtEventPump qtPump;
    qtPump.setInterval(std::chrono::microseconds(0));
    vv::platform::setEventPump(&qtPump);
    page.resize(504, 465);
    // The page is shown so that the list has real layout and paint work pending while rows are
    // added and taken out.
    page.show();
    std::vector<std::string> paths;
    for (int i = 0; i < 50; ++i) paths.push_back(addFile("e" + std::to_string(i) + ".tmp"));
    page.Command11_Click();
    press();
    // Lets events still queued after the removal run against the emptied list, where an update
    // meant for a row that has gone would show up.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    for (const std::string& path : paths) EXPECT_FALSE(exists(path)) << path;
    EXPECT_EQ(page.ListView1->rows()->count(), 0);
    EXPECT_EQ(page.Label40->text(), "All Junk Files was Removed");
}

TEST_F(Removal, TheButtonsSelectAllSelectNoneAndDelete) {
    const std::string a = addFile("k1.tmp"), b = addFile("k2.tmp");
    auto click = [](vv::controls::SkinButton* button) {
        // A real mouse click, not a call to the handler, so the connection from button to action
        // is tested too.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    };
    click(page.SkinButton6);
    EXPECT_EQ(page.ListView1->rows()->isChecked(0), true);
    EXPECT_EQ(page.ListView1->rows()->isChecked(1), true);
    click(page.SkinButton7);
    EXPECT_EQ(page.ListView1->rows()->isChecked(0), false);
    EXPECT_EQ(page.ListView1->rows()->isChecked(1), false);
    addFile("k3.tmp");
    // Select All works on the rows present at that moment and does not set a default for rows
    // added later.
    EXPECT_EQ(page.ListView1->rows()->isChecked(2), false) << "new rows come unticked";

    tick(1);
    // The click goes past press, so the answer to the removal question is queued by hand.
    boxes.answers = {MsgResult::Yes};
    click(page.SkinButton8);
    EXPECT_TRUE(exists(a));
    EXPECT_FALSE(exists(b));
    EXPECT_EQ(rowNames(), (std::vector<std::string>{"k1.tmp", "k3.tmp"}));
}

TEST_F(Removal, OpeningTheResultsNeedsRows) {
    std::vector<int> shownPages;
    auto showPage = [&](int n) { shownPages.push_back(n); };
    // Without rows the call returns false, explains itself in a box and leaves the page callback
    // uncalled.
    EXPECT_FALSE(page.Command3_Click(showPage));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, vv::language::LangText(45));
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Information);
    EXPECT_TRUE(shownPages.empty());

    // No such file is needed: opening the results depends on the list having a row, not on what is
    // on disk.
    page.ListView1->addRow(FoundFile{"x", 1, "/"});
    EXPECT_TRUE(page.Command3_Click(showPage));
    EXPECT_EQ(shownPages, std::vector<int>{2});
    EXPECT_EQ(boxes.shown.size(), 1u);
}

}  // namespace

// A file another program holds open is left where it is, counted in the
// closing message, and its log line says why; the others go as usual.
TEST_F(Removal, AFileARunningProgramHoldsStaysAndIsCounted) {
    for (bool recycle : {true, false}) {
        SCOPED_TRACE(recycle ? "trash" : "permanent");
        options.recycle = recycle;
        boxes.shown.clear();
        rows().clear();
        TempDir d;
        const std::string held = addFile("held.db", d.path()), free = addFile("free.tmp", d.path());
        vv::test::HeldFile holder(held);
        // Checked before the press, because without a real holder the file would just be removed
        // and the failure would point at the wrong thing.
        ASSERT_TRUE(holder.held());
        page.Command11_Click();
        press();

        EXPECT_EQ(readFile(held), "junk") << "left in place";
        EXPECT_FALSE(exists(free));
        EXPECT_EQ(inTrash(free), recycle);
        EXPECT_FALSE(inTrash(held));
        EXPECT_EQ(rows().count(), 0) << "its row leaves the list like any handled row";
        // The question and the closing message. Unlike a failed delete, a file in use brings up no
        // error box of its own.
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[1].text, closingMessage(1, 4));
        const std::string text = log();
        EXPECT_NE(text.find("[X]held.db" + d.path()), std::string::npos);
        const size_t heldLine = text.find("[X]held.db");
        // Takes as many characters as the note has, counted back from the CR LF that ends the
        // entry, so the note must be the very end of the line.
        EXPECT_EQ(text.substr(text.find("\r\n", heldLine) - r::kInUseNote.size(), r::kInUseNote.size()),
                  r::kInUseNote);
        const size_t freeLine = text.find("[X]free.tmp");
        // Cut down to the one line of free.tmp, since the note on the line for held.db would
        // otherwise be found.
        EXPECT_EQ(text.substr(freeLine, text.find("\r\n", freeLine) - freeLine).find(" - in use"), std::string::npos);
    }
}
