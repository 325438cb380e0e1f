// The "Status" page: scan statistics and system information.
#pragma once

#include "app/statistics.h"

#include <QWidget>

class QGroupBox;
class QLabel;

namespace vv::controls {
class SkinButton;
}

namespace vv::app {

class StatusPage : public QWidget {
    Q_OBJECT
public:
    explicit StatusPage(QWidget* parent);

    void showStatistics(const StatisticsTexts& texts);
    // Reads the five environment values once and shows them.
    void fillSystemInformation();
    // "Clear Statistics": the log deleted, the stored values and labels "0".
    void clearStatistics();

    QGroupBox* XPFrame1 = nullptr;
    QGroupBox* XPFrame2 = nullptr;
    QLabel* Image2 = nullptr;  // the first icon: opens the "About" page
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;  // element 0: last scan
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;  // objects found
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;  // number of scans
    QLabel* Label13 = nullptr;
    QLabel* Label15 = nullptr;  // "Log File" link, placed out of sight
    controls::SkinButton* SkinButton24 = nullptr;  // "Log File"
    controls::SkinButton* SkinButton25 = nullptr;  // "Clear Statistics"
    QLabel* Label25 = nullptr;
    QLabel* Label24 = nullptr;
    QLabel* Label23 = nullptr;
    QLabel* Label30 = nullptr;
    QLabel* Label19 = nullptr;  // element 3
    QLabel* Label31 = nullptr;
    QLabel* Label26 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label27 = nullptr;
    QLabel* Label12 = nullptr;

signals:
    void aboutRequested();
    void logFileRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vv::app
