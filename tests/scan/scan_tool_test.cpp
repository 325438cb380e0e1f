/*
 * Tests the command line scanner by calling runScanTool inside the test process and checking its
 * exit status, its two output streams and what is left on disk. Each test builds a tree in a
 * temporary folder, and run() captures both streams in files beside it. The first group covers
 * listing, the drive list and bad arguments; the cleaning group adds aged files, a log folder and
 * a Trash, and compares messages, log and disk after a removal. Output is mostly compared as
 * sorted lines, because the order of a folder's listing is up to the file system.
 */
#include "app/drive_list.h"
#include "scan/scan_tool.h"
#include "results/csv_export.h"
#include "results/removal_log.h"
#include "support/held_file.h"
#include "support/scoped_services.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using vv::scan::runScanTool;
using vv::test::makeDirs;
using vv::test::readFile;
using vv::test::TempDir;
using vv::test::writeFile;

namespace {

struct ToolRun {
    int status;
    std::string out, err;
};

// The capture files "out" and "err" lie directly in tmp, so trees are built in a subfolder to keep
// them out of the scan. Both are truncated on each call, which lets one test run the tool several
// times.
ToolRun run(const TempDir& tmp, std::vector<std::string> args) {
    const std::string outPath = tmp / "out", errPath = tmp / "err";
    int out = ::open(outPath.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    int err = ::open(errPath.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    ToolRun r{runScanTool(args, out, err), {}, {}};
    ::close(out);
    ::close(err);
    r.out = readFile(outPath);
    r.err = readFile(errPath);
    return r;
}

// Splits at each terminator and sorts. Text after the last terminator is dropped: "b\na\nc" gives
// "a" and "b", so output whose final terminator is missing fails the comparison.
std::vector<std::string> lines(const std::string& text, char end) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == end) {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ScanTool, PrintsFullPathsOfTheDefaultSelection) {
    TempDir tmp;
    const std::string root = tmp / "r";
    makeDirs(root + "/sub");
    for (const char* f : {"a.tmp", "b.BAK", "c.chk", "sub/Thumbs.db", "sub/new\nline.old", "sub/x.txt"})
        writeFile(root + "/" + f, "x");
    ToolRun r = run(tmp, {"--stats", root});
    EXPECT_EQ(r.status, 0);
    // Three files make four lines, since the newline inside one name splits it. The .tmp and .BAK
    // files are absent because the default selection does not take them.
    EXPECT_EQ(lines(r.out, '\n'), (std::vector<std::string>{root + "/c.chk", root + "/sub/Thumbs.db",
                                                             root + "/sub/new", "line.old"}));
    EXPECT_NE(r.err.find("folders 2 files 3 seconds "), std::string::npos) << r.err;

    // With "-0" the name holding a newline stays in one piece. The trailing "/" on the root must
    // not show up as a double slash in the paths.
    r = run(tmp, {"-0", "--filter", "*.tmp|*.old", root + "/"});
    EXPECT_EQ(lines(r.out, '\0'), (std::vector<std::string>{root + "/a.tmp", root + "/sub/new\nline.old"}));
    EXPECT_TRUE(r.err.empty());
}

// What the tool reports is what find reports for regular files and links
// with the same patterns: no FIFO, socket or folder, no link followed.
TEST(ScanTool, ReportsWhatFindReportsForFilesAndLinks) {
    TempDir tmp;
    const std::string root = tmp / "r";
    makeDirs(root + "/sub/deeper");
    makeDirs(root + "/dir.tmp");
    for (const char* f : {"a.tmp", "B.TMP", "c.txt", ".hidden.old", "sub/d.old", "sub/deeper/e.tmp", "dir.tmp/f.old"})
        writeFile(root + "/" + f, "x");
    ASSERT_EQ(::mkfifo((root + "/fifo.tmp").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((root + "/sub/fifo.old").c_str(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string sockPath = root + "/sub/s.tmp";
    // sun_path is a small fixed array. The strict comparison prevents an overflow in the copy
    // below and leaves at least one zero byte from the initialiser to end the path.
    ASSERT_LT(sockPath.size(), sizeof address.sun_path);
    std::copy(sockPath.begin(), sockPath.end(), address.sun_path);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::symlink("a.tmp", (root + "/to-file.tmp").c_str()), 0);
    ASSERT_EQ(::symlink("sub", (root + "/to-dir.tmp").c_str()), 0);
    ASSERT_EQ(::symlink("/nowhere", (root + "/sub/dangling.old").c_str()), 0);

    // The root stands in single quotes for the shell, so its path must not contain one. "-iname"
    // ignores case, which is how B.TMP gets in.
    const std::string command = "find '" + root + "' -xdev \\( -type f -o -type l \\) "
                                "\\( -iname '*.tmp' -o -iname '*.old' \\) -print0";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string found;
    char buffer[4096];
    // Appending by length keeps the zero bytes that separate the names; treating the buffer as a C
    // string would stop at the first.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) found.append(buffer, n);
    ASSERT_EQ(::pclose(pipe), 0);
    ::close(sock);

    ToolRun r = run(tmp, {"-0", "--filter", "*.tmp|*.old", root});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(lines(r.out, '\0'), lines(found, '\0'));
    // Six regular files (a.tmp, B.TMP, .hidden.old, d.old, e.tmp, f.old) and three links. The
    // fixed number keeps two equally empty lists from passing.
    EXPECT_EQ(lines(r.out, '\0').size(), 9u);
    // Readers or not, the same files in the same order.
    for (const char* readers : {"0", "1", "3", "auto"}) {
        ToolRun withReaders = run(tmp, {"-0", "--readers", readers, "--filter", "*.tmp|*.old", root});
        EXPECT_EQ(withReaders.status, 0);
        // Compared unsorted, because the order is part of what must not change with the readers.
        EXPECT_EQ(withReaders.out, r.out) << readers;
    }
}

// --drives prints what the drive list page lists, a tab between the fields,
// so that scripts can check the drive list of a machine.
TEST(ScanTool, DrivesPrintsTheDriveListPage) {
    TempDir tmp;
    ToolRun r = run(tmp, {"--drives"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.empty());
    std::vector<std::string> expected;
    // The list is read afresh after the tool has run, so the two agree only while the machine's
    // drives stay the same.
    for (const auto& row : vv::app::FillDriveList())
        expected.push_back(row.drive + "\t" + row.volumeName + "\t" + row.typeName + "\t" + row.fileSystemName);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines(r.out, '\n'), expected);
    for (const auto& line : lines(r.out, '\n')) EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << line;
    // "--drives" takes no folder; naming one is an argument error.
    EXPECT_EQ(run(tmp, {"--drives", tmp.path()}).status, 2);
}

TEST(ScanTool, BadArgumentsAndMissingFoldersExitWith2) {
    TempDir tmp;
    // A valid folder followed by a missing one is here to show that folders are checked before
    // anything is printed: the loop expects empty output even then.
    const std::vector<std::vector<std::string>> bad = {
        {}, {"--bogus", tmp.path()}, {"--filter"}, {tmp / "missing"}, {tmp.path(), tmp / "missing"},
        {"--trash", "--delete", tmp.path()}, {"--older-than", "soon", tmp.path()}, {"--older-than=-1", tmp.path()},
        {"--exclude"}, {"--csv", "-0", tmp.path()},
        {"--readers"}, {"--readers", "-1", tmp.path()}, {"--readers=two", tmp.path()}, {"--readers", "65", tmp.path()}};
    for (const auto& args : bad) {
        ToolRun r = run(tmp, args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty());
        // One newline means one message line, so a bad call prints neither a long help text nor
        // several errors.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    makeDirs(tmp / "-dash");
    EXPECT_EQ(run(tmp, {"--", tmp / "-dash"}).status, 0);
}

// ---- cleaning ----------------------------------------------------------------

// A tree of junk with chosen last-change times, the program's folder (where
// the log goes) in a temporary folder, and the test's own XDG_DATA_HOME Trash.
class ScanToolCleaning : public ::testing::Test {
protected:
    // Only old.old and keep/old.chk are both older than 30 days and in the default selection.
    // new.old is too young, old.bak has an unselected ending, and notes.txt is no junk at all.
    void SetUp() override {
        root = tmp / "r";
        makeDirs(root + "/keep");
        makeDirs(appFolder.path());
        aged("old.old", 40);
        aged("new.old", 1);
        aged("keep/old.bak", 40);
        aged("keep/old.chk", 40);
        aged("notes.txt", 40);
    }
    void aged(const std::string& name, int days) {
        // The content is the name as passed in, so a file's size is that name's length and its
        // text tells which file it was after a move. The byte counts expected below rest on this.
        writeFile(root + "/" + name, name);
        // Set after the write, since writing would move the change time back to now. The first
        // entry is the access time, the second the modification time.
        const timespec when[2] = {{::time(nullptr) - days * 86400L, 0}, {::time(nullptr) - days * 86400L, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (root + "/" + name).c_str(), when, AT_SYMLINK_NOFOLLOW), 0);
    }
    // XDG_DATA_HOME must be set, because a std::string cannot be built from the null pointer
    // getenv returns otherwise.
    std::string trash() const { return std::string(std::getenv("XDG_DATA_HOME")) + "/Trash"; }
    std::string log() const { return readFile(appFolder / "Dustvane.Log"); }

    TempDir tmp, appFolder;
    // Must stay declared after appFolder: members are built in this order and destroyed in
    // reverse, so the folder exists for as long as the services do.
    vv::test::ScopedServices services{appFolder.path()};
    std::string root;
};

TEST_F(ScanToolCleaning, DryRunSaysWhatWouldGoAndTouchesNothing) {
    ToolRun r = run(tmp, {"--trash", "--dry-run", "--older-than", "30", "--exclude", "/KEEP/", root});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(lines(r.out, '\n'), std::vector<std::string>{root + "/old.old"})
        << "new.old is too young; the exception (any case) keeps keep/";
    EXPECT_EQ(r.err, "vv-scan: would remove 1 files, 7 bytes (7 bytes)\n");
    EXPECT_TRUE(vv::test::exists(root + "/old.old"));
    EXPECT_TRUE(log().empty()) << "a dry run writes no log";
}

TEST_F(ScanToolCleaning, TrashAndDeleteRemoveLogAndSummarise) {
    ToolRun r = run(tmp, {"--trash", "--older-than=30", root});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines(r.out, '\n'),
              (std::vector<std::string>{root + "/keep/old.chk", root + "/old.old"}));
    // "old.old" is 7 bytes and "keep/old.chk" 12, which makes 19.
    EXPECT_EQ(r.err, "vv-scan: moved to the Trash 2 files, 19 bytes (19 bytes); not removed 0\n");
    EXPECT_EQ(readFile(trash() + "/files/old.old"), "old.old");
    EXPECT_EQ(readFile(trash() + "/files/old.chk"), "keep/old.chk");
    EXPECT_TRUE(vv::test::exists(root + "/new.old"));
    EXPECT_TRUE(vv::test::exists(root + "/keep/old.bak")) << "*.bak is not in the default selection";
    const std::string text = log();
    EXPECT_EQ(text.rfind("Removal started ", 0), 0u) << text;
    // In a log line the folder follows the name, and the date the folder, with no separator
    // between them.
    EXPECT_NE(text.find("\r\n[X]old.old" + root + vv::results::logDateText()), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n[X]old.chk" + root + "/keep"), std::string::npos) << text;

    r = run(tmp, {"--delete", "--filter", "*.bak", root});
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(vv::test::exists(root + "/keep/old.bak"));
    EXPECT_FALSE(vv::test::exists(trash() + "/files/old.bak")) << "--delete is for good";
    EXPECT_EQ(r.err, "vv-scan: deleted 1 files, 12 bytes (12 bytes); not removed 0\n");
}

TEST_F(ScanToolCleaning, AFileInUseOrALinkStaysAndAFailureExitsNonZero) {
    // Has to live until after the run, because the file counts as in use only while it is held.
    vv::test::HeldFile holder(root + "/old.old");
    ASSERT_TRUE(holder.held());
    writeFile(tmp / "target.txt", "precious");
    ASSERT_EQ(::symlink((tmp / "target.txt").c_str(), (root + "/link.tmp").c_str()), 0);
    // The filter matches three entries: new.old and the link go, the held old.old stays. One file
    // left behind is enough for status 1.
    ToolRun r = run(tmp, {"--delete", "--filter", "*.old|*.tmp", root});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(readFile(root + "/old.old"), "old.old");
    EXPECT_FALSE(vv::test::exists(root + "/new.old"));
    EXPECT_FALSE(vv::test::exists(root + "/link.tmp")) << "the link itself goes";
    EXPECT_EQ(readFile(tmp / "target.txt"), "precious") << "never its target";
    EXPECT_NE(r.err.find("vv-scan: not removed: " + root + "/old.old: in use by a running program\n"),
              std::string::npos) << r.err;
    EXPECT_NE(r.err.find("; not removed 1 (1 in use)\n"), std::string::npos) << r.err;
    // The file that stayed has its log line all the same, and the log also carries the in-use
    // note.
    EXPECT_NE(log().find("[X]old.old" + root), std::string::npos);
    EXPECT_NE(log().find(std::string(vv::results::kInUseNote) + "\r\n"), std::string::npos);
}

TEST_F(ScanToolCleaning, NoFileLeavesWithoutItsLogLine) {
    // A folder of that name cannot be opened for writing, so no log line can be made and both
    // matching files have to stay.
    makeDirs(appFolder / "Dustvane.Log");  // a folder where the log should be
    ToolRun r = run(tmp, {"--delete", "--filter", "*.old", root});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(readFile(root + "/old.old"), "old.old");
    EXPECT_EQ(readFile(root + "/new.old"), "new.old");
    EXPECT_NE(r.err.find("vv-scan: not removed: " + root + "/old.old: its log line could not be written\n"),
              std::string::npos) << r.err;
    EXPECT_NE(r.err.find("vv-scan: deleted 0 files, 0 bytes"), std::string::npos) << r.err;
    // The newline directly after the 2 shows that no "in use" count is added when that was not the
    // reason.
    EXPECT_NE(r.err.find("; not removed 2\n"), std::string::npos) << r.err;
}

TEST_F(ScanToolCleaning, CsvNamesEveryFieldAndEscapesWhatIsNotUtf8) {
    // Holds a byte that is not UTF-8, a comma, a quote and a backslash, so one name exercises each
    // kind of escaping.
    const std::string odd = "we\xff,\"ird\\.tmp";
    writeFile(root + "/" + odd, "12345");
    // UTIME_OMIT leaves the access time alone; only the modification time is set. 1700000000 is
    // 22:13:20 UTC on 14 November 2023, which is why the time zone is fixed before the run.
    const timespec when[2] = {{0, UTIME_OMIT}, {1700000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (root + "/" + odd).c_str(), when, 0), 0);
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    ToolRun r = run(tmp, {"--csv", "--filter", "we*", root});
    ::unsetenv("TZ");
    ::tzset();
    EXPECT_EQ(r.status, 0);
    // The raw byte becomes \xFF and the backslash is doubled so that the two cannot be confused.
    // The quote is doubled and the field quoted, as CSV asks.
    EXPECT_EQ(r.out, "Name,Folder,Size,Last change,Listed because\r\n"
                     "\"we\\xFF,\"\"ird\\\\.tmp\"," + root + ",5,2023-11-14T22:13:20+00:00,we* \u2014 Custom Types\r\n");
    // Takes the field as a CSV reader would hand it over, with the quoting already undone, and
    // must give back the exact bytes of the name.
    EXPECT_EQ(vv::results::csvUnescape("we\\xFF,\"ird\\\\.tmp"), odd);
}

}  // namespace
