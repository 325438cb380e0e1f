#include "scan/scan_tool.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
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

TEST(ScanTool, BadArgumentsAndMissingFoldersExitWith2) {
    TempDir tmp;
    const std::vector<std::vector<std::string>> bad = {
        {}, {"--bogus", tmp.path()}, {"--filter"}, {tmp / "missing"}, {tmp.path(), tmp / "missing"}};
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
