// The scan chooser and "About" pages of the working area.
#pragma once

#include <QWidget>

class QLabel;

namespace vv::controls {
class SkinButton;
}

namespace vv::app {

class LinkLabel;

// Tab 4, "Scan": the scan chooser and the companion launchers.
class ScanChooserPage : public QWidget {
    Q_OBJECT
public:
    explicit ScanChooserPage(QWidget* parent);
    controls::SkinButton* SkinButton15 = nullptr;  // "Start Scan .................."
    controls::SkinButton* SkinButton16 = nullptr;  // " Custom Scan (Select Location)"
    controls::SkinButton* SkinButton17 = nullptr;  // " Fast Voze Scan"
    controls::SkinButton* placesButton = nullptr;  // "Quick Scan of Known Places"
    controls::SkinButton* SkinButton19 = nullptr;  // "Quorvane"
    controls::SkinButton* SkinButton21 = nullptr;  // "Tessamir"
};

// Tab 5, "About".
class AboutPage : public QWidget {
    Q_OBJECT
public:
    explicit AboutPage(QWidget* parent);
    QLabel* Label2 = nullptr;
    LinkLabel* Image1 = nullptr;  // the program icon: the scan chooser
    LinkLabel* Label3 = nullptr;   // element 1: the product web page
    LinkLabel* Label11 = nullptr;  // the legal notice
    controls::SkinButton* SkinButton9 = nullptr;  // "Ok"

signals:
    void chooserRequested();
    void webPageRequested();
    void legalNoticeRequested();
};

}  // namespace vv::app
