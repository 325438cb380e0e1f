// The "Result" page: tab 2 of SSTab1.
#pragma once

#include <QWidget>

class QLabel;
class QTabWidget;
class QTreeWidget;

namespace vv::controls {
class SkinButton;
}

namespace vv::app {

// Tab 2, "Result".
class ResultPage : public QWidget {
    Q_OBJECT
public:
    explicit ResultPage(QWidget* parent);
    QTreeWidget* ListView1 = nullptr;
    controls::SkinButton* SkinButton6 = nullptr;  // select all
    controls::SkinButton* SkinButton7 = nullptr;  // select none
    controls::SkinButton* SkinButton8 = nullptr;  // "Delete Selected Files"
    controls::SkinButton* SkinButton5 = nullptr;  // "Finish"
};

}  // namespace vv::app
