#include "catalogue/catalogue.h"
#include "cli/options.h"
#include "scan/drive_list.h"
#include "cli/scan_command.h"
#include "results/csv_export.h"
#include "results/last_removal.h"
#include "results/removal_log.h"
#include "support/held_file.h"
#include "support/scoped_services.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using vv::cli::runScanTool;
using vv::test::makeDirs;
using vv::test::readFile;
using vv::test::TempDir;
using vv::test::writeFile;

namespace {

struct ToolRun {
    int status;
    std::string out, err;
};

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

// Every file and link below `root`, relative to it, sorted.
std::vector<std::string> treeFiles(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (!e.is_directory()) out.push_back(fs::relative(e.path(), root).string());
    std::sort(out.begin(), out.end());
    return out;
}

// Runs the rest of a test in another working folder.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolder() { std::filesystem::current_path(before_); }

private:
    std::filesystem::path before_;
};

// A private application folder, so that no list file of another test or of
// the build tree decides what the tool reads.
class ScanTool : public ::testing::Test {
protected:
    TempDir tmp, appFolder;
    vv::test::ScopedServices services{appFolder.path()};
};

// --help and --version answer on standard output and exit 0, whatever else
// the line holds; nothing is walked.
TEST_F(ScanTool, HelpAndVersionAnswerAndExit0) {
    ToolRun r = run(tmp, {"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("vv-scan: list junk files by name", 0), 0u) << r.out;
    for (const char* option : {"--filter", "--exclude", "--trash", "--undo", "--yes-all-files", "--no-user-lists"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    EXPECT_TRUE(r.err.empty());
    r = run(tmp, {"--version", "--delete", "/no/such/folder"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("vv-scan ", 0), 0u) << r.out;
    EXPECT_EQ(r.out.back(), '\n');
}

TEST_F(ScanTool, PrintsFullPathsOfTheDefaultSelection) {
    const std::string root = tmp / "r";
    makeDirs(root + "/sub");
    for (const char* f : {"a.tmp", "b.BAK", "c.chk", "sub/Thumbs.db", "sub/new\nline.old", "sub/x.txt"})
        writeFile(root + "/" + f, "x");
    ToolRun r = run(tmp, {"--stats", root});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(lines(r.out, '\n'), (std::vector<std::string>{root + "/c.chk", root + "/sub/Thumbs.db",
                                                             root + "/sub/new", "line.old"}));
    EXPECT_NE(r.err.find("folders 2 files 3 seconds "), std::string::npos) << r.err;

    r = run(tmp, {"-0", "--filter", "*.tmp|*.old", root + "/"});
    EXPECT_EQ(lines(r.out, '\0'), (std::vector<std::string>{root + "/a.tmp", root + "/sub/new\nline.old"}));
    EXPECT_TRUE(r.err.empty());
}

// The filter scripts hand to find and fd: what a scan without stored
// choices matches, as one line; a tree scanned with it as --filter gives
// the same findings as the default scan. It is an action of its own.
TEST_F(ScanTool, PrintFilterPrintsTheDefaultSelectionsPatterns) {
    ToolRun r = run(tmp, {"--print-filter"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.empty());
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);
    const std::string filter = r.out.substr(0, r.out.size() - 1);
    EXPECT_EQ(std::count(filter.begin(), filter.end(), '|') + 1,
              vv::catalogue::kCatalogueRows - std::ptrdiff_t(vv::catalogue::kDefaultUncheckedRows.size()));
    const std::string patterns = "|" + filter + "|";
    EXPECT_NE(patterns.find("|*.chk|"), std::string::npos) << filter;
    EXPECT_EQ(patterns.find("|*.tmp|"), std::string::npos) << "unchecked by default: " << filter;

    const std::string root = tmp / "r";
    makeDirs(root + "/sub");
    for (const char* f : {"a.tmp", "b.chk", "sub/Thumbs.db", "sub/x.txt", "sub/y.old"}) writeFile(root + "/" + f, "x");
    const ToolRun byDefault = run(tmp, {"--no-user-lists", root});
    const ToolRun byFilter = run(tmp, {"--no-user-lists", "--filter", filter, root});
    EXPECT_EQ(lines(byFilter.out, '\n'), lines(byDefault.out, '\n'));
    EXPECT_EQ(lines(byDefault.out, '\n').size(), 3u) << byDefault.out;

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--print-filter", root}, {"--print-filter", "--drives"}, {"--print-filter", "--undo"}}) {
        r = run(tmp, args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty());
    }
}

// What the tool reports is what find reports for regular files and links
// with the same patterns: no FIFO, socket or folder, no link followed.
TEST_F(ScanTool, ReportsWhatFindReportsForFilesAndLinks) {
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
    ASSERT_LT(sockPath.size(), sizeof address.sun_path);
    std::copy(sockPath.begin(), sockPath.end(), address.sun_path);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::symlink("a.tmp", (root + "/to-file.tmp").c_str()), 0);
    ASSERT_EQ(::symlink("sub", (root + "/to-dir.tmp").c_str()), 0);
    ASSERT_EQ(::symlink("/nowhere", (root + "/sub/dangling.old").c_str()), 0);

    const std::string command = "find '" + root + "' -xdev \\( -type f -o -type l \\) "
                                "\\( -iname '*.tmp' -o -iname '*.old' \\) -print0";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string found;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) found.append(buffer, n);
    ASSERT_EQ(::pclose(pipe), 0);
    ::close(sock);

    ToolRun r = run(tmp, {"-0", "--filter", "*.tmp|*.old", root});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(lines(r.out, '\0'), lines(found, '\0'));
    EXPECT_EQ(lines(r.out, '\0').size(), 9u);
    // Readers or not, the same files in the same order.
    for (const char* readers : {"0", "1", "3", "auto"}) {
        ToolRun withReaders = run(tmp, {"-0", "--readers", readers, "--filter", "*.tmp|*.old", root});
        EXPECT_EQ(withReaders.status, 0);
        EXPECT_EQ(withReaders.out, r.out) << readers;
    }
}

// --drives prints what the drive list page lists, a tab between the fields,
// so that scripts can check the drive list of a machine.
TEST_F(ScanTool, DrivesPrintsTheDriveListPage) {
    ToolRun r = run(tmp, {"--drives"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.empty());
    std::vector<std::string> expected;
    for (const auto& row : vv::scan::FillDriveList())
        expected.push_back(row.drive + "\t" + row.volumeName + "\t" + row.typeName + "\t" + row.fileSystemName);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines(r.out, '\n'), expected);
    for (const auto& line : lines(r.out, '\n')) EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << line;
    EXPECT_EQ(run(tmp, {"--drives", tmp.path()}).status, 2);
}

TEST_F(ScanTool, BadArgumentsAndMissingFoldersExitWith2) {
    const std::vector<std::vector<std::string>> bad = {
        {}, {"--bogus", tmp.path()}, {"--filter"}, {tmp / "missing"}, {tmp.path(), tmp / "missing"},
        {"--trash", "--delete", tmp.path()}, {"--older-than", "soon", tmp.path()}, {"--older-than=-1", tmp.path()},
        {"--exclude"}, {"--csv", "-0", tmp.path()},
        {"--readers"}, {"--readers", "-1", tmp.path()}, {"--readers=two", tmp.path()}, {"--readers", "65", tmp.path()},
        // What an unset variable leaves: no pattern, no text, or the next option taken for the value.
        {"--filter", "", tmp.path()}, {"--filter=", tmp.path()}, {"--filter", " | \t", tmp.path()},
        {"--filter", "--delete", tmp.path()}, {"--filter", "-0", tmp.path()}, {"--exclude", "", tmp.path()},
        {"--exclude=", tmp.path()}, {"--exclude", "--trash", tmp.path()}, {"--older-than", "--delete", tmp.path()}};
    for (const auto& args : bad) {
        ToolRun r = run(tmp, args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty());
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    makeDirs(tmp / "-dash");
    EXPECT_EQ(run(tmp, {"--", tmp / "-dash"}).status, 0);
}

// Values come after "=" or as the next argument; a value that an option
// cannot be mistaken for may still be given after "=".
TEST(ScanToolOptions, ParseReadsEveryOptionIntoOptions) {
    const auto parsed = vv::cli::parse({"--filter=*.tmp|*.bak", "--exclude", "keep", "--exclude=--odd", "--trash",
                                        "--older-than", "30", "--readers=0", "--no-user-lists", "--yes-all-files",
                                        "--dry-run", "-0", "--stats", "--no-package-protection", "a", "--", "-b"});
    ASSERT_TRUE(parsed.options) << parsed.error;
    const vv::cli::Options& o = *parsed.options;
    EXPECT_EQ(o.filter, std::optional<std::string>("*.tmp|*.bak"));
    EXPECT_EQ(o.excludes, (std::vector<std::string>{"keep", "--odd"}));
    EXPECT_EQ(o.removal, vv::cli::RemovalMode::Trash);
    EXPECT_EQ(o.olderThanDays, 30);
    EXPECT_EQ(o.readers, 0);
    EXPECT_FALSE(o.userLists);
    EXPECT_TRUE(o.yesAllFiles && o.dryRun && o.nulEnds && o.stats);
    EXPECT_FALSE(o.packageProtection);
    EXPECT_EQ(o.paths, (std::vector<std::string>{"a", "-b"}));

    const auto plain = vv::cli::parse({"a"});
    ASSERT_TRUE(plain.options);
    EXPECT_FALSE(plain.options->filter) << "no --filter: the stored selection decides";
    EXPECT_TRUE(plain.options->userLists);
    EXPECT_FALSE(plain.options->yesAllFiles);

    const auto refused = vv::cli::parse({"--filter", "", "a"});
    EXPECT_FALSE(refused.options);
    EXPECT_NE(refused.error.find("--filter"), std::string::npos) << refused.error;
}

// ---- cleaning ----------------------------------------------------------------

// A tree of junk with chosen last-change times, the program's folder (where
// the log goes) in a temporary folder, and the test's own XDG_DATA_HOME Trash.
class ScanToolCleaning : public ::testing::Test {
protected:
    void SetUp() override {
        root = tmp / "r";
        makeDirs(root + "/keep");
        makeDirs(appFolder.path());
        aged("old.old", 40);
        aged("new.old", 1);
        aged("keep/old.bak", 40);
        aged("keep/old.chk", 40);
        aged("notes.txt", 40);
        // The originals beside the backups: none is a possible only copy.
        aged("old", 40);
        aged("new", 1);
        aged("keep/old", 40);
    }
    void aged(const std::string& name, int days) {
        writeFile(root + "/" + name, name);
        const timespec when[2] = {{::time(nullptr) - days * 86400L, 0}, {::time(nullptr) - days * 86400L, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (root + "/" + name).c_str(), when, AT_SYMLINK_NOFOLLOW), 0);
    }
    std::string trash() const { return std::string(std::getenv("XDG_DATA_HOME")) + "/Trash"; }
    std::string log() const { return readFile(appFolder / "Dustvane.Log"); }

    TempDir tmp, appFolder;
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
    EXPECT_EQ(r.err, "vv-scan: moved to the Trash 2 files, 19 bytes (19 bytes); not removed 0\n");
    EXPECT_EQ(readFile(trash() + "/files/old.old"), "old.old");
    EXPECT_EQ(readFile(trash() + "/files/old.chk"), "keep/old.chk");
    EXPECT_TRUE(vv::test::exists(root + "/new.old"));
    EXPECT_TRUE(vv::test::exists(root + "/keep/old.bak")) << "*.bak is not in the default selection";
    const std::string text = log();
    EXPECT_EQ(text.rfind("Removal started ", 0), 0u) << text;
    EXPECT_NE(text.find("\r\n[X]old.old" + root + vv::results::logDateText()), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n[X]old.chk" + root + "/keep"), std::string::npos) << text;

    r = run(tmp, {"--delete", "--filter", "*.bak", root});
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(vv::test::exists(root + "/keep/old.bak"));
    EXPECT_FALSE(vv::test::exists(trash() + "/files/old.bak")) << "--delete is for good";
    EXPECT_EQ(r.err, "vv-scan: deleted 1 files, 12 bytes (12 bytes); not removed 0\n");
}

// --undo puts back what the last --trash run moved to the Trash, with its
// own list beside the window's: neither takes the other's undo away.
TEST_F(ScanToolCleaning, UndoPutsBackTheLastTrashRunAndLeavesTheWindowsListAlone) {
    const std::string windowList = vv::results::lastRemovalPath();
    vv::test::writeFile(windowList, "the window's own list\r\n");
    aged("second.old", 40);
    aged("second", 40);
    ToolRun r = run(tmp, {"--trash", "--filter", "*.old", root});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_FALSE(vv::test::exists(root + "/old.old"));
    // Something took one file's place meanwhile: that one stays in the Trash.
    writeFile(root + "/new.old", "made meanwhile");

    r = run(tmp, {"--undo"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(readFile(root + "/old.old"), "old.old");
    EXPECT_EQ(readFile(root + "/second.old"), "second.old");
    EXPECT_EQ(readFile(root + "/new.old"), "made meanwhile");
    EXPECT_TRUE(vv::test::exists(trash() + "/files/new.old"));
    EXPECT_NE(r.err.find("vv-scan: not put back: " + root + "/new.old: its place is taken again\n"),
              std::string::npos) << r.err;
    EXPECT_NE(r.err.find("vv-scan: put back 2 files; not put back 1\n"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(windowList), "the window's own list\r\n");
    EXPECT_NE(log().find("\r\n[R]old.old" + root), std::string::npos) << log();

    // The place is free again: the next --undo puts the last one back.
    ASSERT_EQ(::unlink((root + "/new.old").c_str()), 0);
    r = run(tmp, {"--undo"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(root + "/new.old"), "new.old");
    r = run(tmp, {"--undo"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "vv-scan: nothing to put back\n");

    // --delete leaves nothing to put back, and --undo walks nothing.
    EXPECT_EQ(run(tmp, {"--undo", root}).status, 2);
    EXPECT_EQ(run(tmp, {"--undo", "--trash"}).status, 2);
}

TEST_F(ScanToolCleaning, AFileInUseOrALinkStaysAndAFailureExitsNonZero) {
    vv::test::HeldFile holder(root + "/old.old");
    ASSERT_TRUE(holder.held());
    writeFile(tmp / "target.txt", "precious");
    ASSERT_EQ(::symlink((tmp / "target.txt").c_str(), (root + "/link.tmp").c_str()), 0);
    ToolRun r = run(tmp, {"--delete", "--filter", "*.old|*.tmp", root});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(readFile(root + "/old.old"), "old.old");
    EXPECT_FALSE(vv::test::exists(root + "/new.old"));
    EXPECT_FALSE(vv::test::exists(root + "/link.tmp")) << "the link itself goes";
    EXPECT_EQ(readFile(tmp / "target.txt"), "precious") << "never its target";
    EXPECT_NE(r.err.find("vv-scan: not removed: " + root + "/old.old: in use by a running program\n"),
              std::string::npos) << r.err;
    EXPECT_NE(r.err.find("; not removed 1 (1 in use)\n"), std::string::npos) << r.err;
    EXPECT_NE(log().find("[X]old.old" + root), std::string::npos);
    EXPECT_NE(log().find(std::string(vv::results::kInUseNote) + "\r\n"), std::string::npos);
}

// Whenever the walk lets events run, the file at `path` is made anew (the old
// one moved aside, so its inode is not reused): a program busy in that
// folder while vv-scan still walks.
class RecreatingPump final : public vv::platform::EventPump {
public:
    std::string path, aside;
    int times = 0;
    void pumpOnce() override {
        const std::string old = aside + std::to_string(++times);
        if (std::rename(path.c_str(), old.c_str()) == 0) writeFile(path, "made anew");
    }
};

TEST_F(ScanToolCleaning, AFileMadeAnewAfterItWasListedStaysAndExitsNonZero) {
    // Walked second: its entries let events run after the first tree is done.
    makeDirs(tmp / "later");
    writeFile(tmp / "later/x.txt", "x");
    for (const char* how : {"--trash", "--delete"}) {
        SCOPED_TRACE(how);
        aged("old.old", 40);
        aged("new.old", 1);
        RecreatingPump pump;
        pump.path = root + "/old.old";
        pump.aside = tmp / "aside";
        pump.setInterval(std::chrono::microseconds(0));
        vv::test::ScopedServices events({}, nullptr, &pump);
        ToolRun r = run(tmp, {how, "--readers", "0", "--filter", "*.old", root, tmp / "later"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(readFile(root + "/old.old"), "made anew");
        EXPECT_FALSE(vv::test::exists(root + "/new.old")) << "unchanged since the scan: it goes";
        EXPECT_NE(r.err.find("vv-scan: not removed: " + root + "/old.old: changed since the scan\n"),
                  std::string::npos) << r.err;
        EXPECT_NE(r.err.find(" 1 files, 7 bytes (7 bytes); not removed 1\n"), std::string::npos) << r.err;
    }
}

TEST_F(ScanToolCleaning, NoFileLeavesWithoutItsLogLine) {
    makeDirs(appFolder / "Dustvane.Log");  // a folder where the log should be
    ToolRun r = run(tmp, {"--delete", "--filter", "*.old", root});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(readFile(root + "/old.old"), "old.old");
    EXPECT_EQ(readFile(root + "/new.old"), "new.old");
    EXPECT_NE(r.err.find("vv-scan: not removed: " + root + "/old.old: its log line could not be written: " +
                         appFolder.path() + "/Dustvane.Log could not be opened: Is a directory\n"),
              std::string::npos) << r.err;
    EXPECT_NE(r.err.find("vv-scan: deleted 0 files, 0 bytes"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("; not removed 2\n"), std::string::npos) << r.err;
}

TEST_F(ScanToolCleaning, CsvNamesEveryFieldAndEscapesWhatIsNotUtf8) {
    const std::string odd = "we\xff,\"ird\\.tmp";
    writeFile(root + "/" + odd, "12345");
    const timespec when[2] = {{0, UTIME_OMIT}, {1700000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (root + "/" + odd).c_str(), when, 0), 0);
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    ToolRun r = run(tmp, {"--csv", "--filter", "we*", root});
    ::unsetenv("TZ");
    ::tzset();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Name,Folder,Size,Last change,Listed because\r\n"
                     "\"we\\xFF,\"\"ird\\\\.tmp\"," + root + ",5,2023-11-14T22:13:20+00:00,we* \u2014 Custom Types\r\n");
    EXPECT_EQ(vv::results::csvUnescape("we\\xFF,\"ird\\\\.tmp"), odd);
}

// An unset variable must not turn a cleaning run into "remove every file":
// such a line removes nothing and exits 2; every file goes only with a
// second, explicit yes, and a dry run may always show what would go.
TEST_F(ScanToolCleaning, AnEmptyOrEveryNameFilterRemovesNothingWithoutAnExplicitYes) {
    const std::vector<std::string> before = treeFiles(root);
    const std::vector<std::vector<std::string>> refused = {
        {"--delete", "--filter", "", root},     {"--trash", "--filter=", root},
        {"--delete", "--filter", "  ", root},   {"--delete", "--filter", "--trash", root},
        {"--delete", "--filter", "*", root},    {"--trash", "--filter", "*.old|?*", root},
        {"--delete", "--filter", "**", root},   {"--delete", "--exclude", "", root},
    };
    for (const auto& args : refused) {
        ToolRun r = run(tmp, args);
        EXPECT_EQ(r.status, 2) << args[2];
        EXPECT_TRUE(r.out.empty()) << args[2];
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(treeFiles(root), before) << args[2];
    }
    EXPECT_TRUE(log().empty()) << "no removal started";

    ToolRun dry = run(tmp, {"--delete", "--dry-run", "--filter", "*", root});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(lines(dry.out, '\n').size(), before.size());
    EXPECT_EQ(treeFiles(root), before);

    ToolRun all = run(tmp, {"--delete", "--yes-all-files", "--filter", "*", root});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_TRUE(treeFiles(root).empty());
    EXPECT_TRUE(vv::test::exists(root + "/keep")) << "folders are never findings";
}

// The walk reports resolved paths (absolute, links resolved), so an exclude
// naming a path is resolved the same way: relative to the working folder,
// and through the start folder's link.
TEST_F(ScanToolCleaning, AnExcludeNamingAPathKeepsItWhateverWayItIsWritten) {
    ASSERT_EQ(::symlink(root.c_str(), (tmp / "link").c_str()), 0);
    const struct {
        std::vector<std::string> args;
        const char* how;
    } cases[] = {
        {{"--exclude", "./r/keep", "r"}, "relative to the working folder"},
        {{"--exclude", "r/keep/old.chk", "r"}, "one file, relative"},
        {{"--exclude", tmp / "link/keep", tmp / "link"}, "through the start folder's link"},
        {{"--exclude", "link/keep/", "link"}, "through the link, relative, with a slash"},
    };
    for (const auto& c : cases) {
        aged("keep/old.chk", 40);
        aged("old.old", 40);
        std::vector<std::string> args = {"--delete", "--filter", "*.chk|*.old"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ToolRun r;
        {
            WorkingFolder in(tmp.path());
            r = run(tmp, args);
        }
        EXPECT_EQ(r.status, 0) << c.how << ": " << r.err;
        EXPECT_EQ(readFile(root + "/keep/old.chk"), "keep/old.chk") << c.how;
        EXPECT_FALSE(vv::test::exists(root + "/old.old")) << c.how;
        EXPECT_EQ(r.err.find("kept no file"), std::string::npos) << c.how << ": " << r.err;
    }
    // A text that names no path keeps its old meaning: any path holding it.
    ToolRun r = run(tmp, {"--dry-run", "--delete", "--filter", "*.chk", "--exclude", "EEP/OLD", root});
    EXPECT_TRUE(r.out.empty()) << r.out;
}

TEST_F(ScanToolCleaning, AnExcludeThatKeptNoFileIsNamedBeforeARemoval) {
    ToolRun r = run(tmp, {"--trash", "--filter", "*.old", "--exclude", "/KEEP/", "--exclude", "/no/such/place",
                          "--exclude", "new.old", root});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "vv-scan: --exclude /KEEP/ kept no file\n"
                     "vv-scan: --exclude /no/such/place kept no file\n"
                     "vv-scan: moved to the Trash 1 files, 7 bytes (7 bytes); not removed 0\n");
    EXPECT_TRUE(vv::test::exists(root + "/new.old"));
    // A listing removes nothing, and says nothing of it.
    r = run(tmp, {"--filter", "*.old", "--exclude", "/no/such/place", root});
    EXPECT_TRUE(r.err.empty()) << r.err;
}

// What the user set in the window's "Settings" page holds for the tool as
// well: the stored type selection, the custom types and the exceptions,
// read from where the window reads them.
TEST_F(ScanToolCleaning, AppliesTheListsTheUserStoredInTheWindow) {
    std::string selection;  // the default selection with *.old (row 16) cleared
    for (int row = 1; row <= 55; ++row)
        selection += row == 5 || row == 16 || row == 17 || row == 44 ? "False\r\n" : "True\r\n";
    writeFile(appFolder / "deftype.ini", selection);
    writeFile(appFolder / "usertype.ini", "*.bak\r\n");
    writeFile(appFolder / "exp.ini", "kEEp\r\n");
    aged("extra.bak", 40);
    aged("extra", 40);
    const std::string read = "vv-scan: read the window's lists: " + appFolder / "deftype.ini" + " (type selection), " +
                             appFolder / "usertype.ini" + " (custom types), " + appFolder / "exp.ini" +
                             " (exceptions)\n";

    ToolRun r = run(tmp, {root});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(lines(r.out, '\n'), std::vector<std::string>{root + "/extra.bak"})
        << "no *.old (cleared), *.bak (a custom type), nothing under keep/ (an exception)";
    EXPECT_EQ(r.err, read);

    r = run(tmp, {"--delete", root});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(vv::test::exists(root + "/extra.bak"));
    for (const char* kept : {"old.old", "keep/old.bak", "keep/old.chk"})
        EXPECT_TRUE(vv::test::exists(root + "/" + kept)) << kept;

    // --filter replaces the types, never the exceptions.
    r = run(tmp, {"--filter", "*.chk|*.old", root});
    EXPECT_EQ(lines(r.out, '\n'), (std::vector<std::string>{root + "/new.old", root + "/old.old"}));
    EXPECT_EQ(r.err, "vv-scan: read the window's lists: " + appFolder / "exp.ini" + " (exceptions)\n");

    r = run(tmp, {"--no-user-lists", root});
    EXPECT_EQ(lines(r.out, '\n'),
              (std::vector<std::string>{root + "/keep/old.chk", root + "/new.old", root + "/old.old"}));
    EXPECT_TRUE(r.err.empty()) << r.err;

    // A selection stored before the platform's types were added says
    // nothing of them: they keep their defaults, and only they are scanned
    // for (none is here).
    std::string none;
    for (int row = 1; row <= 55; ++row) none += "False\r\n";
    writeFile(appFolder / "deftype.ini", none);
    const std::vector<std::string> before = treeFiles(root);
    writeFile(root + "/notes.txt~", "an editor's backup");
    r = run(tmp, {"--delete", root});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines(r.out, '\n'), std::vector<std::string>{root + "/notes.txt~"});
    EXPECT_EQ(treeFiles(root), before);

    // Nothing ticked: the window refuses to scan, and so does the tool.
    for (int row = 56; row <= 65; ++row) none += "False\r\n";
    writeFile(appFolder / "deftype.ini", none);
    r = run(tmp, {"--delete", root});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("no file types are selected"), std::string::npos) << r.err;
    EXPECT_EQ(treeFiles(root), before);

    // A stored custom type that matches every name asks for the same yes as --filter '*'.
    writeFile(appFolder / "deftype.ini", selection);
    writeFile(appFolder / "usertype.ini", "*\r\n");
    r = run(tmp, {"--trash", root});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("matches every file; removing every file needs --yes-all-files"), std::string::npos) << r.err;
    EXPECT_EQ(treeFiles(root), before);
}

// An installed program keeps the user's lists in $XDG_DATA_HOME/voze-vornix,
// and the tool reads them there, as the window does.
TEST_F(ScanToolCleaning, AnInstalledToolReadsTheListsFromTheUsersDataFolder) {
    makeDirs(tmp / "usr/bin");
    makeDirs(tmp / "usr/share/voze-vornix");
    vv::test::ScopedServices installed{tmp / "usr/bin"};
    const std::string lists = std::string(std::getenv("XDG_DATA_HOME")) + "/voze-vornix";
    makeDirs(lists);
    writeFile(lists + "/exp.ini", "old.old\r\n");
    ToolRun r = run(tmp, {"--filter", "*.old", root});
    ::unlink((lists + "/exp.ini").c_str());
    EXPECT_EQ(lines(r.out, '\n'), std::vector<std::string>{root + "/new.old"});
    EXPECT_EQ(r.err, "vv-scan: read the window's lists: " + lists + "/exp.ini (exceptions)\n");
}

// Folders the tool cannot open are named (the first few), counted, and make
// the exit status 1, as find does; the walk goes on past them. Runs as an
// unprivileged user (unprivileged.* in CTest): root opens every folder.
TEST_F(ScanTool, UnreadableFoldersAreNamedCountedAndExitWith1) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder; CTest runs this as uid 65534 (unprivileged.*)";
    const std::string root = tmp / "r";
    for (int i = 0; i < 7; ++i) {
        makeDirs(root + "/closed" + std::to_string(i));
        writeFile(root + "/closed" + std::to_string(i) + "/hidden.old", "x");
    }
    makeDirs(root + "/open/deeper");
    writeFile(root + "/a.old", "x");
    writeFile(root + "/open/deeper/b.old", "x");
    struct Reopen {
        std::string root;
        ~Reopen() {
            for (int i = 0; i < 7; ++i) ::chmod((root + "/closed" + std::to_string(i)).c_str(), 0755);
        }
    } reopen{root};
    for (int i = 0; i < 7; ++i) ASSERT_EQ(::chmod((root + "/closed" + std::to_string(i)).c_str(), 0), 0);
    for (const char* readers : {"0", "3"}) {
        ToolRun r = run(tmp, {"--readers", readers, "--filter", "*.old", root});
        EXPECT_EQ(r.status, 1) << readers;
        EXPECT_EQ(lines(r.out, '\n'), (std::vector<std::string>{root + "/a.old", root + "/open/deeper/b.old"}));
        const auto err = lines(r.err, '\n');
        ASSERT_EQ(err.size(), 6u) << r.err;
        EXPECT_EQ(err[0], "vv-scan: 7 folders could not be read and were passed over");
        for (std::size_t i = 1; i < err.size(); ++i) {
            EXPECT_EQ(err[i].rfind("vv-scan: cannot read folder " + root + "/closed", 0), 0u) << err[i];
            EXPECT_NE(err[i].find(": Permission denied"), std::string::npos) << err[i];
        }
    }
    const std::string single = root + "/closed0";
    ToolRun r = run(tmp, {"--filter", "*.old", single});
    EXPECT_EQ(r.status, 1) << "a start folder that cannot be read counts too";
    EXPECT_EQ(r.err, "vv-scan: cannot read folder " + single + ": Permission denied\n"
                     "vv-scan: 1 folder could not be read and was passed over\n");
}

}  // namespace

// ---- the platform's own junk ---------------------------------------------------

// One line per type, the 55 first as they were; numbers, default and all.
TEST_F(ScanTool, ListTypesAndTypesChooseFromTheWholeTypeList) {
    ToolRun r = run(tmp, {"--list-types"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> rows = lines(r.out, '\n');
    ASSERT_EQ(rows.size(), 65u);
    EXPECT_NE(r.out.find("1\tcatalogue\ton\tTemporary Files\t*.~*\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("44\tcatalogue\toff\tTemporary Files\t*.temp\n"), std::string::npos);
    EXPECT_NE(r.out.find("56\tsystem\ton\tDownloaded package files\t*.deb|"), std::string::npos);
    EXPECT_NE(r.out.find("64\thome\toff\tOld Trash entries\t*"), std::string::npos);

    struct Case {
        std::vector<std::string> args;
        std::optional<std::vector<int>> types;
    } cases[] = {
        {{"--types", "1,56-58", "p"}, std::vector<int>{1, 56, 57, 58}},
        {{"--types=60,3", "p"}, std::vector<int>{3, 60}},
        {{"--types", "1,", "p"}, std::nullopt},
        {{"--types", "0", "p"}, std::nullopt},
        {{"--types", "66", "p"}, std::nullopt},
        {{"--types", "58-56", "p"}, std::nullopt},
        {{"--types", "x", "p"}, std::nullopt},
        {{"--types", "--delete", "p"}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = vv::cli::parse(c.args);
        EXPECT_EQ(parsed.options.has_value(), c.types.has_value()) << c.args[1];
        if (parsed.options && c.types) {
            EXPECT_EQ(parsed.options->types, c.types);
        }
    }
    const auto all = vv::cli::parse({"--types", "all", "p"});
    ASSERT_TRUE(all.options);
    EXPECT_EQ(all.options->types->size(), 65u);
    const auto byDefault = vv::cli::parse({"--types", "default", "p"});
    ASSERT_TRUE(byDefault.options);
    EXPECT_EQ(byDefault.options->types->size(), 52u + 7u);
    const auto more = vv::cli::parse({"--types", "default,64,5", "p"});
    ASSERT_TRUE(more.options);
    EXPECT_EQ(more.options->types->size(), 52u + 7u + 2u);
    EXPECT_FALSE(vv::cli::parse({"--places", "p"}).options) << "--places takes no PATH";
    EXPECT_TRUE(vv::cli::parse({"--places"}).options);
}

// A default scan of a home finds its junk of this platform; --filter alone
// keeps its old meaning and finds only its patterns.
TEST_F(ScanTool, TheDefaultTypesFindTheHomesJunkAndFilterAloneStaysAsItWas) {
    const std::string home = tmp / "home";
    makeDirs(home + "/.cache/thumbnails/normal");
    makeDirs(home + "/Pictures/thumbnails");
    writeFile(home + "/.cache/thumbnails/normal/a.png", "png");
    writeFile(home + "/Pictures/thumbnails/b.png", "png");
    writeFile(home + "/notes.txt", "n");
    writeFile(home + "/notes.txt~", "n");
    writeFile(home + "/a.tmp", "t");
    ToolRun r = run(tmp, {"--no-user-lists", home});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines(r.out, '\n'), (std::vector<std::string>{home + "/.cache/thumbnails/normal/a.png",
                                                            home + "/notes.txt~"}));
    r = run(tmp, {"--no-user-lists", "--filter", "*.tmp", home});
    EXPECT_EQ(lines(r.out, '\n'), std::vector<std::string>{home + "/a.tmp"});
    r = run(tmp, {"--no-user-lists", "--types", "57", "--csv", home});
    EXPECT_NE(r.out.find("\u2014 Thumbnail cache"), std::string::npos) << r.out;
}

// A backup whose original is not beside it may be the only copy: listed with
// that reason, and removed only when asked for by name.
TEST_F(ScanToolCleaning, ABackupWithoutItsOriginalGoesOnlyWithIncludeOnlyCopies) {
    const std::string home = tmp / "only";
    makeDirs(home);
    writeFile(home + "/notes.txt", "n");
    writeFile(home + "/notes.txt~", "n~");
    writeFile(home + "/lonely.txt~", "l~");
    ToolRun r = run(tmp, {"--no-user-lists", "--types", "61", "--csv", home});
    EXPECT_NE(r.out.find("lonely.txt~"), std::string::npos);
    EXPECT_NE(r.out.find("only copy: no original beside it"), std::string::npos) << r.out;

    r = run(tmp, {"--no-user-lists", "--types", "61", "--trash", home});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(vv::test::exists(home + "/notes.txt~"));
    EXPECT_TRUE(vv::test::exists(home + "/lonely.txt~"));
    EXPECT_NE(r.err.find("not removed: " + home + "/lonely.txt~: its original is not beside it"), std::string::npos)
        << r.err;
    EXPECT_EQ(log().find("lonely.txt~"), std::string::npos) << "what stays is not logged";

    r = run(tmp, {"--no-user-lists", "--types", "61", "--trash", "--include-only-copies", home});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(vv::test::exists(home + "/lonely.txt~"));
    EXPECT_EQ(readFile(trash() + "/files/lonely.txt~"), "l~");
}

// An old Trash entry goes for good with its .trashinfo, whatever --trash
// says; the log line says so. A recent one stays.
TEST_F(ScanToolCleaning, AnOldTrashEntryIsDeletedForGoodWithItsTrashInfo) {
    const std::string home = tmp / "h";
    const std::string files = home + "/.local/share/Trash/files", info = home + "/.local/share/Trash/info";
    makeDirs(files);
    makeDirs(info);
    auto entry = [&](const std::string& name, const char* date) {
        writeFile(files + "/" + name, name);
        writeFile(info + "/" + name + ".trashinfo", std::string("[Trash Info]\nPath=/x/") + name +
                                                        "\nDeletionDate=" + date + "\n");
    };
    entry("ancient.txt", "2001-02-03T04:05:06");
    char recent[32];
    const std::time_t yesterday = std::time(nullptr) - 86400;
    std::tm local{};
    ::localtime_r(&yesterday, &local);
    std::strftime(recent, sizeof recent, "%Y-%m-%dT%H:%M:%S", &local);
    entry("recent.txt", recent);

    ToolRun r = run(tmp, {"--no-user-lists", "--types", "64", "--trash", home});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines(r.out, '\n'), std::vector<std::string>{files + "/ancient.txt"});
    EXPECT_FALSE(vv::test::exists(files + "/ancient.txt"));
    EXPECT_FALSE(vv::test::exists(info + "/ancient.txt.trashinfo"));
    EXPECT_FALSE(vv::test::exists(trash() + "/files/ancient.txt")) << "not moved into a Trash again";
    EXPECT_TRUE(vv::test::exists(files + "/recent.txt"));
    EXPECT_TRUE(vv::test::exists(info + "/recent.txt.trashinfo"));
    EXPECT_NE(log().find("ancient.txt" + files), std::string::npos) << log();
    EXPECT_NE(log().find("old Trash entry, deleted for good with its .trashinfo"), std::string::npos) << log();
}

// The system's own places, faked in a private mount namespace: a tmpfs over
// /var, /home and /root in a child process, filled there, and the program
// run in it with --places. Where the machine allows no such namespace the
// test says why and is skipped.
TEST(ScanToolPlaces, AQuickScanVisitsThePlacesOfTheTickedTypesAndNothingElse) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    TempDir tmp;
    const std::string outPath = tmp / "out", errPath = tmp / "err";
    const std::string program = std::string(VV_BIN_DIR) + "/vv-scan";
    struct Entry {
        std::string path;
        std::string content;
    };
    const std::vector<std::string> folders = {
        "/var/cache/apt/archives/partial", "/var/log/apt", "/var/crash", "/var/lib/dpkg",
        "/root/.cache/thumbnails/normal", "/home/alice/.cache/thumbnails/large", "/home/alice/.cache/pip",
        "/home/alice/.local/share/Trash/files", "/home/alice/.local/share/Trash/info", "/home/alice/src",
    };
    const std::vector<Entry> files = {
        {"/var/cache/apt/archives/vim_9.0_amd64.deb", "deb"},
        {"/var/cache/apt/archives/partial/git_2.39_amd64.deb", "part"},
        {"/var/cache/apt/archives/lock", ""},
        {"/var/log/syslog", "live"},
        {"/var/log/syslog.1", "rotated"},
        {"/var/log/apt/history.log.2.gz", "rotated"},
        {"/var/crash/_usr_bin_foo.0.crash", "crash"},
        {"/root/.cache/thumbnails/normal/t.png", "png"},
        {"/home/alice/.cache/thumbnails/large/u.png", "png"},
        {"/home/alice/.cache/pip/wheel", "whl"},
        {"/home/alice/.local/share/Trash/files/old.txt", "x"},
        {"/home/alice/.local/share/Trash/info/old.txt.trashinfo",
         "[Trash Info]\nPath=/home/alice/old.txt\nDeletionDate=2001-01-01T00:00:00\n"},
        {"/home/alice/src/notes.txt~", "not in a known place"},
    };
    const int out = ::open(outPath.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    const int err = ::open(errPath.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(out, 0);
    ASSERT_GE(err, 0);
    const char* argv[] = {"vv-scan", "--places", "--no-user-lists", "--types", "56-65", "--stats", nullptr};
    // Only system calls between fork and exec.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0) ::_exit(77);
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(78);
        for (const char* top : {"/var", "/home", "/root"})
            if (::mount("tmpfs", top, "tmpfs", 0, "mode=0755") != 0) ::_exit(79);
        for (const std::string& f : folders) {
            for (std::size_t at = 1; at <= f.size(); ++at)
                if (at == f.size() || f[at] == '/') {
                    char part[256];
                    f.copy(part, at);
                    part[at] = '\0';
                    ::mkdir(part, 0755);
                }
        }
        for (const Entry& e : files) {
            const int fd = ::open(e.path.c_str(), O_CREAT | O_WRONLY, 0644);
            if (fd < 0 || ::write(fd, e.content.data(), e.content.size()) != ssize_t(e.content.size())) ::_exit(80);
            ::close(fd);
        }
        // Another user's home as a link to the root folder: never walked.
        if (::symlink("/", "/home/mallory") != 0) ::_exit(81);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(program.c_str(), const_cast<char* const*>(argv));
        ::_exit(82);
    }
    ::close(out);
    ::close(err);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    if (code == 77 || code == 78 || code == 79)
        GTEST_SKIP() << "this machine allows no private mount namespace with a tmpfs (step " << code << ")";
    ASSERT_LT(code, 80) << "the fixture could not be made (" << code << ")";
    EXPECT_EQ(code, 0) << readFile(errPath);
    EXPECT_EQ(lines(readFile(outPath), '\n'),
              (std::vector<std::string>{
                  "/home/alice/.cache/pip/wheel",
                  "/home/alice/.cache/thumbnails/large/u.png",
                  "/home/alice/.local/share/Trash/files/old.txt",
                  "/root/.cache/thumbnails/normal/t.png",
                  "/var/cache/apt/archives/partial/git_2.39_amd64.deb",
                  "/var/cache/apt/archives/vim_9.0_amd64.deb",
                  "/var/crash/_usr_bin_foo.0.crash",
                  "/var/log/apt/history.log.2.gz",
                  "/var/log/syslog.1",
              }))
        << readFile(errPath);
}
