#include "app/gui/result_page.h"

#include "app/gui/ui_helpers.h"
#include "controls/gui/skin_button.h"
#include "language/mod_language.h"
#include "platform/toolkit.h"
#include "results/gui/found_files_view.h"
#include "results/gui/results_list_rows.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>

namespace vv::app {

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

    using controls::SkinButton;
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
    results::Removal removal(rows, *this, options, logPath.empty() ? results::removalLogPath() : logPath);
    removal.run();
    SkinButton5->setEnabled(true);
    removing_ = false;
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
