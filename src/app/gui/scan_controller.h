// The scan controller: the entry points that choose what the next scan is,
// the option controls that become the scanner's properties, the one button
// that starts, pauses and resumes, the progress display, and the handling
// of what the scanner reports (findings, counters, statistics, the next
// drive of a series). The main window owns one and wires its controls in.
#pragma once

#include "scan/found_file.h"
#include "scan/finding_rules.h"
#include "scan/known_places.h"
#include "scan/package_protection.h"
#include "scan/scan_directories.h"

#include <QObject>
#include <QString>
#include <QElapsedTimer>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QWidget;

namespace vv::catalogue {
class FindingReasons;
}

namespace vv::app {

class Form1;

// The options of the "Drive Type" frame.
struct DriveTypeControls {
    QCheckBox* Check3 = nullptr;   // "Scan All Drives by Type"
    QCheckBox* Check4 = nullptr;   // hard disks, class 2
    QCheckBox* Check5 = nullptr;   // removable, class 4
    QCheckBox* Check6 = nullptr;   // CD-ROM, class 8
    QCheckBox* Check7 = nullptr;   // network, class 32
    QCheckBox* Check8 = nullptr;   // RAM disk, class 16
    QCheckBox* Check13 = nullptr;  // "Include Subdirectories", never read
};

// What the controller asks of the type choice and the user's lists.
struct CatalogueLink {
    std::function<std::string()> tt;   // built-in filter
    std::function<std::string()> ttt;  // custom filter
    std::function<const std::vector<std::string>&()> exceptions;  // read for every file
    std::function<void()> refreshTypeChoice;  // tt rebuilt from the checked types
    std::function<void()> reloadUserLists;    // ld
    std::function<void()> rebuildCatalogue;   // the type list filled anew
    std::function<std::vector<scan::TypeRule>()> typeRules;  // the ticked platform types
};

class ScanController : public QObject {
    Q_OBJECT
public:
    ScanController(app::Form1& window, DriveTypeControls driveTypes, QObject* parent = nullptr);
    ~ScanController() override;

    void setCatalogueLink(CatalogueLink link) { catalogue_ = std::move(link); }
    // Adds one finding as a row to both result lists.
    std::function<void(const scan::FoundFile&)> addFoundFileRows;
    // "Only files not changed for N days" (0: off), read when a scan starts.
    std::function<int()> ageDays;
    // Starts the scanning animation (the panel is already shown) or stops it.
    std::function<void(bool playing)> animate;

    scan::cScanDirectories& SCANDIR() { return scanner_; }
    // Files of installed packages are passed over; the "Other Options" tab
    // turns that off for the session.
    scan::PackageProtection& packageProtection() { return rules_.packages(); }
    // Files tracked by version control are passed over (on by default).
    scan::VcsProtection& vcsProtection() { return rules_.vcs(); }
    QString Command8() const { return command8_; }
    const std::string& t3() const { return t3_; }
    bool Check10 = true;  // "Show Files in Listview"

    // At load: fills the option controls (what to scan, how old) and sets
    // the rules between them (one check box disabling another).
    void initialiseOptions();

    // ---- routines ------------------------------------------------------------
    void SkinButton2_Click();  // the scan button: asks before a new scan, refuses one without types
    void Command8_Click();     // starts, pauses and resumes the walk
    void Command9_Click();     // stops the walk
    void SkinButton4_Click();  // "Next": on to the results
    void SkinButton1_Click();  // "Start &Scan"
    void SkinButton15_Click(); // "Start Scan .................."
    void SkinButton16_Click(); // " Custom Scan (Select Location)"
    void SkinButton17_Click(); // " Fast Voze Scan"
    void Command16_Click();
    // "Quick Scan of Known Places": the folders where the ticked types of this
    // system's junk keep their files, walked as a series.
    void placesScan_Click();
    // Where the known places of the ticked types are; empty: this machine's
    // (scan::knownPlaces over scan::scannedHomes). Tests point it at a fixture.
    std::function<scan::KnownPlaces(const std::vector<scan::TypeRule>&)> findPlaces;
    void Command14_Click();
    void Command2_Click();
    // Esc: cancels the scan and closes the main window.
    void escape();

    // ---- found-file handling ---------------------------------------------------
    void onCurrentFolder(const std::string& path);
    void onCurrentFile(const std::string& file, const std::string& path);
    void onDoneScanning();

    // Sets the found-files counter (it always shows ListView2's row count).
    void setFoundFilesCounter();
    // The scanning page's "Found:" line from the live list's totals.
    void showFoundTotal();
    void setScannedFoldersCounter(int value);
    int scannedFolders() const { return scannedFolders_; }
    // Position of the series in the main window's List3; -1 before the first.
    int listPosition() const { return listPosition_; }
    // List3 was filled anew: a series starts again from its first entry.
    void listRebuilt() { listPosition_ = -1; }

private:
    void applyOptionRules();
    void clearResultLists();
    void setCaptions(const QString& caption);
    void showAnimation(bool shown);
    void setMenuEnabled(bool enabled);
    void startScan();
    void updateProgress();
    void showFolderProgress();
    // Findings wait here, in order, while the installed-package set is
    // still being read; the window never waits for it on its thread.
    struct HeldFinding {
        scan::FoundFile file;
        scan::FolderIdentity folderOnDisk;
    };
    void acceptFinding(const scan::FoundFile& found, scan::FolderIdentity folderOnDisk);
    void releaseHeldFindings();  // one slice of them, once the set is there
    static constexpr std::size_t kHeldFindingsSlice = 512;
    // What every finding reads lies side by side here: between two findings
    // the walk's own work leaves little of the window's state in the
    // processor's caches.
    std::deque<HeldFinding> heldFindings_;
    scan::FoundFile current_;  // the finding on its way, when none is held
    // Why this scan lists a file; also which type row a finding counts under.
    std::shared_ptr<const catalogue::FindingReasons> reasons_;
    bool filesDisplayDue_ = false;  // NUMFILES and Scan_Files wait for the next tick
    // Known places of the current places scan that could not be looked into.
    int placesUnread_ = 0;
    // Moves the series on to the next entry of List3 when a single-root scan
    // has one after the current position; false when the series is over.
    bool advanceToNextDrive();
    // Starts the scan of the drive the series has moved to, from inside the
    // end of the previous one.
    void continueSeries();

    app::Form1& w_;
    DriveTypeControls drive_;
    CatalogueLink catalogue_;
    scan::cScanDirectories scanner_;
    scan::FindingRules rules_;
    QTimer Timer1_;
    QString command8_ = QStringLiteral("Scan");
    bool command9Enabled_ = false;
    bool command10Enabled_ = true;
    std::string t3_;
    int scannedFolders_ = 0;
    std::string currentFindPath_;   // FindPath's text, shown on the next progress tick
    // The start-path box shows text, but a folder name need not be UTF-8:
    // the bytes behind the text the program put there are kept and used as
    // long as the user leaves that text as it is.
    void setStartPathText(const std::string& bytes);
    std::string startPathBytes() const;
    std::string startPathBytes_;
    QString startPathShown_;
    bool folderDisplayDue_ = false;
    QElapsedTimer counterClock_;  // the counters are shown at most every 50 ms
    int listPosition_ = -1;
    int filesAtLastScanEnd_ = 0;  // found-files counter when the last scan of the series ended
    int scansEnded_ = 0;
    int scansEndedBeforeSeries_ = 0;  // scansEnded_ when the user started the series
    bool continuingSeries_ = false;   // a scan started by the series itself
};

}  // namespace vv::app
