#include "results/removal.h"

#include "language/mod_language.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "platform/toolkit.h"
#include "results/shell_delete.h"

#include <climits>

namespace vv::results {

Removal::Removal(RemovalRows& rows, RemovalDisplay& display, DeletingOptions options, std::string logPath)
    : rows_(rows), display_(display), options_(options), logPath_(std::move(logPath)) {}

RemovalOutcome Removal::run() {
    // Every file changes the list, the progress bar and two lines; repainting
    // them more often than once a display frame costs more than the deletes.
    platform::ScopedPumpInterval oncePerFrame(std::chrono::milliseconds(16));
    RemovalOutcome outcome;
    logFailureShown_ = false;
    display_.setMenuButtonsEnabled(false);
    RemovalLog log(logPath_);
    log.open();
    log.writeHeader();

    // Only the rows present now are walked; rows a nested event adds later
    // were never seen by the user's Yes.
    const std::vector<RemovalRows::RowId> ids = rows_.rowIds();
    if (!ids.empty()) {
        const platform::MsgResult answer =
            platform::messageBox(language::LangText(43), platform::MsgIcon::Question, platform::MsgButtons::YesNo,
                                 language::LangText(42));
        outcome.confirmed = answer == platform::MsgResult::Yes;
    }
    if (outcome.confirmed) {
        maximum_ = ids.size() > size_t(INT_MAX) ? INT_MAX : int(ids.size());
        value_ = 0;
        display_.setProgressMaximum(maximum_);
        display_.setProgressValue(0);
        for (RemovalRows::RowId id : ids) {
            // Asked now, not at the question: a row unticked or removed while
            // earlier files were deleted is left alone.
            if (std::optional<scan::FoundFile> file = rows_.checkedFile(id))
                handleRow(id, *file, log, outcome);
        }
    }

    if (outcome.notRemoved != 0)
        platform::messageBox("[" + std::to_string(outcome.notRemoved) + kNotRemovedTail,
                             platform::MsgIcon::Information);
    log.close();
    platform::forgetOpenFolders();
    return outcome;
}

void Removal::handleRow(RemovalRows::RowId id, const scan::FoundFile& file, RemovalLog& log,
                        RemovalOutcome& outcome) {
    const std::string path = platform::joinPath(file.folder, file.name);
    // A file leaves only with its entry in the log: when the entry cannot be
    // written (log folder full or read-only) the file stays and counts as not
    // removed, and the user hears of it once.
    const bool logged = log.writeEntry(file.name, file.folder);
    ++outcome.handled;
    if (!logged && !logFailureShown_) {
        logFailureShown_ = true;
        platform::messageBox(kLogNotWritten, platform::MsgIcon::Exclamation);
    }

    display_.focusMainWindow();
    platform::eventPump().pumpIfDue();
    display_.showProgress();
    display_.setStatusLine(kRemovingStatus);
    display_.setCurrentFileLine(file.name);

    if (!logged) {
        ++outcome.notRemoved;
    } else {
        const ShellDeleteResult r = ShellDelete(path, options_.recycle, options_.confirm, true,
                                                [&] { return stillTicked(id, file); });
        if (r.withdrawn) {
            // Unticked (or taken out) while it was being handled: the user no
            // longer wants it gone, so it is neither a failure nor a handled
            // row; it stays in the list as an unticked row does.
            display_.setCurrentFileLine({});
            return;
        }
        if (r.result != 0 || r.aborted || r.error != 0) ++outcome.notRemoved;
    }

    display_.setProgressValue(++value_);
    if (value_ >= maximum_) {
        display_.setStatusLine(kAllRemovedStatus);
        display_.setCurrentFileLine({});
    }
    rows_.removeRow(id);
}

bool Removal::stillTicked(RemovalRows::RowId id, const scan::FoundFile& file) const {
    const std::optional<scan::FoundFile> now = rows_.checkedFile(id);
    return now && now->name == file.name && now->folder == file.folder;
}

}  // namespace vv::results
