// Trees on disk and an event recorder for the scanner's tests.
#pragma once

#include "platform/toolkit.h"
#include "scan/scan_directories.h"
#include "support/test_env.h"

#include <functional>
#include <string>
#include <vector>

namespace vv::scan::testing {

// Records every event as one line: "D path" for CurrentFolder, "F path|name"
// for CurrentFile, "END folders files" for DoneScanning.
struct Recorder {
    std::vector<std::string> events;
    std::vector<std::string> files;  // full paths of reported files
    void attach(cScanDirectories& s);
    int count(const std::string& prefix) const;
};

// The expected event lines of a depth-first walk in readdir order, built
// with plain opendir/readdir: folders before their entries, no "." or "..".
std::vector<std::string> referenceWalk(const std::string& root, bool (*matches)(const std::string&));

// A pump that runs a script on every pass, with pumping due at every entry.
class ScriptedPump : public platform::EventPump {
public:
    ScriptedPump();
    ~ScriptedPump() override;
    void pumpOnce() override;
    void waitAndPump() override;
    std::function<void()> onPump;
    std::function<void()> onWait;
    int pumps = 0;
    int waits = 0;
};

// A chain of `depth` folders named "d" below `base`; the deepest holds the
// file "bottom.tmp". Built and removed through descriptors, since its path
// is far longer than PATH_MAX.
void makeChain(const std::string& base, int depth);
void removeChain(const std::string& base);

int openDescriptorCount();

// How a test's walk gets its readers: a fixed number, or adaptive readers
// that take every listing for one that waited for the disk (so they start
// after the first folder) or, with `flipEvery`, take that many listings in
// turn for ones that waited and ones that did not, so the readers start and
// stop again and again in the middle of the walk.
struct ReaderSetup {
    const char* name;
    int readers;
    int flipEvery = 0;
};
void applyReaders(cScanDirectories& scanner, const ReaderSetup& setup);

}  // namespace vv::scan::testing
