// Removal on hostile ground, with real file systems: a log on a full file
// system, Trashes that cannot be written or are no folder, top-folder
// Trashes that must be passed over, and a Trash of another file system.
// Each case runs in a child process with a private mount namespace and small
// tmpfs mounts of its own, most of them as an ordinary user (uid 65534) so
// that permissions count. Skips, saying why, where the machine does not
// allow it.
#include "language/added_messages.h"
#include "platform/shell.h"
#include "platform/toolkit.h"
#include "platform/trash_posix.h"
#include "results/removal.h"
#include "results/removal_log.h"
#include "support/removal_fakes.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using vv::test::exists;
using vv::test::makeDirs;
using vv::test::readFile;
using vv::test::TempDir;
using vv::test::writeFile;

constexpr int kSkip = 77;
constexpr uid_t kUser = 65534;

// Runs `body` in a child with a private mount namespace; `body` returns what
// went wrong (empty: nothing). Skips the test with the child's reason.
void inMountNamespace(const std::string& tmp, const std::function<std::string()>& body) {
    const std::string report = tmp + "/report";
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            writeFile(report, "no private mount namespace (needs root)");
            std::_Exit(kSkip);
        }
        // Opened before the body runs: it may give up root on the way.
        const int fd = ::open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const std::string failures = body();
        const bool written = ::write(fd, failures.data(), failures.size()) == ssize_t(failures.size());
        std::_Exit(written ? 0 : 3);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kSkip) GTEST_SKIP() << readFile(report);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    EXPECT_EQ(readFile(report), "");
}

bool mountTmpfs(const std::string& where, const std::string& options) {
    makeDirs(where);
    return ::mount("tmpfs", where.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// A scratch folder every user can reach: a tmpfs over an existing folder of
// the root file system, seen only inside the private mount namespace (the
// test's own temporary folders lie below folders only root may enter).
std::string scratchFolder() {
    for (const char* where : {"/mnt", "/media", "/srv", "/opt"}) {
        struct stat st {};
        if (::stat(where, &st) == 0 && S_ISDIR(st.st_mode) &&
            ::mount("tmpfs", where, "tmpfs", 0, "size=1m,mode=0755") == 0)
            return where;
    }
    return {};
}

bool becomeUser() { return ::setresgid(kUser, kUser, kUser) == 0 && ::setresuid(kUser, kUser, kUser) == 0; }

std::string modeOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "missing";
    std::ostringstream out;
    out << std::oct << (st.st_mode & 07777);
    return out.str();
}

using vv::test::ListRows;
using vv::test::NoDisplay;

// The log's file system fills up part-way through a removal: the file whose
// entry made it in goes to the Trash; the ones whose entries did not stay in
// place, and the user hears about the log once.
TEST(RemovalOnAFullDisk, NoFileLeavesWithoutItsLogEntry) {
    TempDir dir;
    inMountNamespace(dir.path(), [&]() -> std::string {
        const std::string logfs = dir / "logfs", files = dir / "files", log = logfs + "/Dustvane.Log";
        // mode: a tmpfs root is open to everyone by default, and the log is
        // kept only in a folder nobody else can write.
        if (!mountTmpfs(logfs, "size=64k,mode=0700")) return "tmpfs for the log cannot be mounted";
        ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        makeDirs(files);
        ListRows rows;
        for (const char* name : {"a.tmp", "b.tmp", "c.tmp"}) {
            writeFile(files + "/" + name, "x");
            rows.files.push_back(vv::test::listed(name, files));
        }
        // The log's last page has room for the header and the first entry
        // only; then every other page of the file system is taken.
        namespace r = vv::results;
        const std::size_t room = r::logHeaderLine(r::logDateText(), r::logTimeText()).size() +
                                 r::logEntryLine("a.tmp", files, r::logDateText(), r::logTimeText()).size() + 6;
        writeFile(log, std::string(4096 - room, 'o'));
        {
            std::string block(4096, 'f');
            const int fd = ::open((logfs + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
            while (::write(fd, block.data(), block.size()) > 0) {
            }
            const bool full = errno == ENOSPC;
            ::close(fd);
            if (!full) return "the log's file system did not fill up";
        }
        vv::platform::ScriptedMessageBoxes boxes;
        boxes.fallback = vv::platform::MsgResult::Yes;
        vv::platform::setMessageBoxService(&boxes);
        NoDisplay display;
        const r::RemovalOutcome outcome = r::Removal(rows, display, {}, log).run();
        vv::platform::setMessageBoxService(nullptr);

        std::string failures;
        auto check = [&failures](bool ok, const std::string& what) {
            if (!ok) failures += what + "\n";
        };
        const std::string text = readFile(log);
        check(text.find("[X]a.tmp" + files) != std::string::npos, "the first entry is in the log");
        check(!exists(files + "/a.tmp"), "the logged file was removed");
        check(exists(files + "/b.tmp") && exists(files + "/c.tmp"), "unlogged files stay in place");
        check(outcome.notRemoved == 2, "two files count as not removed, not " + std::to_string(outcome.notRemoved));
        int told = 0;
        for (const auto& box : boxes.shown)
            told += box.text == r::logNotWrittenText(log + " could not be written: No space left on device");
        check(told == 1, "the user is told once, not " + std::to_string(told) + " times");
        return failures;
    });
}

// Where each file must end up when Trashes are broken, foreign or on another
// file system. `home` is the user's data folder (home Trash inside it) on
// the file system of `files`; `top` is another file system.
struct TrashCase {
    const char* what;
    std::function<void(const std::string& home, const std::string& top)> prepareAsRoot;
    // "" (stays in place) or the Trash folder, relative to its file system's
    // top, that must take the file from `top`/sub.
    const char* homeFileGoesTo;
    const char* topFileGoesTo;
};

TEST(RemovalIntoForeignTrashes, EachTrashIsUsedOnlyWhenItMayBe) {
    const TrashCase cases[] = {
        {"a home Trash that cannot be written",
         [](const std::string& home, const std::string&) {
             makeDirs(home + "/Trash");
             ::chown(home.c_str(), kUser, kUser);
             ::chown((home + "/Trash").c_str(), kUser, kUser);
             ::chmod((home + "/Trash").c_str(), 0500);
         },
         "", ".Trash-65534"},
        {"a home Trash that is a file",
         [](const std::string& home, const std::string&) {
             writeFile(home + "/Trash", "not a folder");
             ::chown(home.c_str(), kUser, kUser);
         },
         "", ".Trash-65534"},
        {"a top-folder .Trash without the sticky bit",
         [](const std::string&, const std::string& top) {
             makeDirs(top + "/.Trash");
             ::chmod((top + "/.Trash").c_str(), 0777);
         },
         "Trash", ".Trash-65534"},
        {"a top-folder .Trash whose user folder someone else owns",
         [](const std::string&, const std::string& top) {
             makeDirs(top + "/.Trash/65534/files");
             makeDirs(top + "/.Trash/65534/info");
             ::chmod((top + "/.Trash").c_str(), 01777);
         },
         "Trash", ".Trash-65534"},
        {"a top-folder .Trash that is a link to a sticky folder",
         [](const std::string&, const std::string& top) {
             makeDirs(top + "/shared");
             ::chmod((top + "/shared").c_str(), 01777);
             ::symlink("shared", (top + "/.Trash").c_str());
         },
         "Trash", ".Trash-65534"},
        {"a proper shared top-folder .Trash",
         [](const std::string&, const std::string& top) {
             makeDirs(top + "/.Trash");
             ::chmod((top + "/.Trash").c_str(), 01777);
         },
         "Trash", ".Trash/65534"},
        {"a .Trash-$uid that is a link elsewhere",
         [](const std::string& home, const std::string& top) {
             makeDirs(home + "/elsewhere");
             ::chown((home + "/elsewhere").c_str(), kUser, kUser);
             ::symlink((home + "/elsewhere").c_str(), (top + "/.Trash-65534").c_str());
         },
         "Trash", ""},
        {"a top folder the user cannot write",
         [](const std::string&, const std::string& top) { ::chmod(top.c_str(), 0755); }, "Trash", ""},
    };
    for (const TrashCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        inMountNamespace(dir.path(), [&]() -> std::string {
            const std::string scratch = scratchFolder();
            const std::string base = scratch + "/m", top = scratch + "/top";
            if (scratch.empty() || !mountTmpfs(base, "size=1m,mode=0777") || !mountTmpfs(top, "size=1m,mode=0777"))
                return "tmpfs cannot be mounted";
            const std::string home = base + "/data";
            makeDirs(home);
            makeDirs(base + "/files");
            makeDirs(top + "/sub");
            writeFile(base + "/files/h.tmp", "home side");
            writeFile(top + "/sub/t.tmp", "top side");
            for (const std::string& p : {home, base + "/files", base + "/files/h.tmp", top + "/sub", top + "/sub/t.tmp"})
                ::chown(p.c_str(), kUser, kUser);
            c.prepareAsRoot(home, top);
            if (!becomeUser()) return "cannot become uid 65534";
            ::setenv("XDG_DATA_HOME", home.c_str(), 1);
            ::setenv("HOME", base.c_str(), 1);
            vv::platform::trash::forgetHomeTrash();

            std::string failures;
            auto expectAt = [&](const std::string& file, const std::string& fsTop, const std::string& trash,
                                const std::string& pathInInfo, const std::string& content) {
                const int rc = vv::platform::deleteFile(file, true);
                if (trash.empty()) {
                    if (rc == 0) failures += file + ": reported removed\n";
                    if (readFile(file) != content) failures += file + ": no longer in place\n";
                    return;
                }
                const std::string where = fsTop + "/" + trash;
                const std::string name = file.substr(file.rfind('/') + 1);
                const std::string info = readFile(where + "/info/" + name + ".trashinfo");
                if (rc != 0) failures += file + ": not removed, error " + std::to_string(rc) + "\n";
                if (readFile(where + "/files/" + name) != content) failures += file + ": not in " + where + "\n";
                if (info.find("\nPath=" + pathInInfo + "\n") == std::string::npos)
                    failures += file + ": .trashinfo " + info + "\n";
                if (trash != "Trash" && modeOf(where) != "700") failures += where + " has mode " + modeOf(where) + "\n";
            };
            expectAt(base + "/files/h.tmp", home, c.homeFileGoesTo, base + "/files/h.tmp", "home side");
            // In a top-folder Trash the path is relative to the top folder.
            expectAt(top + "/sub/t.tmp", top, c.topFileGoesTo, "sub/t.tmp", "top side");
            vv::platform::forgetOpenFolders();
            return failures;
        });
    }
}

}  // namespace
