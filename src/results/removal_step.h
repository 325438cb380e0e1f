// The removal of one finding, the same under both front ends: its entry goes
// into the log first, a file a running program holds stays, and the file
// goes (into the Trash or for good) only while it is still the very file
// the scan listed. The window wraps its questions, progress and rows around
// this step; vv-scan its output lines.
#pragma once

#include "platform/files_in_use.h"
#include "platform/shell.h"
#include "results/last_removal.h"
#include "results/removal_log.h"
#include "scan/found_file.h"

#include <string>

namespace vv::results {

// Where a removal sends its files.
enum class RemovalWay {
    Trash,    // into the user's Trash, from where they can be put back
    ForGood,  // deleted
    DryRun,   // nowhere: nothing is logged, checked or touched
};

// How a removal treats each file, named once by the front end.
struct RemovalPolicy {
    RemovalWay way = RemovalWay::Trash;
    // Each file is asked about (RemovalPrompts::confirmed) before it goes.
    // Without prompts to ask, a file that needs a yes stays.
    bool confirm = false;

    static RemovalPolicy trash(bool confirm = false) { return {RemovalWay::Trash, confirm}; }
    static RemovalPolicy forGood(bool confirm = false) { return {RemovalWay::ForGood, confirm}; }
    static RemovalPolicy dryRun() { return {RemovalWay::DryRun, false}; }
    bool toTrash() const { return way == RemovalWay::Trash; }
};

// What a front end says and is asked while one file is removed. The window
// shows message boxes and runs its events here; the defaults ask no one and
// show nothing, as the command line does.
class RemovalPrompts {
public:
    virtual ~RemovalPrompts() = default;
    // The file's log entry was written (`logged`) or could not be (`log`
    // says why); called once per file, before it is checked or deleted.
    virtual void entryWritten(const scan::FoundFile& /*file*/, bool /*logged*/, const RemovalLog& /*log*/) {}
    // Runs the front end's pending events, before and after the delete.
    virtual void pump() {}
    // Whether the caller still wants this file gone; asked after the events
    // ran and again after the confirmation (whose own event loop may have
    // changed the caller's mind).
    virtual bool stillWanted() { return true; }
    // The per-file question of a policy that confirms; true for Yes.
    virtual bool confirmed(const std::string& /*path*/, bool /*toTrash*/) { return false; }
    // The delete failed with `error` (an errno value, or
    // platform::kChangedSinceListed for a file that is no longer the one listed).
    virtual void failed(const std::string& /*path*/, int /*error*/) {}
};

enum class StepOutcome {
    Trashed,    // moved into the Trash; StepResult::trashed says where
    Deleted,    // deleted for good
    WouldGo,    // a dry run: nothing was touched
    InUse,      // a running program holds it: logged with kInUseNote, left in place
    NotLogged,  // its log entry could not be written, so it stays
    Declined,   // the confirmation was answered No
    Withdrawn,  // the caller no longer wanted it gone (stillWanted said no)
    Failed,     // the delete failed: StepResult::error
};

struct StepResult {
    StepOutcome outcome = StepOutcome::Failed;
    int error = 0;  // for Failed: errno value or platform::kChangedSinceListed
    platform::TrashedFile trashed;

    bool removed() const { return outcome == StepOutcome::Trashed || outcome == StepOutcome::Deleted; }
};

// Removes one finding under `policy`. `inUse` is the snapshot the removal
// took at its start. `undoList`, when given, is started (emptied) by the
// first file that goes, either way, so that an undo never puts back the files
// of an older removal, and lists every file that went into the Trash.
// `prompts`, when given, is told and asked as RemovalPrompts says. Never
// throws: a failure to allocate counts as Failed with ENOMEM.
StepResult removeOne(const scan::FoundFile& file, const RemovalPolicy& policy, RemovalLog& log,
                     const platform::FilesInUse& inUse, LastRemovalRecorder* undoList,
                     RemovalPrompts* prompts = nullptr);

}  // namespace vv::results
