#include "results/removal_step.h"

#include "platform/files.h"

#include <cerrno>
#include <exception>

namespace vv::results {

namespace {

// How a finding leaves, and the one place to tell findings apart that need
// a removal of their own: every finding today is a plain file (or link),
// which platform::deleteFile moves or deletes on its opened folder. A kind
// that must take a companion along (an entry of the Trash with its
// .trashinfo, say) gets its branch here, chosen on the finding; the log
// entry, the in-use check, the question and the undo list around it stay
// the same for every kind.
int removeFinding(const scan::FoundFile& file, const std::string& path, const RemovalPolicy& policy,
                  platform::TrashedFile& trashed) {
    return platform::deleteFile(path, policy.toTrash(), &trashed, &file.identity);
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
    const bool held = inUse.holds(path);
    // A file leaves only with its entry in the log: one whose entry cannot be
    // written (log folder full or read-only) stays.
    const bool logged = log.writeEntry(file.name, file.folder, held ? kInUseNote : std::string_view());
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
        const bool declined = ask.stillWanted() && policy.confirm && !ask.confirmed(path, policy.toTrash());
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
                policy.toTrash() && !out.trashed.inTrash.empty() ? StepOutcome::Trashed : StepOutcome::Deleted;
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
