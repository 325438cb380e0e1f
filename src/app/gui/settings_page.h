// The "Settings" page: tab 3 of SSTab1, the options tab control SSTab2 and "Back".
#pragma once

#include <QWidget>

class QLabel;
class QTabWidget;
class QTreeWidget;

namespace vv::controls {
class SkinButton;
}

namespace vv::app {

// Tab 3, "Settings": the options tab control and "Back".
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent);
    QTabWidget* SSTab2 = nullptr;
    controls::SkinButton* SkinButton14 = nullptr;  // "Back"
    controls::SkinButton* SkinButton22 = nullptr;  // "Change language"
};

}  // namespace vv::app
