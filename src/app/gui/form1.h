// The main window: the wizard pages in front, the working area with the left
// menu and the page container SSTab1 behind them. This file lays out and
// wires; each page's behaviour lives in the class named for it.
#pragma once

#include "language/caption_targets.h"

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;

namespace vv::controls {
class SkinButton;
}
namespace vv::app {

class AboutPage;
class DriveListPage;
class ResultPage;
class ScanChooserPage;
class ScanController;
class ScanPage;
class SettingsPage;
class StatusPage;
class WelcomePage;

class Form1 : public QWidget, public language::CaptionSink {
    Q_OBJECT
public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // The load procedure; runs once, before the window is first shown.
    void Form_Load();
    bool loaded() const { return loaded_; }

    // Makes tab page n (0-5) of SSTab1 the one visible page: the target is
    // shown first, then the others hidden, so one page is always visible.
    void ShowPage(int n);
    int currentPage() const;

    // Applies one language text to the control the target names.
    void setText(const language::CaptionTarget& target, const std::string& text) override;

    // Ends the program at once (open files flushed). Tests replace it.
    std::function<void()> endProgram;
    // Opens the language chooser modally. Set by the start-up chain.
    std::function<void()> showLanguageChooser;
    // Hands the window to the window manager to move with the pointer.
    // Tests replace it: the offscreen platform has no window manager.
    std::function<void()> startWindowMove;

    // The "Finish" routine of the "Result" page: results cleared, "Status"
    // page shown, the four menu buttons enabled.
    void finishRoutine();
    // "Finish" of the "Result" page with the companion hand-over.
    void finishWithHandOver();
    void setMenuButtonsEnabled(bool enabled);
    // Copies the checked drives of the drive list into List3.
    void copyDriveSelection();

    // ---- controls and state the Parts name ----
    QLabel* Label45 = nullptr;  // long date in the top banner
    QWidget* menuPanel = nullptr;
    QLabel* Label35 = nullptr;
    QLabel* Image23 = nullptr;  // help icon
    controls::SkinButton* SkinButton1 = nullptr;    // "Start &Scan"
    controls::SkinButton* SkinButton13 = nullptr;   // "&Option"
    controls::SkinButton* SkinButton18 = nullptr;   // "&Result"
    controls::SkinButton* SkinButton100 = nullptr;  // "Privacy Vornix"
    controls::SkinButton* SkinButton23 = nullptr;   // "Uninstall Vornix"
    controls::SkinButton* SkinButton10 = nullptr;   // "&About"
    QLabel* Scan_Folders = nullptr;
    QLabel* Scan_Files = nullptr;
    QWidget* SSTab1 = nullptr;
    StatusPage* statusPage = nullptr;        // tab 0
    ScanPage* scanPage = nullptr;            // tab 1
    ResultPage* resultPage = nullptr;        // tab 2
    SettingsPage* settingsPage = nullptr;    // tab 3
    ScanChooserPage* chooserPage = nullptr;  // tab 4
    AboutPage* aboutPage = nullptr;          // tab 5
    WelcomePage* Frame3 = nullptr;
    DriveListPage* Frame4 = nullptr;

    // The scan controller, owner of the scanner SCANDIR.
    std::unique_ptr<ScanController> scanController;

    std::vector<std::string> List3;  // drives chosen for the next scan
    QString tx = QStringLiteral("0");  // "1" while a "Start Scan .................." series runs
    bool Check14 = true;  // the removal's recycle switch: on = into the Trash

signals:
    void pageShown(int n);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void buildScanController();
    void wireResults();
    void wireNavigation();
    void startCompanion(const char* program, const char* parameter);
    void openHelp();
    void openRemovalLog();
    // The wizard page on top, or null when the working area is uncovered.
    QWidget* topCover() const;
    // Only the layer the user sees takes input: the controls under a wizard
    // page are disabled, so their access keys, Tab stops and default button
    // cannot fire through it.
    void updateCovering();
    bool isWindowBackground(const QWidget* widget) const;
    std::array<QWidget*, 6> pages_{};
    QWidget* coverShown_ = nullptr;  // topCover() when the covering was last updated
    bool dragArmed_ = false;  // a left press on the background, not yet moved
    bool loaded_ = false;
};

}  // namespace vv::app
