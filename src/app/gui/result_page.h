// The "Result" page: tab 2 of SSTab1. The results list with its check
// boxes, the removal's status lines and progress bar, and the buttons.
#pragma once

#include "results/removal.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;

namespace vv::results {
class FoundFilesView;
class TypeSummaryView;
}

namespace vv::controls {
class SkinButton;
}

namespace vv::app {

// Tab 2, "Result".
class ResultPage : public QWidget, public results::RemovalDisplay {
    Q_OBJECT
public:
    explicit ResultPage(QWidget* parent);

    // Opens the results ("&Result" in the menu): language entry 45 when the
    // list is empty, otherwise `ShowPage`(2). True when the page was shown.
    bool Command3_Click(const std::function<void(int)>& ShowPage);
    // Select all / select none: every row ticked / unticked.
    void Command11_Click();
    void SelectNone();
    // "Remove Selected": one removal of the ticked rows. A press while a
    // removal is already running (from inside its window events) is ignored.
    void Command12_Click();
    bool removing() const { return removing_; }
    // Hides the progress bar at 0 and empties the current-file line.
    void resetProgress();

    // Set by the main window: its four menu buttons, and the deleting
    // options of the "Settings" page (recycle switch Check14, Check15).
    std::function<void(bool)> menuButtonsEnabled;
    std::function<results::DeletingOptions()> deletingOptions;
    // The removal log; empty: the program's own (removalLogPath()).
    std::string logPath;
    // The list of what the last removal trashed; empty: lastRemovalPath().
    std::string undoListPath;

    // The undo offer: shown while the last removal left files in the Trash
    // that can be put back.
    void refreshUndoOffer();
    // "Undo Last Removal": asks, puts the files back, says how it went.
    void undoLastRemoval();
    // "Export list...": asks where, then writes the findings as CSV.
    void exportList();
    // Writes the findings as CSV to `path`; false when it cannot.
    bool exportTo(const std::string& path) const;
    // The totals lines follow the list (also called after a removal).
    void refreshTotals();

    QLabel* foundTotal = nullptr;    // "Found: n files, size"
    QLabel* tickedTotal = nullptr;   // "Ticked: n files, size"
    QLabel* removedTotal = nullptr;  // what the last removal did: moved to the Trash or deleted
    controls::SkinButton* exportButton = nullptr;
    controls::SkinButton* undoButton = nullptr;

    results::FoundFilesView* ListView1 = nullptr;
    results::TypeSummaryView* typeSummary = nullptr;  // what each type frees
    QLabel* Label40 = nullptr;  // status line
    QLabel* p2 = nullptr;       // current file
    QProgressBar* p = nullptr;
    controls::SkinButton* SkinButton6 = nullptr;  // select all
    controls::SkinButton* SkinButton7 = nullptr;  // select none
    controls::SkinButton* SkinButton8 = nullptr;  // "Delete Selected Files"
    controls::SkinButton* SkinButton5 = nullptr;  // "Finish"

    // RemovalDisplay
    void setMenuButtonsEnabled(bool enabled) override;
    void focusMainWindow() override;
    void setProgressMaximum(int maximum) override;
    void setProgressValue(int value) override;
    void showProgress() override;
    void setStatusLine(const std::string& text) override;
    void setCurrentFileLine(const std::string& name) override;

protected:
    // The offer is looked up whenever the page shows: the list may come from
    // an earlier run of the program.
    void showEvent(QShowEvent* event) override;

private:
    void setAllChecked(bool checked);
    std::string undoList() const;
    bool removing_ = false;
    std::optional<results::RemovalOutcome> lastRemoval_;
};

}  // namespace vv::app
