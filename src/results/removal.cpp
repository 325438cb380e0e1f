#include "results/removal.h"

#include "language/added_messages.h"
#include "language/mod_language.h"
#include "platform/files.h"
#include "platform/regional_formats.h"
#include "platform/shell.h"
#include "platform/toolkit.h"
#include "results/removal_step.h"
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
    // The undo list was replaced by the first file that went (removeOne);
    // a press that removed nothing leaves the last removal's
    // list, and its undo offer, as they were.
    if (undoList_) {
        undoList_->close();
        if (undoList_->started() && outcome.trashed == 0) writeLastRemoval({}, undoListPath_);
    }
    platform::forgetOpenFolders();
    return outcome;
}

// What the window adds to the one-file step: the log's failure told once,
// the file shown as it is handled, and whether its row is still ticked.
class Removal::RowPrompts final : public ShellDeletePrompts {
public:
    RowPrompts(Removal& removal, RemovalRows::RowId id, const scan::FoundFile& file)
        : removal_(removal), id_(id), file_(file) {}
    void entryWritten(const scan::FoundFile& file, bool logged, const RemovalLog& log) override {
        if (!logged && !removal_.logFailureShown_) {
            removal_.logFailureShown_ = true;
            // That file and every later one stay where they are.
            platform::messageBox(logNotWrittenText(log.error()), platform::MsgIcon::Exclamation);
        }
        RemovalDisplay& display = removal_.display_;
        display.focusMainWindow();
        platform::eventPump().pumpIfDue();
        display.showProgress();
        display.setStatusLine(kRemovingStatus);
        display.setCurrentFileLine(file.name);
    }
    bool stillWanted() override {
        // The file goes only while its row is still the ticked row of this
        // file: one unticked or taken out meanwhile stays.
        const std::optional<scan::FoundFile> now = removal_.rows_.checkedFile(id_);
        return now && now->name == file_.name && now->folder == file_.folder;
    }

private:
    Removal& removal_;
    RemovalRows::RowId id_;
    const scan::FoundFile& file_;
};

void Removal::handleRow(RemovalRows::RowId id, const scan::FoundFile& file, RemovalLog& log,
                        RemovalOutcome& outcome) {
    ++outcome.handled;
    RowPrompts prompts(*this, id, file);
    const RemovalPolicy policy{options_.recycle ? RemovalWay::Trash : RemovalWay::ForGood, options_.confirm};
    const StepResult step = removeOne(file, policy, log, inUse_, undoList_ ? &*undoList_ : nullptr, &prompts);
    switch (step.outcome) {
    case StepOutcome::Withdrawn:
        // Unticked (or taken out) while it was being handled: the user no
        // longer wants it gone, so it is neither a failure nor a handled
        // row; it stays in the list as an unticked row does.
        display_.setCurrentFileLine({});
        return;
    case StepOutcome::InUse:
        ++outcome.inUse;
        ++outcome.notRemoved;
        break;
    case StepOutcome::NotLogged:
    case StepOutcome::Declined:
    case StepOutcome::Failed:
    case StepOutcome::WouldGo:
        ++outcome.notRemoved;
        break;
    case StepOutcome::Trashed:
        outcome.freedBytes += file.size;
        ++outcome.trashed;
        outcome.trashedBytes += file.size;
        break;
    case StepOutcome::Deleted:
        outcome.freedBytes += file.size;
        ++outcome.deleted;
        outcome.deletedBytes += file.size;
        break;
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


}  // namespace vv::results
