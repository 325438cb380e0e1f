// The pages of the working area's page container SSTab1 that navigation
// needs: their frames and the controls the page switch and the menu reach.
// What happens on the scan, result and settings pages is owned by their own
// classes, which fill these frames.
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

// Tab 3, "Settings": the options tab control and "Back".
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent);
    QTabWidget* SSTab2 = nullptr;
    controls::SkinButton* SkinButton14 = nullptr;  // "Back"
    controls::SkinButton* SkinButton22 = nullptr;  // "Change language"
};

// Tab 4, "Scan": the scan chooser and the companion launchers.
class ScanChooserPage : public QWidget {
    Q_OBJECT
public:
    explicit ScanChooserPage(QWidget* parent);
    controls::SkinButton* SkinButton15 = nullptr;  // "Start Scan .................."
    controls::SkinButton* SkinButton16 = nullptr;  // " Custom Scan (Select Location)"
    controls::SkinButton* SkinButton17 = nullptr;  // " Fast Voze Scan"
    controls::SkinButton* SkinButton19 = nullptr;  // "Quorvane"
    controls::SkinButton* SkinButton21 = nullptr;  // "Tessamir"
};

// Tab 5, "About".
class AboutPage : public QWidget {
    Q_OBJECT
public:
    explicit AboutPage(QWidget* parent);
    QLabel* Label2 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label3 = nullptr;  // element 1: the product web page
    QLabel* Label11 = nullptr;  // the legal notice
    controls::SkinButton* SkinButton9 = nullptr;  // "Ok"

signals:
    void chooserRequested();
    void webPageRequested();
    void legalNoticeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vv::app
