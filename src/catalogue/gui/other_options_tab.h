// The tab "Other Options": the frame "Deleting Options", read by the
// removal, and the frame "Drive Type", whose boxes the scan entry points set
// and the scan start reads. The drive-type frame is never shown: the entry
// points overwrite its boxes, so the user would only be misled by them.
#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace vv::catalogue::gui {

class OtherOptionsTab : public QWidget {
    Q_OBJECT
public:
    explicit OtherOptionsTab(QWidget* parent = nullptr);

    // "Deleting Options": confirmation off, into the Recycle Bin, at every start.
    QGroupBox* Frame2 = nullptr;
    QCheckBox* Check15 = nullptr;      // "Confirm before removing"
    QRadioButton* XPOption1 = nullptr;  // "DeleteTo Recycle Bin (Recommanded)"
    QRadioButton* XPOption2 = nullptr;  // "Permanently Delete Files"
    // On at every start and never stored: files that installed packages own
    // are passed over by the scan.
    QCheckBox* protectPackages = nullptr;  // "Protect files of installed packages"
    // The same for files a version-control work tree tracks.
    QCheckBox* protectVcs = nullptr;  // "Protect files tracked by version control"

    // "Findings": "Only files not changed for N days"; 0 (the default) lists
    // files of any age. Not stored, like the deleting options.
    QGroupBox* Frame10 = nullptr;
    QLabel* Label60 = nullptr;  // "Only files not changed for"
    QSpinBox* ageDays = nullptr;
    QLabel* Label61 = nullptr;  // "days (0 = off)"

    // "Drive Type" (hidden): as designed, only "Include Hard Voze Drives" is checked.
    QGroupBox* driveTypeFrame = nullptr;
    QCheckBox* Check3 = nullptr;   // "Scan All Drives by Type"
    QCheckBox* Check4 = nullptr;   // "Include Hard Voze Drives"
    QCheckBox* Check5 = nullptr;   // "Include Removable Drives"
    QCheckBox* Check6 = nullptr;   // "Include CD-Rom Drives"
    QCheckBox* Check7 = nullptr;   // "Include Network Drives"
    QCheckBox* Check8 = nullptr;   // "Include RAM-Voze Drives"
    QCheckBox* Check13 = nullptr;  // "Include Subdirectories"
};

}  // namespace vv::catalogue::gui
