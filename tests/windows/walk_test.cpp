// The walk on Windows: wide-character listings, names in any script, and
// never into a junction, link or other reparse point below the start.
#include "scan/scan_directories.h"
#include "win_fixture.h"

#include <gtest/gtest.h>

#include <winioctl.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

using vv::scan::cScanDirectories;
using namespace vv::wintest;

std::set<std::string> walk(const std::string& root, const std::string& filter, int readers) {
    cScanDirectories scanner;
    scanner.setReaders(readers);
    std::set<std::string> found;
    scanner.CurrentFile = [&](const std::string& file, const std::string& path, bool&) {
        std::string rel = vv::platform::joinPath(path, file).substr(root.size());
        found.insert(rel);
    };
    scanner.BeginScanning(root, filter);
    return found;
}

TEST(WindowsWalk, FindsEveryMatchAtAnyDepthWhateverTheScript) {
    TempTree tree;
    tree.add({"a.tmp", "b.txt", "~WRL0001.tmp", "sub/c.TMP", "sub/deeper/still/d.tmp", "empty/",
              "r\xC3\xA9sum\xC3\xA9.tmp", "\xE6\x97\xA5\xE6\x9C\xAC/\xE8\xA8\x98\xE9\x8C\xB2.tmp",
              "\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0/\xD0\xA4\xD0\x90\xD0\x99\xD0\x9B.TMP", "keep.tmpx"});
    const std::set<std::string> expected = {"/a.tmp", "/~WRL0001.tmp", "/sub/c.TMP", "/sub/deeper/still/d.tmp",
                                            "/r\xC3\xA9sum\xC3\xA9.tmp",
                                            "/\xE6\x97\xA5\xE6\x9C\xAC/\xE8\xA8\x98\xE9\x8C\xB2.tmp",
                                            "/\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0/\xD0\xA4\xD0\x90\xD0\x99\xD0\x9B.TMP"};
    for (int readers : {0, 4}) EXPECT_EQ(walk(tree.root(), "*.tmp", readers), expected) << readers << " readers";
    // Upper case of a non-ASCII pattern matches the name in lower case.
    EXPECT_EQ(walk(tree.root(), "R\xC3\x89SUM\xC3\x89.*", 0), std::set<std::string>{"/r\xC3\xA9sum\xC3\xA9.tmp"});
}

// Makes `link` a junction (a mount-point reparse point) to `target`.
bool makeJunction(const std::string& link, const std::string& target) {
    CreateDirectoryW(widePath(link).c_str(), nullptr);
    HANDLE h = CreateFileW(widePath(link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const std::wstring substitute = L"\\??\\" + widePath(target), print = widePath(target);
    std::vector<char> buf(16 + (substitute.size() + print.size() + 2) * 2);
    auto* r = reinterpret_cast<DWORD*>(buf.data());
    r[0] = IO_REPARSE_TAG_MOUNT_POINT;
    auto* words = reinterpret_cast<WORD*>(buf.data() + 4);
    words[0] = WORD(buf.size() - 8);  // data length
    words[2] = 0;                     // substitute name offset, length
    words[3] = WORD(substitute.size() * 2);
    words[4] = WORD(substitute.size() * 2 + 2);  // print name offset, length
    words[5] = WORD(print.size() * 2);
    std::copy(substitute.begin(), substitute.end(), reinterpret_cast<wchar_t*>(buf.data() + 16));
    std::copy(print.begin(), print.end(), reinterpret_cast<wchar_t*>(buf.data() + 16 + words[4]));
    DWORD done = 0;
    const bool ok = DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, buf.data(), DWORD(buf.size()), nullptr, 0, &done,
                                    nullptr);
    CloseHandle(h);
    if (!ok) RemoveDirectoryW(widePath(link).c_str());
    return ok;
}

bool isReparsePoint(const std::string& path) {
    const DWORD a = GetFileAttributesW(widePath(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Links made here with the Windows calls where the system makes them, and
// the links scripts/make-link-fixture.sh made from the Linux side (wine
// shows a symbolic link of the Linux file system as a reparse point):
// a folder link to junk outside the tree, and a file link whose own name
// matches. Neither leads the walk out of the tree; the matching link is a
// finding itself, as on Linux.
TEST(WindowsWalk, NeverEntersAJunctionOrLink) {
    TempTree tree;
    tree.add({"tree/inside.tmp", "outside/far.tmp"});
    int links = 0;
    const bool symlinkMade = CreateSymbolicLinkW(widePath(tree / "tree/dirlink").c_str(),
                                                 widePath(tree / "outside").c_str(),
                                                 SYMBOLIC_LINK_FLAG_DIRECTORY | 2 /* without elevation */) &&
                             isReparsePoint(tree / "tree/dirlink");
    const bool junctionMade = makeJunction(tree / "tree/junction", tree / "outside") &&
                              isReparsePoint(tree / "tree/junction");
    links += symlinkMade + junctionMade;
    std::printf("CreateSymbolicLinkW made a reparse point: %s; FSCTL_SET_REPARSE_POINT made a junction: %s\n",
                symlinkMade ? "yes" : "no", junctionMade ? "yes" : "no");
    for (int readers : {0, 4})
        EXPECT_EQ(walk(tree / "tree", "*.tmp", readers), std::set<std::string>{"/inside.tmp"}) << readers << " readers";

    {
        const std::string root = fromUnix(VV_LINK_FIXTURE) + "/tree";
        ASSERT_TRUE(isReparsePoint(root + "/out")) << "a link of the Linux side is no reparse point here";
        ++links;
        for (int readers : {0, 4})
            EXPECT_EQ(walk(root, "*.tmp", readers), (std::set<std::string>{"/inside.tmp", "/sub/deep.tmp", "/file.tmp"}))
                << readers << " readers";
    }
    EXPECT_GT(links, 0) << "no link or junction could be made: nothing was shown";
}

}  // namespace
