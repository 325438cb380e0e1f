#include "app/drive_list.h"
#include "scan/scan_tool.h"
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

TEST(ScanTool, PrintsFullPathsOfTheDefaultSelection) {
    TempDir tmp;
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
    for (const char* readers : {"0", "1", "3"}) {
        ToolRun withReaders = run(tmp, {"-0", "--readers", readers, "--filter", "*.tmp|*.old", root});
        EXPECT_EQ(withReaders.status, 0);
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
    for (const auto& row : vv::app::FillDriveList())
        expected.push_back(row.drive + "\t" + row.volumeName + "\t" + row.typeName + "\t" + row.fileSystemName);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines(r.out, '\n'), expected);
    for (const auto& line : lines(r.out, '\n')) EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << line;
    EXPECT_EQ(run(tmp, {"--drives", tmp.path()}).status, 2);
}

TEST(ScanTool, BadArgumentsAndMissingFoldersExitWith2) {
    TempDir tmp;
    const std::vector<std::vector<std::string>> bad = {
        {}, {"--bogus", tmp.path()}, {"--filter"}, {tmp / "missing"}, {tmp.path(), tmp / "missing"},
        {"--readers"}, {"--readers", "-1", tmp.path()}, {"--readers=two", tmp.path()}, {"--readers", "65", tmp.path()}};
    for (const auto& args : bad) {
        ToolRun r = run(tmp, args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty());
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    makeDirs(tmp / "-dash");
    EXPECT_EQ(run(tmp, {"--", tmp / "-dash"}).status, 0);
}

}  // namespace
