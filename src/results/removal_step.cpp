#include "results/removal_step.h"

#include "platform/files.h"
#include "results/platform_removal.h"

#include <cerrno>
#include <exception>

namespace vv::results {

namespace {

bool toTrash(const scan::FoundFile& file, const RemovalPolicy& policy) {
    return policy.toTrash() && !removedForGood(file);
}

// How a finding leaves, and the one place to tell findings apart that need
// a removal of their own: a plain file (or link) is moved or deleted by
// platform::deleteFile on its opened folder; an old Trash entry goes for
// good whatever the policy (into the Trash again would put it back where it
// was) and takes its .trashinfo along (platform_removal.h). The log entry,
// the in-use check, the question and the undo list around it stay the same
// for every kind.
int removeFinding(const scan::FoundFile& file, const std::string& path, const RemovalPolicy& policy,
                  platform::TrashedFile& trashed) {
    const int rc = platform::deleteFile(path, toTrash(file, policy), &trashed, &file.identity);
    if (rc == 0) removeCompanions(file);
    return rc;
}

}  // namespace

StepResult removeOne(const scan::FoundFile& file, const RemovalPolicy& policy, RemovalLog& log,
                     const platform::FilesInUse& inUse, LastRemovalRecorder* undoList, RemovalPrompts* prompts) {
    StepResult out;
    if (policy.way == RemovalWay::DryRun) {
        out.outcome = StepOutcome::WouldGo;
        return out;
    }
    RemovalPrompts quiet;
    RemovalPrompts& ask = prompts ? *prompts : quiet;
    const std::string path = platform::joinPath(file.folder, file.name);
    // A package file the package manager took up since the scan is in use
    // as much as one a running program holds.
    const bool held = inUse.holds(path) || heldByPackageManager(file);
    // A file leaves only with its entry in the log: one whose entry cannot be
    // written (log folder full or read-only) stays.
    const bool logged = log.writeEntry(file.name, file.folder, held ? std::string(kInUseNote) : removalNote(file));
    ask.entryWritten(file, logged, log);
    if (held) {
        out.outcome = StepOutcome::InUse;
        return out;
    }
    if (!logged) {
        out.outcome = StepOutcome::NotLogged;
        return out;
    }

    try {
        ask.pump();
        const bool declined = ask.stillWanted() && policy.confirm && !ask.confirmed(path, toTrash(file, policy));
        // Asked again after the question, which ran its own event loop: the
        // caller may have changed its mind meanwhile, whatever the answer.
        if (!ask.stillWanted()) {
            out.outcome = StepOutcome::Withdrawn;
        } else if (declined) {
            out.outcome = StepOutcome::Declined;
        } else if (const int rc = removeFinding(file, path, policy, out.trashed); rc != 0) {
            out.outcome = StepOutcome::Failed;
            out.error = rc;
            ask.failed(path, rc);
        } else {
            out.outcome =
                toTrash(file, policy) && !out.trashed.inTrash.empty() ? StepOutcome::Trashed : StepOutcome::Deleted;
        }
        ask.pump();
    } catch (const std::exception&) {
        // Only an allocation can throw here; the file counts as not removed.
        return StepResult{StepOutcome::Failed, ENOMEM, {}};
    }

    // The first file that goes makes this removal the last one: an undo
    // offered after a removal for good would put back files of an older one.
    if (undoList && out.removed()) {
        if (!undoList->started()) undoList->start();
        if (out.outcome == StepOutcome::Trashed) undoList->add(out.trashed);
    }
    return out;
}

}  // namespace vv::results
