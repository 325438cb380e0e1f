// The removal of the ticked files of the results list ("Remove Selected"):
// one question, then every ticked row in list order goes through the
// one-file step (removal_step.h) with the window's message boxes
// (ShellDeletePrompts) and its row is taken out; a closing message counts
// the files that were not removed.
#pragma once

#include "platform/files_in_use.h"
#include "results/last_removal.h"
#include "results/removal_log.h"
#include "scan/found_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vv::results {

// The deleting options as the removal reads them: the recycle switch
// (Check14) and "Confirm before removing" (Check15).
struct DeletingOptions {
    bool recycle = true;
    bool confirm = false;
};

// The results list as a removal walks it. Window events run during the walk,
// so rows can be unticked, ticked, removed or added under it: rows are named
// by ids that never name another row, and every question about a row is
// asked again at the moment it matters.
class RemovalRows {
public:
    using RowId = std::uint64_t;
    virtual ~RemovalRows() = default;
    // The ids of the rows now in the list, in list order.
    virtual std::vector<RowId> rowIds() const = 0;
    // The row's record when the row is still in the list and ticked.
    virtual std::optional<scan::FoundFile> checkedFile(RowId id) const = 0;
    // Takes the row out of the list; nothing when it is gone already.
    virtual void removeRow(RowId id) = 0;
};

// What the "Result" page shows of a removal.
class RemovalDisplay {
public:
    virtual ~RemovalDisplay() = default;
    virtual void setMenuButtonsEnabled(bool enabled) = 0;
    virtual void focusMainWindow() = 0;
    virtual void setProgressMaximum(int maximum) = 0;
    virtual void setProgressValue(int value) = 0;
    virtual void showProgress() = 0;
    virtual void setStatusLine(const std::string& text) = 0;
    // `name` is the file name's bytes.
    virtual void setCurrentFileLine(const std::string& name) = 0;
};

inline constexpr const char* kRemovingStatus = "[Please wait Removing File] ";
inline constexpr const char* kAllRemovedStatus = "All Junk Files was Removed";
// The closing message: "[" + count + kNotRemovedTail.
inline constexpr const char* kNotRemovedTail = "] Files not Removed may be in use...";
// Shown once in a removal when the log cannot take a file's entry; that file
// and every later one stay where they are. `why` is RemovalLog::error().
std::string logNotWrittenText(const std::string& why);

struct RemovalOutcome {
    bool confirmed = false;  // the user answered Yes to the question
    int handled = 0;         // ticked rows that went through the one-file step (withdrawn ones included)
    int notRemoved = 0;
    int inUse = 0;                 // left in place: a running program holds them (counted in notRemoved too)
    std::uint64_t freedBytes = 0;  // sizes of the files that went, either way
    int trashed = 0;               // files that went into the Trash (and can be put back)
    std::uint64_t trashedBytes = 0;
    int deleted = 0;               // files deleted for good
    std::uint64_t deletedBytes = 0;

    bool removedAny() const { return trashed + deleted > 0; }
};

// What a removal did with the files that went: moved to the Trash (whose
// space comes back only when the Trash is emptied) and/or deleted for good;
// empty when none went. Both parts are on one line.
std::string removedText(const RemovalOutcome& outcome);
// The question before a removal: entry 43, then how many files, their size
// and where they go.
std::string removalQuestion(std::int64_t files, std::uint64_t bytes, bool recycle);

class Removal {
public:
    // `undoListPath`: where the files this press trashes are listed for an
    // undo; empty: not listed.
    Removal(RemovalRows& rows, RemovalDisplay& display, DeletingOptions options,
            std::string logPath = removalLogPath(), std::string undoListPath = {});
    // One press of "Delete Selected Files".
    RemovalOutcome run();

private:
    class RowPrompts;
    void handleRow(RemovalRows::RowId id, const scan::FoundFile& file, RemovalLog& log, RemovalOutcome& outcome);
    void finishDisplay(const RemovalOutcome& outcome);

    RemovalRows& rows_;
    RemovalDisplay& display_;
    DeletingOptions options_;
    std::string logPath_;
    std::string undoListPath_;
    platform::FilesInUse inUse_;
    std::optional<LastRemovalRecorder> undoList_;
    int maximum_ = 0;
    int value_ = 0;
    bool logFailureShown_ = false;
};

}  // namespace vv::results
