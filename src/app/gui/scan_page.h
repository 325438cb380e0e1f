// The scanning page: tab 1 of SSTab1.
#pragma once

#include <QWidget>

class QLabel;
class QTabWidget;
class QTreeWidget;

namespace vv::controls {
class SkinButton;
}

namespace vv::app {

// Tab 1, "Scan": the scanning page.
class ScanPage : public QWidget {
    Q_OBJECT
public:
    explicit ScanPage(QWidget* parent);
    QTreeWidget* ListView2 = nullptr;
    QLabel* Label41 = nullptr;  // counter line
    QLabel* Label53 = nullptr;  // current folder
    controls::SkinButton* SkinButton2 = nullptr;  // "Scan"
    controls::SkinButton* SkinButton3 = nullptr;  // "Exit"
    controls::SkinButton* SkinButton4 = nullptr;  // "Next"
};

}  // namespace vv::app
