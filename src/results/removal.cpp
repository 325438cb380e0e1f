#include "results/removal.h"

#include "language/added_messages.h"
#include "language/mod_language.h"
#include "platform/files.h"
#include "platform/regional_formats.h"
#include "platform/shell.h"
#include "platform/toolkit.h"
#include "results/shell_delete.h"

#include <climits>

namespace vv::results {

std::string removedText(const RemovalOutcome& outcome) {
    using namespace language;
    std::string text;
    if (outcome.trashed > 0)
        text = fillIn(textOf(kTrashedTotalText), filesText(outcome.trashed), sizeText(outcome.trashedBytes));
    if (outcome.deleted > 0) {
        if (!text.empty()) text += "  ";
        text += fillIn(textOf(kDeletedTotalText), filesText(outcome.deleted), sizeText(outcome.deletedBytes));
    }
    return text;
}

std::string removalQuestion(std::int64_t files, std::uint64_t bytes, bool recycle) {
    using namespace language;
    const std::string what =
        fillIn(textOf(recycle ? kToTrashQuestionText : kDeleteQuestionText), filesText(files), sizeText(bytes));
    return LangText(43).empty() ? what : LangText(43) + "\n\n" + what;
}

std::string logNotWrittenText(const std::string& why) {
    return language::fillIn(language::textOf(language::kLogNotWrittenText), why);
}

Removal::Removal(RemovalRows& rows, RemovalDisplay& display, DeletingOptions options, std::string logPath,
                 std::string undoListPath)
    : rows_(rows), display_(display), options_(options), logPath_(std::move(logPath)),
      undoListPath_(std::move(undoListPath)) {}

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
        // The question says what is at stake: how many files, how much, and
        // whether they can be had back from the Trash.
        std::int64_t tickedFiles = 0;
        std::uint64_t tickedBytes = 0;
        for (RemovalRows::RowId id : ids)
            if (std::optional<scan::FoundFile> file = rows_.checkedFile(id)) {
                ++tickedFiles;
                tickedBytes += file->size;
            }
        maximum_ = tickedFiles > INT_MAX ? INT_MAX : int(tickedFiles);
        const platform::MsgResult answer =
            platform::messageBox(removalQuestion(tickedFiles, tickedBytes, options_.recycle),
                                 platform::MsgIcon::Question, platform::MsgButtons::YesNo, language::LangText(42));
        outcome.confirmed = answer == platform::MsgResult::Yes;
    }
    if (outcome.confirmed) {
        // The bar counts the ticked files: unticked rows are no work.
        value_ = 0;
        display_.setProgressMaximum(maximum_);
        display_.setProgressValue(0);
        // Read once: looking through every process for each file would cost
        // more than the removal itself.
        inUse_ = platform::FilesInUse::snapshot();
        if (!undoListPath_.empty()) undoList_.emplace(undoListPath_);
        for (RemovalRows::RowId id : ids) {
            // Asked now, not at the question: a row unticked or removed while
            // earlier files were deleted is left alone.
            if (std::optional<scan::FoundFile> file = rows_.checkedFile(id))
                handleRow(id, *file, log, outcome);
        }
        if (outcome.handled > 0) finishDisplay(outcome);
    }

    if (outcome.notRemoved != 0) {
        std::string message = "[" + std::to_string(outcome.notRemoved) + kNotRemovedTail;
        if (outcome.removedAny()) message += "\n" + removedText(outcome);
        platform::messageBox(message, platform::MsgIcon::Information);
    }
    log.close();
    // The undo list was replaced by the first file that went (see
    // handleRow); a press that removed nothing leaves the last removal's
    // list, and its undo offer, as they were.
    if (undoList_) {
        undoList_->close();
        if (undoStarted_ && outcome.trashed == 0) writeLastRemoval({}, undoListPath_);
    }
    platform::forgetOpenFolders();
    return outcome;
}

void Removal::handleRow(RemovalRows::RowId id, const scan::FoundFile& file, RemovalLog& log,
                        RemovalOutcome& outcome) {
    const std::string path = platform::joinPath(file.folder, file.name);
    const bool inUse = inUse_.holds(path);
    // A file leaves only with its entry in the log: when the entry cannot be
    // written (log folder full or read-only) the file stays and counts as not
    // removed, and the user hears of it once.
    const bool logged = log.writeEntry(file.name, file.folder, inUse ? kInUseNote : std::string_view());
    ++outcome.handled;
    if (!logged && !logFailureShown_) {
        logFailureShown_ = true;
        // That file and every later one stay where they are.
        platform::messageBox(logNotWrittenText(log.error()), platform::MsgIcon::Exclamation);
    }

    display_.focusMainWindow();
    platform::eventPump().pumpIfDue();
    display_.showProgress();
    display_.setStatusLine(kRemovingStatus);
    display_.setCurrentFileLine(file.name);

    if (inUse) {
        ++outcome.inUse;
        ++outcome.notRemoved;
    } else if (!logged) {
        ++outcome.notRemoved;
    } else {
        platform::TrashedFile trashed;
        // The file goes only while it is the one the scan listed: one put
        // under its name since stays, reported as changed since the scan.
        const ShellDeleteResult r = ShellDelete(path, options_.recycle, options_.confirm, true,
                                                [&] { return stillTicked(id, file); }, &trashed, &file.identity);
        if (r.withdrawn) {
            // Unticked (or taken out) while it was being handled: the user no
            // longer wants it gone, so it is neither a failure nor a handled
            // row; it stays in the list as an unticked row does.
            display_.setCurrentFileLine({});
            return;
        }
        if (r.result != 0 || r.aborted || r.error != 0) {
            ++outcome.notRemoved;
        } else {
            outcome.freedBytes += file.size;
            // The first file that goes makes this press the last removal:
            // an undo offered after a permanent removal would put back files
            // of an older press.
            if (undoList_ && !undoStarted_) {
                undoList_->start();
                undoStarted_ = true;
            }
            if (options_.recycle && !trashed.inTrash.empty()) {
                ++outcome.trashed;
                outcome.trashedBytes += file.size;
                if (undoList_) undoList_->add(trashed);
            } else {
                ++outcome.deleted;
                outcome.deletedBytes += file.size;
            }
        }
    }

    if (value_ < maximum_) display_.setProgressValue(++value_);
    rows_.removeRow(id);
}

void Removal::finishDisplay(const RemovalOutcome& outcome) {
    // The walk is over: the bar is full and the lines say how it ended,
    // whatever rows were unticked or taken out under it.
    display_.setProgressValue(maximum_);
    if (outcome.notRemoved == 0) display_.setStatusLine(kAllRemovedStatus);
    else display_.setStatusLine("[" + std::to_string(outcome.notRemoved) + kNotRemovedTail);
    display_.setCurrentFileLine({});
}

bool Removal::stillTicked(RemovalRows::RowId id, const scan::FoundFile& file) const {
    const std::optional<scan::FoundFile> now = rows_.checkedFile(id);
    return now && now->name == file.name && now->folder == file.folder;
}

}  // namespace vv::results
