#include "app/gui/result_page.h"

#include "catalogue/finding_reasons.h"
#include "catalogue/gui/list_symbols.h"
#include "controls/gui/ui_helpers.h"
#include "controls/gui/skin_button.h"
#include "language/mod_language.h"
#include "platform/toolkit.h"
#include "results/gui/found_files_view.h"
#include "language/added_messages.h"
#include "platform/regional.h"
#include "results/csv_export.h"
#include "results/gui/results_list_rows.h"
#include "results/gui/type_summary_view.h"
#include "results/last_removal.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QSaveFile>
#include <QTimer>

#include <tuple>

namespace vv::app {

namespace ui = controls::ui;

ResultPage::ResultPage(QWidget* parent) : QWidget(parent) {
    ui::whiteBackground(this);
    ListView1 = new results::FoundFilesView(results::FoundFilesModel::Layout::Results, this);
    ListView1->setAccessibleName(QStringLiteral("Junk files found"));
    ListView1->setGeometry(8, 54, 489, 214);
    ListView1->setFont(ui::tahoma(8));
    // The folder gets the most room: it says where a file lies before it
    // is deleted. The reason column takes the rest; every border can be
    // dragged.
    ListView1->setColumnWidth(0, 78);
    ListView1->setColumnWidth(1, 112);
    ListView1->setColumnWidth(2, 178);
    // Under the list, what each type frees: a glance says which kinds of
    // junk take the room before anything is ticked.
    typeSummary = new results::TypeSummaryView(this);
    typeSummary->setGeometry(8, 272, 489, 88);
    typeSummary->setFont(ui::tahoma(8));
    typeSummary->setColumnWidth(results::TypeSummaryView::TypeColumn, 205);
    typeSummary->setColumnWidth(results::TypeSummaryView::FilesColumn, 60);
    typeSummary->setColumnWidth(results::TypeSummaryView::SizeColumn, 80);
    typeSummary->setTypeNames(catalogue::typeRowName);
    // The status lines sit between the list and the bar, never under the list.
    Label40 = ui::label(this, QString(), 8, 364, 240, 17);
    p2 = ui::label(this, QString(), 256, 364, 241, 17);
    for (QLabel* line : {Label40, p2}) line->setTextFormat(Qt::PlainText);
    p2->setTextInteractionFlags(Qt::NoTextInteraction);
    p = new QProgressBar(this);
    p->setGeometry(8, 386, 489, 18);
    p->setTextVisible(false);
    p->setValue(0);
    p->hide();
    // Both captions read "All" (one language entry): a ticked and an empty
    // box in front, and a tooltip, tell them apart.
    SkinButton6 = ui::skinButton(this, 3, QStringLiteral("All"), 8, 416, 73, 29);
    SkinButton7 = ui::skinButton(this, 3, QStringLiteral("All"), 88, 416, 73, 29);
    for (auto [button, mark, text] : {std::tuple{SkinButton6, catalogue::gui::checkedSymbol(), language::kTickAllText},
                                      std::tuple{SkinButton7, catalogue::gui::clearedSymbol(), language::kUntickAllText}}) {
        button->setMaskColor(catalogue::gui::kSymbolMask);
        button->setUseMaskColor(true);
        button->setPictureNormal(mark);
        const QString name = QString::fromStdString(language::textOf(text));
        button->setAccessibleName(name);
        button->setToolTip(name);
    }
    SkinButton8 = ui::skinButton(this, 3, QStringLiteral("Delete Selected Files"), 216, 416, 177, 29);
    SkinButton5 = ui::skinButton(this, 3, QStringLiteral("Finish"), 400, 416, 97, 29);

    foundTotal = ui::label(this, QString(), 8, 6, 250, 15);
    tickedTotal = ui::label(this, QString(), 8, 21, 250, 15);
    // Under the buttons, across the page: what the last removal did.
    removedTotal = ui::label(this, QString(), 8, 37, 489, 15);
    for (QLabel* line : {foundTotal, tickedTotal, removedTotal}) line->setTextFormat(Qt::PlainText);
    exportButton = ui::skinButton(this, 3, QString::fromStdString(language::textOf(language::kExportText)), 262, 6,
                                  110, 29);
    undoButton = ui::skinButton(this, 3, QString::fromStdString(language::textOf(language::kUndoButtonText)), 378,
                                6, 119, 29);
    undoButton->hide();
    // Coalesces a burst of changes (a scan adding rows, a removal taking
    // them) into one update of the lines.
    auto* totalsDue = new QTimer(this);
    totalsDue->setSingleShot(true);
    totalsDue->setInterval(50);
    connect(totalsDue, &QTimer::timeout, this, &ResultPage::refreshTotals);
    connect(ListView1->rows(), &results::FoundFilesModel::totalsChanged, totalsDue,
            [totalsDue] { if (!totalsDue->isActive()) totalsDue->start(); });
    // A list emptied (a new scan, Finish) no longer shows what a removal
    // took from it.
    connect(ListView1->rows(), &QAbstractItemModel::modelReset, this, [this] {
        lastRemoval_.reset();
        refreshTotals();
    });
    refreshTotals();

    using controls::SkinButton;
    connect(exportButton, &SkinButton::Click, this, &ResultPage::exportList);
    connect(undoButton, &SkinButton::Click, this, &ResultPage::undoLastRemoval);
    connect(SkinButton6, &SkinButton::Click, this, &ResultPage::Command11_Click);
    connect(SkinButton7, &SkinButton::Click, this, &ResultPage::SelectNone);
    connect(SkinButton8, &SkinButton::Click, this, &ResultPage::Command12_Click);
}

bool ResultPage::Command3_Click(const std::function<void(int)>& ShowPage) {
    if (ListView1->rows()->count() == 0) {
        platform::messageBox(language::LangText(45), platform::MsgIcon::Information);
        return false;
    }
    if (ShowPage) ShowPage(2);
    return true;
}

void ResultPage::Command11_Click() { setAllChecked(true); }

void ResultPage::SelectNone() { setAllChecked(false); }

void ResultPage::setAllChecked(bool checked) {
    ListView1->rows()->setAllChecked(checked);
}

void ResultPage::Command12_Click() {
    if (removing_) return;
    removing_ = true;
    // "Finish" clears the list and leaves the page while files are still
    // being deleted, and the closing count would then show over another
    // page: it waits for the end of the removal.
    SkinButton5->setEnabled(false);
    results::ResultsListRows rows(*ListView1->rows());
    const results::DeletingOptions options = deletingOptions ? deletingOptions() : results::DeletingOptions{};
    results::Removal removal(rows, *this, options, logPath.empty() ? results::removalLogPath() : logPath,
                             undoList());
    const results::RemovalOutcome outcome = removal.run();
    // A press that removed nothing leaves the last removal's line (and its
    // undo offer) as they were.
    if (outcome.removedAny()) lastRemoval_ = outcome;
    SkinButton5->setEnabled(true);
    removing_ = false;
    refreshTotals();
    refreshUndoOffer();
}

std::string ResultPage::undoList() const { return undoListPath.empty() ? results::lastRemovalPath() : undoListPath; }

void ResultPage::refreshTotals() {
    using namespace language;
    const results::FoundFilesModel::Totals& t = ListView1->rows()->totals();
    foundTotal->setText(QString::fromStdString(fillIn(textOf(kFoundTotalText), filesText(t.files), sizeText(t.bytes))));
    tickedTotal->setText(
        QString::fromStdString(fillIn(textOf(kTickedTotalText), filesText(t.checkedFiles), sizeText(t.checkedBytes))));
    removedTotal->setText(QString::fromStdString(lastRemoval_ ? results::removedText(*lastRemoval_) : std::string()));
    typeSummary->showTotals(ListView1->rows()->typeTotals());
}

void ResultPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refreshUndoOffer();
}

void ResultPage::refreshUndoOffer() {
    undoButton->setVisible(!removing_ && results::hasLastRemoval(undoList()));
}

void ResultPage::undoLastRemoval() {
    using namespace language;
    if (removing_) return;
    const std::size_t files = results::readLastRemoval(undoList()).size();
    if (files == 0) {
        refreshUndoOffer();
        return;
    }
    if (platform::messageBox(fillIn(textOf(kUndoQuestionText), filesText(std::int64_t(files))), platform::MsgIcon::Question,
                             platform::MsgButtons::YesNo, LangText(42)) != platform::MsgResult::Yes)
        return;
    const results::UndoOutcome outcome =
        results::undoLastRemoval(undoList(), logPath.empty() ? results::removalLogPath() : logPath);
    // The files are back (or the Trash no longer has them): the line on what
    // the removal did is no longer true.
    if (!outcome.restored.empty() || !outcome.gone.empty()) {
        lastRemoval_.reset();
        refreshTotals();
    }
    std::string report = fillIn(textOf(kUndoRestoredText), filesText(std::int64_t(outcome.restored.size())));
    // A long list would make a box taller than the screen: the first few
    // name the problem, the log and the Trash hold the rest.
    auto list = [&report](const AddedText& text, const std::vector<std::string>& paths) {
        if (paths.empty()) return;
        report += "\n\n" + fillIn(textOf(text), filesText(std::int64_t(paths.size())));
        for (std::size_t i = 0; i < paths.size() && i < 10; ++i) report += "\n" + paths[i];
        if (paths.size() > 10) report += "\n...";
    };
    list(kUndoPlaceTakenText, outcome.placeTaken);
    list(kUndoGoneText, outcome.gone);
    list(kUndoFailedText, outcome.failed);
    list(kUndoNotAsRecordedText, outcome.notAsRecorded);
    const bool allBack = outcome.placeTaken.empty() && outcome.gone.empty() && outcome.failed.empty() &&
                         outcome.notAsRecorded.empty();
    platform::messageBox(report, allBack ? platform::MsgIcon::Information : platform::MsgIcon::Exclamation);
    refreshUndoOffer();
}

bool ResultPage::exportTo(const std::string& path) const {
    const results::FoundFilesModel& rows = *ListView1->rows();
    std::string text = results::csvHeader();
    for (int row = 0; row < rows.count(); ++row)
        text += results::csvLine(rows.file(row), results::lastChangeOf(rows.file(row)), rows.reason(row));
    QSaveFile out(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(text.data(), qint64(text.size()));
    return out.commit();
}

void ResultPage::exportList() {
    const std::optional<std::string> path =
        platform::pickSaveFile(language::textOf(language::kExportText), "findings.csv", "CSV (*.csv)");
    if (!path || path->empty()) return;
    if (!exportTo(*path))
        platform::messageBox(language::fillIn(language::textOf(language::kExportFailedText), *path),
                             platform::MsgIcon::Critical);
}

void ResultPage::resetProgress() {
    p->hide();
    p->setValue(0);
    p2->clear();
}

void ResultPage::setMenuButtonsEnabled(bool enabled) {
    if (menuButtonsEnabled) menuButtonsEnabled(enabled);
}

void ResultPage::focusMainWindow() {
    // Asking the window system again for every file of a large removal costs
    // more than the file; once the window has the focus it keeps it.
    if (!window()->isActiveWindow()) window()->activateWindow();
}

void ResultPage::setProgressMaximum(int maximum) {
    p->setMinimum(0);
    p->setMaximum(maximum);
}

void ResultPage::setProgressValue(int value) { p->setValue(value); }

void ResultPage::showProgress() { p->show(); }

void ResultPage::setStatusLine(const std::string& text) { Label40->setText(QString::fromUtf8(text.c_str())); }

void ResultPage::setCurrentFileLine(const std::string& name) {
    p2->setText(QFile::decodeName(QByteArray::fromStdString(name)));
}

}  // namespace vv::app
