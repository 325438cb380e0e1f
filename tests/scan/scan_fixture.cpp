/*
 * Gives the scanner's tests their helpers: setting up readers, turning events into text lines,
 * producing the expected lines with plain directory calls, scripting the event pump, and handling
 * folder chains too deep for a path. Reader setup and Recorder::attach act on a scanner before its
 * walk begins. referenceWalk yields only "D" and "F" lines, so a caller comparing a whole
 * recording adds the "END" line itself.
 */
#include "scan_fixture.h"

#include <atomic>
#include <dirent.h>
#include <memory>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace vv::scan::testing {

void applyReaders(cScanDirectories& scanner, const ReaderSetup& setup) {
    scanner.setReaders(setup.readers);
    if (setup.readers != cScanDirectories::kAdaptiveReaders) return;
    cScanDirectories::ReaderPolicy policy;
    policy.window = 1;
    policy.listingsMustSleep = false;  // a test's folders are in memory
    policy.first = 2;
    policy.most = 6;
    if (setup.flipEvery <= 0) {
        policy.waited = [](std::int64_t, std::size_t) { return true; };
    } else {
        // Readers call it too: the count is shared and atomic.
        auto count = std::make_shared<std::atomic<int>>(0);
        // With flipEvery 2, counts 0 and 1 divide to 0 and give true, 2 and 3 give false, 4 and 5
        // true again. Capturing the shared pointer keeps the counter alive after this function
        // returns.
        policy.waited = [count, every = setup.flipEvery](std::int64_t, std::size_t) {
            return (count->fetch_add(1) / every) % 2 == 0;
        };
    }
    scanner.setReaderPolicy(policy);
}

// The handlers hold a pointer to this recorder, so it must stay in place while the scanner can
// raise events. A handler assigned later replaces the recording of that event.
void Recorder::attach(cScanDirectories& s) {
    s.CurrentFolder = [this](const std::string& path, bool&, bool&) { events.push_back("D " + path); };
    s.CurrentFile = [this](const std::string& file, const std::string& path, bool&) {
        events.push_back("F " + path + "|" + file);
        files.push_back(path + "/" + file);
    };
    s.DoneScanning = [this](std::int32_t folders, std::int32_t filesCount) {
        events.push_back("END " + std::to_string(folders) + " " + std::to_string(filesCount));
    };
}

int Recorder::count(const std::string& prefix) const {
    int n = 0;
    // Only a match at position 0 counts. "F /r" also counts files below /r/sub; "F /r|a" does not.
    for (const auto& e : events) n += e.rfind(prefix, 0) == 0;
    return n;
}

namespace {
void referenceFolder(const std::string& path, bool (*matches)(const std::string&), std::vector<std::string>& out) {
    out.push_back("D " + path);
    DIR* dir = ::opendir(path.c_str());
    if (!dir) return;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        // A symbolic link has type DT_LNK, so it is matched by name like a file and not entered.
        if (e->d_type == DT_DIR) referenceFolder(path + "/" + name, matches, out);
        else if (matches(name)) out.push_back("F " + path + "|" + name);
    }
    ::closedir(dir);
}
}  // namespace

std::vector<std::string> referenceWalk(const std::string& root, bool (*matches)(const std::string&)) {
    std::vector<std::string> out;
    referenceFolder(root, matches, out);
    return out;
}

ScriptedPump::ScriptedPump() {
    setInterval(std::chrono::microseconds(0));
    platform::setEventPump(this);
}
ScriptedPump::~ScriptedPump() { platform::setEventPump(nullptr); }
void ScriptedPump::pumpOnce() {
    ++pumps;
    if (onPump) onPump();
}
void ScriptedPump::waitAndPump() {
    ++waits;
    if (onWait) onWait();
    // Ends a test whose script fails to end the pause, which would otherwise loop forever.
    if (waits > 100000) throw std::runtime_error("pause never ended");
}

void makeChain(const std::string& base, int depth) {
    int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < depth; ++i) {
        ::mkdirat(fd, "d", 0755);
        int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
    }
    ::close(::openat(fd, "bottom.tmp", O_CREAT | O_WRONLY, 0644));
    ::close(fd);
}

// Pulls the chain up one level at a time: base/d/d moves to base/x, the
// emptied base/d goes, base/x becomes base/d.
void removeChain(const std::string& base) {
    int top = ::open(base.c_str(), O_RDONLY | O_DIRECTORY);
    for (;;) {
        int d = ::openat(top, "d", O_RDONLY | O_DIRECTORY);
        if (d < 0) break;
        ::unlinkat(d, "bottom.tmp", 0);
        // Fails at the deepest level, which has no "d" inside; that level's folder is still
        // removed before the loop ends.
        const bool deeper = ::renameat(d, "d", top, "x") == 0;
        ::close(d);
        ::unlinkat(top, "d", AT_REMOVEDIR);
        if (!deeper || ::renameat(top, "x", top, "d") != 0) break;
    }
    ::close(top);
}

int openDescriptorCount() {
    // The count includes the descriptor opendir itself holds, which cancels out when two counts
    // are compared.
    int n = 0;
    DIR* dir = ::opendir("/proc/self/fd");
    while (dirent* e = ::readdir(dir)) n += e->d_name[0] != '.';
    ::closedir(dir);
    return n;
}

}  // namespace vv::scan::testing
