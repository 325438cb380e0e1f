// vv-scan as a Windows program: in process through runScanTool, and as
// vv-scan.exe started with a wide command line.
#include "cli/scan_command.h"
#include "results/removal_log.h"
#include "win_fixture.h"

#include <gtest/gtest.h>


namespace {

using namespace vv::wintest;

struct ToolRun {
    int rc;
    std::string out, err;
};

ToolRun scanTool(const TempTree& tree, std::vector<std::string> args) {
    // Both captures lie directly in the tree, so a test that scans its subfolder "t" does not meet
    // them as files.
    Capture out(tree / "out.txt"), err(tree / "err.txt");
    args.insert(args.begin(), "--no-user-lists");
    const int rc = vv::cli::runScanTool(args, out.fd(), err.fd());
    // text() closes the descriptor before reading the file, so it can be called only after the
    // tool has returned.
    return {rc, out.text(), err.text()};
}

TEST(WindowsScanTool, ListsThenDeletesEachFindingAfterItsLogLine) {
    TempTree tree;
    tree.add({"t/a.tmp", "t/keep.txt", "t/sub/~$doc.docx", "t/sub/r\xC3\xA9sum\xC3\xA9.tmp"});
    const std::string root = tree / "t";
    // The bar separates two patterns: *.tmp takes a.tmp and the accented name, ~*.* takes
    // ~$doc.docx, and keep.txt fits neither.
    const ToolRun list = scanTool(tree, {"--filter", "*.tmp|~*.*", root});
    EXPECT_EQ(list.rc, 0) << list.err;
    for (const char* f : {"/a.tmp\n", "/sub/~$doc.docx\n", "/sub/r\xC3\xA9sum\xC3\xA9.tmp\n"})
        EXPECT_NE(list.out.find(root + f), std::string::npos) << f << " in\n" << list.out;

    const std::string log = vv::results::removalLogPath();
    // The log may already hold entries from earlier runs. Its length now marks where this run's
    // text begins, and substr() below cuts there.
    const std::size_t logBefore = readFile(log).size();
    const ToolRun removal = scanTool(tree, {"--filter", "*.tmp|~*.*", "--delete", root});
    EXPECT_EQ(removal.rc, 0) << removal.err;
    EXPECT_FALSE(exists(root + "/a.tmp"));
    EXPECT_FALSE(exists(root + "/sub/r\xC3\xA9sum\xC3\xA9.tmp"));
    EXPECT_TRUE(exists(root + "/keep.txt"));
    const std::string added = readFile(log).substr(logBefore);
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(added.rfind("Removal started ", 0), 0u) << added;
    // An entry is the mark, the name, the folder and the date with nothing between them; the
    // leading line break in the search ties it to the start of a line.
    for (const std::string& entry : {"[X]a.tmp" + root, "[X]r\xC3\xA9sum\xC3\xA9.tmp" + root + "/sub",
                                    "[X]~$doc.docx" + root + "/sub"})
        EXPECT_NE(added.find("\r\n" + entry + vv::results::logDateText()), std::string::npos) << entry << " in\n"
                                                                                              << added;
}

TEST(WindowsScanTool, TrashLeavesAHeldFileAndSaysSo) {
    TempTree tree;
    tree.add({"t/gone.tmp", "t/held.tmp"});
    const std::string root = tree / "t";
    forgetTrashed("gone.tmp");
    // Declared after the tree, so the handle closes first and the tree's destructor can delete the
    // file.
    HeldFile held(root + "/held.tmp");
    ASSERT_TRUE(held.held());
    const ToolRun run = scanTool(tree, {"--filter", "*.tmp", "--trash", root});
    // One file that stays is enough for exit code 1, yet the other file still goes to the Trash.
    EXPECT_EQ(run.rc, 1);
    EXPECT_FALSE(exists(root + "/gone.tmp"));
    EXPECT_TRUE(exists(trashed("gone.tmp")));
    EXPECT_TRUE(exists(root + "/held.tmp"));
    EXPECT_NE(run.err.find("not removed: " + root + "/held.tmp"), std::string::npos) << run.err;
    forgetTrashed("gone.tmp");
}

TEST(WindowsScanTool, DrivesAreTheSystemsDriveLetters) {
    TempTree tree;
    const ToolRun run = scanTool(tree, {"--drives"});
    EXPECT_EQ(run.rc, 0);
    EXPECT_EQ(run.out.rfind("C:\t", 0), 0u) << run.out;
}

// The real program, its arguments as a wide command line: a folder whose
// name is in no code page comes through whole.
TEST(WindowsScanTool, ProgramTakesNamesInAnyScript) {
    TempTree tree;
    const std::string folder = "\xE6\x97\xA5\xE6\x9C\xAC \xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0";
    tree.add({(folder + "/x.chk").c_str(), (folder + "/y.txt").c_str()});
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inherit, 0));
    // The pipe was created inheritable for the child's sake; the read end is taken back, so the
    // child gets only the write end.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    // The folder name contains a space, so its path needs the quotes to arrive as one argument.
    std::wstring command = L"\"" + widePath(fromUnix(VV_SCAN_EXE)) + L"\" --no-user-lists --filter *.chk \"" +
                           widePath(tree / folder) + L"\"";
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi));
    // The child has its own copy by now. While this one stayed open, the read loop below would
    // never see the end of the pipe.
    CloseHandle(writeEnd);
    std::string out;
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(readEnd, buf, sizeof buf, &n, nullptr) && n > 0) out.append(buf, n);
    // Waiting comes after the pipe is drained: a child blocked on a full pipe would never exit.
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD rc = 99;
    GetExitCodeProcess(pi.hProcess, &rc);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    CloseHandle(readEnd);
    EXPECT_EQ(rc, 0u) << out;
    // Standard error shares the pipe, so this exact match also shows that the program printed no
    // message there.
    EXPECT_EQ(out, tree / folder + "/x.chk\n");
}

}  // namespace
