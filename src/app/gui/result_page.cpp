#include "app/gui/result_page.h"

#include "controls/gui/ui_helpers.h"
#include "controls/gui/skin_button.h"
#include "language/mod_language.h"
#include "platform/toolkit.h"
#include "results/gui/found_files_view.h"
#include "language/added_texts.h"
#include "platform/regional.h"
#include "results/csv_export.h"
#include "results/gui/results_list_rows.h"
#include "results/last_removal.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QSaveFile>
#include <QTimer>

namespace vv::app {

namespace ui = controls::ui;

ResultPage::ResultPage(QWidget* parent) : QWidget(parent) {
    ui::whiteBackground(this);
    ListView1 = new results::FoundFilesView(results::FoundFilesModel::Layout::Results, this);
    ListView1->setAccessibleName(QStringLiteral("Junk files found"));
    ListView1->setGeometry(8, 40, 489, 320);
    ListView1->setFont(ui::tahoma(8));
    ListView1->setColumnWidth(0, 115);
    ListView1->setColumnWidth(1, 150);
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
    SkinButton6 = ui::skinButton(this, 3, QStringLiteral("All"), 8, 416, 73, 29);
    SkinButton7 = ui::skinButton(this, 3, QStringLiteral("All"), 88, 416, 73, 29);
    // Both captions read "All"; only their pictures tell them apart.
    SkinButton6->setAccessibleName(QStringLiteral("Tick all"));
    SkinButton7->setAccessibleName(QStringLiteral("Untick all"));
    SkinButton8 = ui::skinButton(this, 3, QStringLiteral("Delete Selected Files"), 216, 416, 177, 29);
    SkinButton5 = ui::skinButton(this, 3, QStringLiteral("Finish"), 400, 416, 97, 29);

    foundTotal = ui::label(this, QString(), 8, 6, 250, 15);
    tickedTotal = ui::label(this, QString(), 8, 21, 250, 15);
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
    if (outcome.confirmed) lastFreed_ = outcome.freedBytes;
    SkinButton5->setEnabled(true);
    removing_ = false;
    refreshTotals();
    refreshUndoOffer();
}

std::string ResultPage::undoList() const { return undoListPath.empty() ? results::lastRemovalPath() : undoListPath; }

void ResultPage::refreshTotals() {
    using namespace language;
    const results::FoundFilesModel::Totals& t = ListView1->rows()->totals();
    foundTotal->setText(QString::fromStdString(
        fillIn(textOf(kFoundTotalText), std::to_string(t.files), platform::dataSizeText(t.bytes))));
    std::string ticked = fillIn(textOf(kTickedTotalText), std::to_string(t.checkedFiles),
                                platform::dataSizeText(t.checkedBytes));
    if (lastFreed_) ticked += "   " + fillIn(textOf(kFreedText), platform::dataSizeText(*lastFreed_));
    tickedTotal->setText(QString::fromStdString(ticked));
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
    if (platform::messageBox(fillIn(textOf(kUndoQuestionText), std::to_string(files)), platform::MsgIcon::Question,
                             platform::MsgButtons::YesNo, LangText(42)) != platform::MsgResult::Yes)
        return;
    const results::UndoOutcome outcome =
        results::undoLastRemoval(undoList(), logPath.empty() ? results::removalLogPath() : logPath);
    std::string report = fillIn(textOf(kUndoRestoredText), std::to_string(outcome.restored.size()));
    // A long list would make a box taller than the screen: the first few
    // name the problem, the log and the Trash hold the rest.
    auto list = [&report](const AddedText& text, const std::vector<std::string>& paths) {
        if (paths.empty()) return;
        report += "\n\n" + fillIn(textOf(text), std::to_string(paths.size()));
        for (std::size_t i = 0; i < paths.size() && i < 10; ++i) report += "\n" + paths[i];
        if (paths.size() > 10) report += "\n...";
    };
    list(kUndoPlaceTakenText, outcome.placeTaken);
    list(kUndoGoneText, outcome.gone);
    list(kUndoFailedText, outcome.failed);
    platform::messageBox(report, outcome.placeTaken.empty() && outcome.gone.empty() && outcome.failed.empty()
                                     ? platform::MsgIcon::Information
                                     : platform::MsgIcon::Exclamation);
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
