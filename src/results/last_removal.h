// What the last removal into the Trash put there, kept in the user's data
// folder so that it can be put back, also after a restart. One line per
// file; each press that removes anything starts the list anew.
#pragma once

#include "platform/shell.h"
#include "results/removal_log.h"

#include <cstdio>
#include <string>
#include <vector>

namespace vv::results {

// $XDG_DATA_HOME/voze-vornix/last-removal.lst
std::string lastRemovalPath();
// The list of the command line's last --trash run, beside the window's and
// never replacing it: a nightly cron job must not take away the window's
// undo offer, nor the window the job's.
std::string commandLineRemovalPath();

// One line: original, entry in files/, .trashinfo (each percent-encoded,
// so any byte of a name survives), device, inode and change time of the
// entry, then device, inode and owner of the Trash's files/ folder and of the
// original folder; tab-separated, CR LF. Lines of six fields (from before
// the folders were recorded) read with the folders unknown.
std::string lastRemovalLine(const platform::TrashedFile& file);
// The entries of the list; lines that do not read are passed over.
std::vector<platform::TrashedFile> readLastRemoval(const std::string& path = lastRemovalPath());
// Whether the list holds an entry that reads; stops at the first one (the
// undo offer asks after every removal, and a list can hold 100,000 lines).
bool hasLastRemoval(const std::string& path = lastRemovalPath());
// Rewrites the list with `files` (none: the file is deleted).
bool writeLastRemoval(const std::vector<platform::TrashedFile>& files, const std::string& path = lastRemovalPath());

// The list written while a removal runs: every trashed file is on disk
// before the next one is handled, so a removal cut short can still be put
// back as far as it went.
class LastRemovalRecorder {
public:
    explicit LastRemovalRecorder(std::string path = lastRemovalPath()) : path_(std::move(path)) {}
    ~LastRemovalRecorder();
    LastRemovalRecorder(const LastRemovalRecorder&) = delete;
    LastRemovalRecorder& operator=(const LastRemovalRecorder&) = delete;
    // Empties the list: a new press replaces what the last one did.
    void start();
    // Whether start() was called (whether or not the list could be made).
    bool started() const { return started_; }
    void add(const platform::TrashedFile& file);
    void close();

private:
    std::string path_;
    std::FILE* file_ = nullptr;
    bool started_ = false;
};

struct UndoOutcome {
    std::vector<std::string> restored;  // original paths put back
    std::vector<std::string> placeTaken;  // left in the Trash: something is at the original path
    std::vector<std::string> gone;        // no longer in the Trash (restored or emptied elsewhere)
    std::vector<std::string> failed;      // the move back failed (say, the folder is gone)
    // Left in the Trash: the Trash folder or the original folder is not the
    // one the removal recorded (swapped, replaced, or never recorded).
    std::vector<std::string> notAsRecorded;
};

// Puts back every file of the list, logs a header and one line per file put
// back, and keeps in the list only the files that may still be put back
// later (place taken, move failed).
UndoOutcome undoLastRemoval(const std::string& listPath = lastRemovalPath(),
                            const std::string& logPath = removalLogPath());

}  // namespace vv::results
