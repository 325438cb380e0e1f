// The scanning page: tab 1 of SSTab1. The found-files list, the counters,
// the progress lines and the animation panel; the scan controller drives them.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;

namespace vv::results {
class FoundFilesView;
}

namespace vv::controls {
class GifPlayer;
class SkinButton;
}

namespace vv::app {

class ScanPage : public QWidget {
    Q_OBJECT
public:
    explicit ScanPage(QWidget* parent);

    results::FoundFilesView* ListView2 = nullptr;  // found files, live
    QLabel* Label28 = nullptr;   // "Junk Files" caption of the found-files counter
    QLabel* NUMFILES = nullptr;  // found-files counter
    QLabel* foundTotal = nullptr;  // "Found: n files, size", with the counter
    QLabel* Label19 = nullptr;   // element 0: "Scanned Folders"
    QLabel* Label51 = nullptr;   // scanned-folders counter
    QLabel* Label41 = nullptr;   // "Current Folder ..." line
    QLabel* FindPath = nullptr;  // folder being scanned / "Scan Completed ..."
    QWidget* Picture3 = nullptr; // animation panel
    controls::GifPlayer* GifPlayer1 = nullptr;  // the scanning animation
    QLabel* Label50 = nullptr;   // "Please Wait ............."
    QLabel* Label53 = nullptr;   // the drive or folder of the series
    controls::SkinButton* SkinButton2 = nullptr;  // "Scan"
    controls::SkinButton* SkinButton3 = nullptr;  // "Exit"
    controls::SkinButton* SkinButton4 = nullptr;  // "Next"

    // The hidden "Scan Options:" frame Frame9 and the start-path box.
    QWidget* Frame9 = nullptr;
    QCheckBox* Check1 = nullptr;  // "Include Subdirectories"
    QCheckBox* Check2 = nullptr;  // "Custom Scan"
    QComboBox* Combo1 = nullptr;  // start path
    QComboBox* Combo4 = nullptr;  // "Scan Deepness:"
    QComboBox* Combo5 = nullptr;  // "Custom Scan Path:"
};

}  // namespace vv::app
