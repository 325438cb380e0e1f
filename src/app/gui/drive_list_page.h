// The drive list page: the fixed drives with a check box each; "&Next"
// copies the checked ones into the main window's List3.
#pragma once

#include "scan/drive_list.h"

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace vv::app {

class DriveListPage : public QWidget {
    Q_OBJECT
public:
    explicit DriveListPage(QWidget* parent);

    // Empties the list and lists the fixed drives (unchecked).
    void FillDriveList(const platform::DriveSources& sources = {});
    void checkAll();
    // The checked rows' drives, first to last.
    std::vector<std::string> checkedDrives() const;

    QLabel* Label52 = nullptr;
    QTreeWidget* ListView3 = nullptr;
    QPushButton* Command19 = nullptr;  // "Cancel"
    QPushButton* Command18 = nullptr;  // "&Next"

signals:
    // Any click on the list, and "&Next" before it hides the page: the owner
    // copies checkedDrives() into List3.
    void selectionCopyRequested();
    void nextClicked();
    void cancelClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vv::app
