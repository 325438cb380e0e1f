#include "app/gui/scan_controller.h"

#include "app/gui/drive_list_page.h"
#include "app/gui/form1.h"
#include "app/gui/result_page.h"
#include "app/gui/scan_page.h"
#include "app/gui/status_page.h"
#include "app/statistics.h"
#include "catalogue/finding_reasons.h"
#include "controls/gui/skin_button.h"
#include "language/added_messages.h"
#include "language/mod_language.h"
#include "platform/regional.h"
#include "platform/files.h"
#include "platform/toolkit.h"
#include "results/gui/found_files_view.h"
#include "scan/known_places.h"
#include "scan/found_file_handling.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>

#include <ctime>
#include <memory>

namespace vv::app {

using namespace vv::scan;

namespace {

QString fromBytes(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }
std::string toBytes(const QString& text) { return QFile::encodeName(text).toStdString(); }

void check(QCheckBox* box, bool on) {
    if (box) box->setChecked(on);
}
bool checked(const QCheckBox* box) { return box && box->isChecked(); }

// The special folders offered for a custom scan, in list order.
const std::pair<const char*, int> kSpecialFolders[] = {
    {"SCAN_ALLDESKTOP", 25},   {"SCAN_ALLSTARTMENU", 22},  {"SCAN_ALLSTARTUP", 24},
    {"SCAN_FONTS", 20},        {"SCAN_PROGRAMFILES", 38},  {"SCAN_SYSTEMDIR", 37},
    {"SCAN_TEMPFILESDIR", 255}, {"SCAN_USERDESKTOP", 0},   {"SCAN_USERDOCUMENTS", 5},
    {"SCAN_USERRECENTS", 8},   {"SCAN_USERSTARTMENU", 11}, {"SCAN_USERSTARTUP", 7},
    {"SCAN_WINDOWSDIR", 36},
};

}  // namespace

ScanController::ScanController(app::Form1& window, DriveTypeControls driveTypes, QObject* parent)
    : QObject(parent), w_(window), drive_(driveTypes) {
    Timer1_.setInterval(10);
    connect(&Timer1_, &QTimer::timeout, this, &ScanController::updateProgress);

    scanner_.CurrentFolder = [this](const std::string& path, bool&, bool&) { onCurrentFolder(path); };
    scanner_.CurrentFile = [this](const std::string& file, const std::string& path, bool&) {
        onCurrentFile(file, path);
    };
    scanner_.DoneScanning = [this](std::int32_t, std::int32_t) { onDoneScanning(); };

    auto* page = w_.scanPage;
    for (QCheckBox* box : {page->Check1, page->Check2, drive_.Check3})
        if (box) connect(box, &QCheckBox::toggled, this, &ScanController::applyOptionRules);
    connect(page->SkinButton2, &controls::SkinButton::Click, this, &ScanController::SkinButton2_Click);
    connect(page->SkinButton4, &controls::SkinButton::Click, this, &ScanController::SkinButton4_Click);
    connect(w_.SkinButton1, &controls::SkinButton::Click, this, &ScanController::SkinButton1_Click);
}

ScanController::~ScanController() = default;

void ScanController::initialiseOptions() {
    auto* page = w_.scanPage;
    // The root file system stands in for "C:".
    setStartPathText("/");
    page->Combo4->setEditText(QStringLiteral("0"));
    page->Combo5->clear();
    for (const auto& [name, value] : kSpecialFolders) page->Combo5->addItem(QString::fromLatin1(name), value);
    page->Combo5->setCurrentIndex(0);
    check(drive_.Check4, true);
    check(page->Check1, true);
    check(page->Check2, true);
    check(page->Check2, false);
    check(drive_.Check3, true);
    check(drive_.Check13, true);
    applyOptionRules();
}

void ScanController::applyOptionRules() {
    auto* page = w_.scanPage;
    page->Combo4->setEnabled(page->Check1->isChecked());
    const bool byType = checked(drive_.Check3);
    for (QCheckBox* box : {drive_.Check4, drive_.Check5, drive_.Check6, drive_.Check7, drive_.Check8})
        if (box) box->setEnabled(byType);
    if (byType) {
        page->Combo1->setEnabled(false);
        page->Combo5->setEnabled(false);
        page->Check2->setEnabled(false);
    } else {
        page->Check2->setEnabled(true);
        page->Combo1->setEnabled(!page->Check2->isChecked());
        page->Combo5->setEnabled(page->Check2->isChecked());
    }
}

// ---- the scan button, start, pause, stop, next ---------------------------------------

void ScanController::SkinButton2_Click() {
    auto* page = w_.scanPage;
    if (page->SkinButton2->caption() == QStringLiteral("New Scan")) {
        if (platform::messageBox(language::LangText(41), platform::MsgIcon::Exclamation, platform::MsgButtons::YesNo,
                                 language::LangText(42)) != platform::MsgResult::Yes)
            return;
        clearResultLists();
        Timer1_.stop();
        setFoundFilesCounter();
        setScannedFoldersCounter(0);
        page->Label41->clear();
        page->SkinButton2->setCaption(QStringLiteral("Scan"));
        w_.Frame4->show();
        w_.Frame4->raise();
        return;
    }
    const bool platformTypes = catalogue_.typeRules && !catalogue_.typeRules().empty();
    if ((!catalogue_.tt || catalogue_.tt().empty()) && !platformTypes) {
        platform::messageBox(" No Files Types Selected ", platform::MsgIcon::Critical, platform::MsgButtons::Ok);
        return;
    }
    // An empty start path would walk whatever "" resolves to; refuse it.
    if (command8_ == QStringLiteral("Scan") && !checked(drive_.Check3) && !page->Check2->isChecked() &&
        page->Combo1->currentText().isEmpty()) {
        platform::messageBox(language::textOf(language::kNoFolderChosenText), platform::MsgIcon::Exclamation,
                             platform::MsgButtons::Ok);
        return;
    }
    Timer1_.start();
    Command8_Click();
}

void ScanController::Command8_Click() {
    auto* page = w_.scanPage;
    if (command8_ == QStringLiteral("Pause")) {
        showFolderProgress();  // the last folder's line must not overwrite the pause notice
        showAnimation(false);
        setCaptions(QStringLiteral("Resume"));
        scanner_.PauseScanning();
        page->FindPath->setText(QStringLiteral("Scan Paused ..."));
    } else if (command8_ == QStringLiteral("Resume")) {
        setCaptions(QStringLiteral("Pause"));
        showAnimation(true);
        scanner_.ResumeScanning();
    } else {
        startScan();
    }
}

void ScanController::startScan() {
    auto* page = w_.scanPage;
    showAnimation(true);
    command10Enabled_ = false;
    setMenuEnabled(false);
    page->SkinButton4->setEnabled(false);

    scanner_.setScanDrives(checked(drive_.Check3));
    if (checked(drive_.Check3)) {
        std::int32_t types = 0;
        if (checked(drive_.Check4)) types += 2;
        if (checked(drive_.Check5)) types += 4;
        if (checked(drive_.Check6)) types += 8;
        if (checked(drive_.Check7)) types += 32;
        if (checked(drive_.Check8)) types += 16;
        scanner_.setScanDriveType(types);
    }
    const std::string startPath = startPathBytes();
    scanner_.setStartPath(startPath);
    const std::string tt = catalogue_.tt ? catalogue_.tt() : std::string();
    const std::string ttt = catalogue_.ttt ? catalogue_.ttt() : std::string();
    const bool fromLists = !tt.empty() || !ttt.empty();
    std::vector<scan::TypeRule> typeRules = catalogue_.typeRules ? catalogue_.typeRules() : std::vector<scan::TypeRule>();
    // Only platform types ticked: the filter matches no name, and the
    // types' own rules decide what the walk reports.
    t3_ = !fromLists && !typeRules.empty() ? std::string(scan::kNoName) : ComposeFilter(tt, ttt, t3_);
    scanner_.setFilter(t3_);
    rules_.setTypeRules(std::move(typeRules));
    scanner_.setBeyondFilter(rules_.beyondFilter());
    // Why each row is listed is worked out from this scan's filter when a
    // view shows the row, not stored per finding.
    auto reasons = fromLists ? std::make_shared<catalogue::FindingReasons>(tt, ttt)
                             : std::make_shared<catalogue::FindingReasons>(t3_);
    reasons_ = reasons;
    w_.resultPage->ListView1->rows()->setReasonSource(
        [reasons](const FoundFile& f) { return reasons->reasonFor(f); });
    rules_.setAgeDays(ageDays ? ageDays() : 0);
    rules_.setExceptions([this]() -> const std::vector<std::string>& {
        static const std::vector<std::string> kNone;
        return catalogue_.exceptions ? catalogue_.exceptions() : kNone;
    });
    scanner_.setSubDirectories(page->Check1->isChecked());
    bool ok = false;
    const int depth = page->Combo4->currentText().trimmed().toInt(&ok);
    scanner_.setScanDeep(ok && depth >= INT16_MIN && depth <= INT16_MAX ? std::int16_t(depth) : 0);
    scanner_.setCustomScan(page->Check2->isChecked());
    scanner_.setCustomScanPath(page->Combo5->currentData().toInt());
    setCaptions(QStringLiteral("Pause"));
    command9Enabled_ = true;

    const int endedBefore = scansEnded_;
    if (!continuingSeries_) scansEndedBeforeSeries_ = scansEnded_;
    rules_.startScan();
    try {
        scanner_.BeginScanning();
    } catch (const ScanError& error) {
        // No logical drives (17); 76 cannot happen with ErrorOnFail off.
        platform::messageBox(language::textOf(error.number() == 17 ? language::kNoDrivesText
                                                                   : language::kStartNotFoundText),
                             platform::MsgIcon::Exclamation, platform::MsgButtons::Ok);
        Command9_Click();
        page->SkinButton2->setCaption(QStringLiteral("Scan"));
        return;
    }
    if (scansEnded_ == endedBefore && !scanner_.ScanDrives()) {
        // The start folder does not exist: the scanner walked nothing and said
        // nothing. Say so and go back to idle instead of staying "scanning".
        platform::messageBox(language::fillIn(language::textOf(language::kFolderNotFoundText), startPath),
                             platform::MsgIcon::Exclamation, platform::MsgButtons::Ok);
        // A drive that went away is passed over; the series goes on with
        // the next one as if this one had been walked.
        command8_ = QStringLiteral("Scan");
        if (advanceToNextDrive()) {
            continueSeries();
            return;
        }
        Command9_Click();
        const bool walkedSome = scansEnded_ > scansEndedBeforeSeries_;
        page->SkinButton2->setCaption(walkedSome ? QStringLiteral("New Scan") : QStringLiteral("Scan"));
    }
}

bool ScanController::advanceToNextDrive() {
    const int drives = int(w_.List3.size());
    if (scanner_.ScanDrives() || drives <= 1 || listPosition_ >= drives - 1) return false;
    ++listPosition_;
    setStartPathText(w_.List3[size_t(listPosition_)]);
    return true;
}

void ScanController::continueSeries() {
    const bool outer = continuingSeries_;
    continuingSeries_ = true;
    SkinButton2_Click();
    continuingSeries_ = outer;
}

void ScanController::Command9_Click() {
    scanner_.CancelScanning();
    command8_ = QStringLiteral("Scan");
    command9Enabled_ = false;
    command10Enabled_ = true;
    w_.scanPage->SkinButton4->setEnabled(true);
    showAnimation(false);
    setMenuEnabled(true);
}

void ScanController::SkinButton4_Click() {
    auto* page = w_.scanPage;
    Timer1_.stop();
    setFoundFilesCounter();
    // The folder counters keep the finished scan's count: the left panel
    // stays in view on the "Result" page, and a new scan starts them again
    // from 0 when it empties the lists.
    showFolderProgress();
    page->Label41->clear();
    page->SkinButton2->setCaption(QStringLiteral("Scan"));
    // Command10: the "Result" page, the menu enabled.
    w_.ShowPage(2);
    setMenuEnabled(true);
}

// ---- the ways into a scan: start, chooser, custom folder, fast scan -------------------

void ScanController::SkinButton1_Click() {
    if (w_.List3.empty()) {
        // Nothing to scan: send the user back to the drive list to tick a drive.
        platform::messageBox(language::textOf(language::kNoDriveTickedText), platform::MsgIcon::Information,
                             platform::MsgButtons::Ok);
        w_.Frame4->show();
        w_.Frame4->raise();
        return;
    }
    SkinButton17_Click();
    Command16_Click();
    setFoundFilesCounter();
}

void ScanController::SkinButton17_Click() {
    check(drive_.Check3, true);
    check(drive_.Check13, true);
    check(drive_.Check5, true);
    if (catalogue_.refreshTypeChoice) catalogue_.refreshTypeChoice();
    if (catalogue_.reloadUserLists) catalogue_.reloadUserLists();
    clearResultLists();
    Command2_Click();
}

void ScanController::SkinButton15_Click() {
    if (catalogue_.rebuildCatalogue) catalogue_.rebuildCatalogue();
    if (catalogue_.refreshTypeChoice) catalogue_.refreshTypeChoice();
    check(drive_.Check3, true);
    check(drive_.Check13, true);
    check(drive_.Check5, true);
    clearResultLists();
    Command2_Click();
    w_.tx = QStringLiteral("1");
}

void ScanController::SkinButton16_Click() {
    check(drive_.Check3, false);
    check(drive_.Check13, false);
    check(drive_.Check5, false);
    clearResultLists();
    Command14_Click();
    Command2_Click();
}

void ScanController::placesScan_Click() {
    // The type choice as the list shows it now: the places follow the ticks.
    if (catalogue_.refreshTypeChoice) catalogue_.refreshTypeChoice();
    const std::vector<scan::TypeRule> rules =
        catalogue_.typeRules ? catalogue_.typeRules() : std::vector<scan::TypeRule>();
    const scan::KnownPlaces places =
        findPlaces ? findPlaces(rules) : scan::knownPlaces(rules, scan::scannedHomes());
    if (places.folders.empty()) {
        platform::messageBox(language::textOf(language::kNoKnownPlacesText), platform::MsgIcon::Information);
        return;
    }
    // A series of start folders, walked one after another as chosen drives are.
    check(drive_.Check3, false);
    check(drive_.Check13, true);
    check(drive_.Check5, false);
    clearResultLists();
    w_.List3 = places.folders;
    placesUnread_ = int(places.unreadable.size());
    listPosition_ = 0;
    setStartPathText(w_.List3.front());
    Command2_Click();
}

void ScanController::Command16_Click() {
    check(drive_.Check3, false);
    check(drive_.Check13, true);
    check(drive_.Check5, false);
    clearResultLists();
    if (!w_.List3.empty()) {
        listPosition_ = 0;
        setStartPathText(w_.List3.front());
    }
    Command2_Click();
}

void ScanController::Command14_Click() {
    const std::string folder = platform::pickFolder("Select Directory").value_or(std::string());
    w_.scanPage->Combo1->addItem(fromBytes(folder), QByteArray::fromStdString(folder));
    setStartPathText(folder);
}

void ScanController::setStartPathText(const std::string& bytes) {
    startPathBytes_ = bytes;
    startPathShown_ = fromBytes(bytes);
    w_.scanPage->Combo1->setEditText(startPathShown_);
}

std::string ScanController::startPathBytes() const {
    const QComboBox* combo = w_.scanPage->Combo1;
    const QString text = combo->currentText();
    if (text == startPathShown_) return startPathBytes_;
    // A folder picked earlier and chosen again from the box's list.
    for (int i = combo->count() - 1; i >= 0; --i) {
        const QVariant bytes = combo->itemData(i);
        if (combo->itemText(i) == text && bytes.typeId() == QMetaType::QByteArray)
            return bytes.toByteArray().toStdString();
    }
    return toBytes(text);
}

void ScanController::Command2_Click() { w_.ShowPage(1); }

void ScanController::escape() {
    scanner_.CancelScanning();
    w_.close();
}

// ---- found-file handling -------------------------------------------------------------

void ScanController::onCurrentFolder(const std::string& path) {
    // Folders come by the thousand a second: the labels follow on the next
    // progress tick (showFolderProgress), not once per folder. The counters
    // themselves are always exact; only their display waits.
    currentFindPath_ = path;
    ++scannedFolders_;
    folderDisplayDue_ = true;
}

void ScanController::showFolderProgress() {
    if (filesDisplayDue_) setFoundFilesCounter();
    if (!folderDisplayDue_) return;
    folderDisplayDue_ = false;
    w_.scanPage->FindPath->setText(fromBytes(currentFindPath_));
    setScannedFoldersCounter(scannedFolders_);
}

void ScanController::onCurrentFile(const std::string& file, const std::string& path) {
    // The scanner reports only names that match, so the age filter's stat is
    // made for them alone (and it is the one the size comes from as well).
    const scan::Verdict verdict =
        rules_.examine(path, file, scanner_.CurrentFileMatchedFilter(),
                       {[this] { return scanner_.CurrentFileLastWrite(); }, [this] { return scanner_.CurrentFileSize(); },
                        scanner_.CurrentFileFolderHandle()});
    if (!verdict.listed) return;
    // What the file is like is read now, while the walk stands on it; only
    // the installed-package check may have to wait for the set. Nearly every
    // finding goes straight on, in one record kept for that: its texts are
    // copied into the room the findings before left, not allocated anew.
    const bool straight = heldFindings_.empty() && rules_.packages().ready();
    HeldFinding held;
    FoundFile& found = straight ? current_ : held.file;
    found.name.assign(file);
    found.folder.assign(path);
    found.size = scanner_.CurrentFileSize();
    found.identity = scanner_.CurrentFileIdentity();
    found.type = verdict.type;
    found.onlyCopy = verdict.onlyCopy;
    // A file the filter found is counted under the catalogue row whose
    // pattern lists it, so that the "Result" page can say what each type frees.
    if (found.type == 0 && reasons_) found.type = reasons_->typeRowFor(found);
    if (straight) {
        acceptFinding(found, scanner_.CurrentFileFolder());
        return;
    }
    held.folderOnDisk = scanner_.CurrentFileFolder();
    heldFindings_.push_back(std::move(held));
    releaseHeldFindings();
}

void ScanController::acceptFinding(const FoundFile& found, scan::FolderIdentity folderOnDisk) {
    if (rules_.ownedByAPackage(found.folder, found.name, folderOnDisk)) return;
    if (Check10 && addFoundFileRows) addFoundFileRows(found);
    filesDisplayDue_ = true;  // shown on the next progress tick, like the folders
}

void ScanController::releaseHeldFindings() {
    if (heldFindings_.empty() || !rules_.packages().ready()) return;
    // A slice at a time: tens of thousands may wait when the set arrives,
    // and the window answers between two slices.
    for (std::size_t n = 0; n < kHeldFindingsSlice && !heldFindings_.empty(); ++n) {
        const HeldFinding found = std::move(heldFindings_.front());
        heldFindings_.pop_front();
        acceptFinding(found.file, found.folderOnDisk);
    }
}

void ScanController::onDoneScanning() {
    // A scan shorter than reading the set: the window goes on answering
    // while the last of it is read, then the findings held back are checked.
    while (!heldFindings_.empty()) {
        if (!rules_.packages().ready()) {
            platform::eventPump().waitAndPump();
            continue;
        }
        releaseHeldFindings();
        platform::eventPump().pumpIfDue();
    }
    ++scansEnded_;
    auto* page = w_.scanPage;
    showFolderProgress();
    // Only the findings of this scan are added to the stored total: the
    // counter runs on across a series, and adding it whole at every drive
    // would count earlier drives' findings again.
    const int found = w_.scanPage->ListView2->rows()->count();
    RecordScanEnd(std::max(0, found - filesAtLastScanEnd_));
    filesAtLastScanEnd_ = found;
    w_.statusPage->showStatistics(app::ReadStatistics());

    command8_ = QStringLiteral("Scan");
    command9Enabled_ = false;
    command10Enabled_ = true;
    page->SkinButton4->setEnabled(true);
    showAnimation(false);
    const int passedOver = rules_.packages().passedOver();
    QString completed = QStringLiteral("Scan Completed ...");
    if (passedOver != 0) {
        const std::string note =
            language::fillIn(language::textOf(language::kPackagesPassedOverText), std::to_string(passedOver));
        completed += QLatin1Char(' ') + QString::fromStdString(note);
    }
    if (const int tracked = rules_.vcs().passedOver(); tracked != 0) {
        const std::string note =
            language::fillIn(language::textOf(language::kVcsPassedOverText), std::to_string(tracked));
        completed += QLatin1Char(' ') + QString::fromStdString(note);
    }
    if (rules_.packageManagerBusy())
        completed += QLatin1Char(' ') + QString::fromStdString(language::textOf(language::kPackageManagerBusyText));
    if (placesUnread_ != 0)
        completed += QLatin1Char(' ') + QString::fromStdString(language::fillIn(
                                            language::textOf(language::kPlacesUnreadText), std::to_string(placesUnread_)));
    page->FindPath->setText(completed);

    if (advanceToNextDrive()) {
        continueSeries();
        return;
    }
    Command9_Click();
    page->SkinButton2->setCaption(QStringLiteral("New Scan"));
}

void ScanController::setFoundFilesCounter() {
    filesDisplayDue_ = false;
    const int rows = w_.scanPage->ListView2->rows()->count();
    showFoundTotal();
    w_.scanPage->NUMFILES->setText(QString::number(rows));
    w_.Scan_Files->setText(w_.scanPage->Label28->text() + QStringLiteral(" :  ") + QString::number(rows));
}

void ScanController::showFoundTotal() {
    const auto& totals = w_.scanPage->ListView2->rows()->totals();
    w_.scanPage->foundTotal->setText(QString::fromStdString(language::fillIn(
        language::textOf(language::kFoundTotalText), language::filesText(totals.files), language::sizeText(totals.bytes))));
}

void ScanController::setScannedFoldersCounter(int value) {
    scannedFolders_ = value;
    folderDisplayDue_ = false;
    w_.scanPage->Label51->setText(QString::number(value));
    w_.Scan_Folders->setText(w_.scanPage->Label19->text() + QStringLiteral(" :  ") + QString::number(value));
}

// ---- helpers ---------------------------------------------------------------------------

void ScanController::clearResultLists() {
    w_.scanPage->ListView2->rows()->clear();
    w_.resultPage->ListView1->rows()->clear();
    filesAtLastScanEnd_ = 0;
    placesUnread_ = 0;
    rules_.packages().resetCount();
    setScannedFoldersCounter(0);
    // The totals line says what the lists hold, also before the next scan.
    showFoundTotal();
}

void ScanController::setCaptions(const QString& caption) {
    command8_ = caption;
    w_.scanPage->SkinButton2->setCaption(caption);
}

void ScanController::showAnimation(bool shown) {
    w_.scanPage->Picture3->setVisible(shown);
    if (animate) animate(shown);
}

void ScanController::setMenuEnabled(bool enabled) { w_.setMenuButtonsEnabled(enabled); }

void ScanController::updateProgress() {
    releaseHeldFindings();
    if (!counterClock_.isValid() || counterClock_.elapsed() >= 50) {
        counterClock_.start();
        showFolderProgress();
    }
    auto* page = w_.scanPage;
    const QString line = QStringLiteral("Current Folder ") + fromBytes(scanner_.CurrentFolderScanned());
    if (page->Label41->text() == line) return;
    page->Label41->setText(line);
    page->Label53->setText(page->Combo1->currentText());
}

}  // namespace vv::app
