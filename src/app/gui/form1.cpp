#include "app/gui/form1.h"

#include "app/build_settings.h"
#include "app/gui/drive_list_page.h"
#include "app/gui/status_page.h"
#include "controls/gui/ui_helpers.h"
#include "app/gui/welcome_page.h"
#include "app/gui/result_page.h"
#include "app/gui/scan_page.h"
#include "app/gui/settings_page.h"
#include "catalogue/catalogue_options.h"
#include "catalogue/gui/other_options_tab.h"
#include "app/gui/working_pages.h"
#include "platform/settings.h"
#include "app/statistics.h"
#include "controls/gui/gif_player.h"
#include "controls/gui/skin_button.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "platform/toolkit.h"
#include "results/gui/found_files_view.h"
#include "results/gui/type_summary_view.h"
#include "results/removal.h"
#include "results/removal_log.h"
#include "results/shell_open.h"
#include "language/added_messages.h"
#include "app/gui/scan_controller.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QDate>
#include <QGroupBox>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QAbstractItemView>
#include <QTreeView>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstdlib>

namespace vv::app {

namespace ui = controls::ui;

namespace {

QString objectNameFor(std::string_view control, int element) {
    QString name = QString::fromLatin1(control.data(), qsizetype(control.size()));
    if (element != language::kNoElement) name += QStringLiteral("(%1)").arg(element);
    return name;
}

}  // namespace

Form1::Form1(QWidget* parent) : QWidget(parent) {
    endProgram = [] {
        // The statistics of a scan that ended are saved, even when the
        // program ends a moment later.
        settings::finishWrites();
        std::fflush(nullptr);
        std::_Exit(0);
    };
    setWindowTitle(QStringLiteral("Voze Vornix"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(ui::kClientWidth, ui::kClientHeight);
    startWindowMove = [this] {
        if (windowHandle()) windowHandle()->startSystemMove();
    };
    // The layout is in fixed pixels for an 8-point Tahoma; DejaVu Sans stands in.
    setFont(ui::tahoma(8));
    ui::whiteBackground(this);

    auto* topBanner = new QWidget(this);
    topBanner->setGeometry(0, 0, 728, 23);
    ui::gradientBackground(topBanner, QColor(72, 133, 215), QColor(40, 90, 170));
    Label45 = ui::label(topBanner, QString(), 240, 6, 489, 15, Qt::white, true);
    Label45->setFont(ui::tahoma(8, true));

    buildMenu();

    SSTab1 = new QWidget(this);
    SSTab1->setGeometry(224, 24, 587, 465);
    statusPage = new StatusPage(SSTab1);
    scanPage = new ScanPage(SSTab1);
    resultPage = new ResultPage(SSTab1);
    settingsPage = new SettingsPage(SSTab1);
    chooserPage = new ScanChooserPage(SSTab1);
    aboutPage = new AboutPage(SSTab1);
    pages_ = {statusPage, scanPage, resultPage, settingsPage, chooserPage, aboutPage};
    for (QWidget* page : pages_) page->setGeometry(0, 0, 587, 465);

    auto* bottomBanner = new QWidget(this);
    bottomBanner->setGeometry(0, 488, 728, 23);
    ui::gradientBackground(bottomBanner, QColor(40, 90, 170), QColor(72, 133, 215));

    // The wizard pages cover the working area, the welcome page on top.
    Frame4 = new DriveListPage(this);
    Frame3 = new WelcomePage(this);
    Frame4->installEventFilter(this);
    Frame3->installEventFilter(this);

    // Designer names, so language texts find their controls.
    const std::pair<QObject*, const char*> names[] = {
        {Label35, "Label35"}, {SkinButton1, "SkinButton1"}, {SkinButton13, "SkinButton13"},
        {SkinButton18, "SkinButton18"}, {SkinButton10, "SkinButton10"}, {Scan_Folders, "Scan_Folders"},
        {Scan_Files, "Scan_Files"}, {scanPage->SkinButton3, "SkinButton3"}, {scanPage->SkinButton4, "SkinButton4"},
        {scanPage->SkinButton2, "SkinButton2"}, {scanPage->ListView2, "ListView2"},
        {scanPage->Label50, "Label50"}, {scanPage->Label28, "Label28"}, {scanPage->Label19, "Label19(0)"},
        {resultPage->SkinButton5, "SkinButton5"}, {resultPage->SkinButton6, "SkinButton6"},
        {resultPage->SkinButton7, "SkinButton7"}, {resultPage->SkinButton8, "SkinButton8"},
        {settingsPage->SkinButton14, "SkinButton14"}, {settingsPage->SSTab2, "SSTab2"},
        {settingsPage->SkinButton22, "SkinButton22"}, {settingsPage->Label49, "Label49"},
        {settingsPage->SkinButton28, "SkinButton28"}, {settingsPage->SkinButton29, "SkinButton29"},
        {settingsPage->Label47, "Label47"}, {settingsPage->Label48, "Label48"}, {settingsPage->Frame2, "Frame2"},
        {settingsPage->Check15, "Check15"}, {settingsPage->XPOption1, "XPOption1"},
        {settingsPage->XPOption2, "XPOption2"}, {settingsPage->otherOptionsTab->protectPackages, "Check16"},
        {settingsPage->otherOptionsTab->protectVcs, "Check17"},
        {statusPage->Label5, "Label5"},
        {statusPage->Label7, "Label7"}, {statusPage->Label9, "Label9"}, {statusPage->Label13, "Label13"},
        {statusPage->SkinButton24, "SkinButton24"}, {statusPage->SkinButton25, "SkinButton25"},
        {statusPage->Label25, "Label25"}, {statusPage->Label23, "Label23"}, {statusPage->Label19, "Label19(3)"},
        {statusPage->Label26, "Label26"}, {statusPage->Label27, "Label27"}, {statusPage->XPFrame1, "XPFrame1"},
        {statusPage->XPFrame2, "XPFrame2"}, {Frame4->Label52, "Label52"}, {Frame4->Command18, "Command18"},
        {Frame4->Command19, "Command19"}, {Frame3->SkinButton20, "SkinButton20"},
        {Frame3->Command21, "Command21"}, {Frame3->Command20, "Command20"},
        {resultPage->ListView1, "ListView1"}, {resultPage->undoButton, "SkinButton40"},
        {resultPage->exportButton, "SkinButton41"}, {chooserPage->placesButton, "SkinButton42"},
        {resultPage->typeSummary, "ListView4"}, {settingsPage->otherOptionsTab->Frame10, "Frame10"},
        {settingsPage->otherOptionsTab->Label60, "Label60"}, {settingsPage->otherOptionsTab->Label61, "Label61"},
    };
    for (const auto& [object, name] : names) object->setObjectName(QString::fromLatin1(name));

    buildScanController();
    wireResults();
    wireNavigation();

    // Esc ends the program from whatever control has the focus, a scan
    // running or not; as a window shortcut no control can swallow it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] { scanController->escape(); });
}

void Form1::wireResults() {
    // Both lists show the same findings: they are held once.
    resultPage->ListView1->rows()->shareFindings(*scanPage->ListView2->rows());
    scanController->addFoundFileRows = [this](const scan::FoundFile& file) {
        results::addFoundFileRows(scanPage->ListView2, resultPage->ListView1, file);
    };
    resultPage->menuButtonsEnabled = [this](bool on) { setMenuButtonsEnabled(on); };
    resultPage->deletingOptions = [this] {
        return results::DeletingOptions{Check14, settingsPage->Check15->isChecked()};
    };
    connect(settingsPage->XPOption1, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Check14 = true;
    });
    connect(settingsPage->XPOption2, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Check14 = false;
    });
    connect(SkinButton18, &controls::SkinButton::Click, this,
            [this] { resultPage->Command3_Click([this](int n) { ShowPage(n); }); });
    // "Exclude this file/folder" adds to the exceptions as the Exceptions tab
    // does (so "exp.ini" and the next scan have it), then takes every row the
    // new exception covers out of both lists.
    connect(resultPage->ListView1, &results::FoundFilesView::excludeRequested, this, [this](const QByteArray& text) {
        const std::string exception = text.toStdString();
        if (!settingsPage->catalogue().userLists().addException(exception)) return;
        results::removeExcludedRows(*resultPage->ListView1->rows(), exception);
        results::removeExcludedRows(*scanPage->ListView2->rows(), exception);
        scanController->setFoundFilesCounter();
    });
}

Form1::~Form1() = default;

void Form1::buildScanController() {
    DriveTypeControls drive{settingsPage->Check3, settingsPage->Check4, settingsPage->Check5,
                                  settingsPage->Check6, settingsPage->Check7, settingsPage->Check8,
                                  settingsPage->Check13};
    scanController = std::make_unique<ScanController>(*this, drive);
    catalogue::CatalogueOptions& lists = settingsPage->catalogue();
    scanController->setCatalogueLink({[&lists] { return lists.tt(); }, [&lists] { return lists.ttt(); },
                                      [&lists]() -> const std::vector<std::string>& { return lists.exceptions(); },
                                      [&lists] { lists.refreshTypeChoice(); }, [&lists] { lists.ld(); },
                                      [&lists] { lists.typeList().chkx(); },
                                      [&lists] { return lists.typeRules(); }});
    QCheckBox* protect = settingsPage->otherOptionsTab->protectPackages;
    scanController->packageProtection().setEnabled(protect->isChecked());
    connect(protect, &QCheckBox::toggled, this, [this](bool on) { scanController->packageProtection().setEnabled(on); });
    QCheckBox* protectVcs = settingsPage->otherOptionsTab->protectVcs;
    scanController->vcsProtection().setEnabled(protectVcs->isChecked());
    connect(protectVcs, &QCheckBox::toggled, this, [this](bool on) { scanController->vcsProtection().setEnabled(on); });
    scanController->ageDays = [this] { return settingsPage->otherOptionsTab->ageDays->value(); };
    scanController->animate = [this](bool playing) {
        if (playing) scanPage->GifPlayer1->LoadFile(platform::dataFolder() + "/loading.gif");
        else scanPage->GifPlayer1->StopAnimate(false, true);
    };
}

void Form1::buildMenu() {
    menuPanel = new QWidget(this);
    menuPanel->setGeometry(0, 24, 224, 464);
    ui::gradientBackground(menuPanel, QColor(38, 84, 160), QColor(18, 44, 102));
    Label35 = ui::label(menuPanel, QStringLiteral("SCAN OPTIONS"), 16, 14, 150, 17, Qt::white, true);
    Image23 = new QLabel(menuPanel);
    Image23->setGeometry(171, 8, 32, 32);
    Image23->setPixmap(style()->standardIcon(QStyle::SP_DialogHelpButton).pixmap(32, 32));
    Image23->setCursor(Qt::PointingHandCursor);
    Image23->installEventFilter(this);

    struct Item { controls::SkinButton** button; const char* caption; const char* tip; int y; };
    const Item items[] = {
        {&SkinButton1, "Start &Scan", "Select Sacn Type", 40},
        {&SkinButton13, "&Option", "Option", 81},
        {&SkinButton18, "&Result", "Show Result", 122},
        {&SkinButton100, "Privacy Vornix", build::kMenuTooltip, 163},
        {&SkinButton23, "Uninstall Vornix", build::kMenuTooltip, 204},
        {&SkinButton10, "&About", build::kMenuTooltip, 245},
    };
    for (const Item& item : items) {
        // Flat menu buttons in their own colours (scheme 2) on the panel's
        // blue, white captions; colours are 00BBGGRR.
        *item.button = ui::skinButton(menuPanel, 9, QString::fromLatin1(item.caption), 16, item.y, 183, 41,
                                      {{"coltype", "2"},
                                       {"bcol", std::to_string(0x00A05426)},
                                       {"bcolo", std::to_string(0x00C8823C)},
                                       {"fcol", std::to_string(0x00FFFFFF)},
                                       {"fcolo", std::to_string(0x00FFFFFF)}});
        (*item.button)->setToolTip(QString::fromLatin1(item.tip));
    }
    Scan_Folders = ui::label(menuPanel, QString(), 16, 320, 200, 15, Qt::white, true);
    Scan_Files = ui::label(menuPanel, QString(), 16, 336, 200, 15, Qt::white, true);
}

void Form1::wireNavigation() {
    using controls::SkinButton;
    // Welcome page.
    connect(Frame3->SkinButton20, &SkinButton::Click, this, [this] { Frame3->hide(); });
    connect(Frame3->Command20, &QPushButton::clicked, this, [this] {
        if (showLanguageChooser) showLanguageChooser();
    });
    connect(Frame3->Command21, &QPushButton::clicked, this, &QWidget::close);

    // Drive list page.
    connect(Frame4, &DriveListPage::selectionCopyRequested, this, &Form1::copyDriveSelection);
    connect(Frame4, &DriveListPage::nextClicked, this, [this] { Frame4->hide(); });
    connect(Frame4, &DriveListPage::cancelClicked, this, [this] { endProgram(); });

    // Menu.
    connect(SkinButton13, &SkinButton::Click, this, [this] {
        Scan_Folders->clear();
        Scan_Files->clear();
        ShowPage(3);
    });
    connect(SkinButton100, &SkinButton::Click, this, [this] { startCompanion(build::kPrivacyCompanion, build::kCompanionParameter); });
    connect(SkinButton23, &SkinButton::Click, this, [this] { startCompanion(build::kUninstaller, build::kCompanionParameter); });
    connect(SkinButton10, &SkinButton::Click, this, [this] { ShowPage(5); });

    // Status page.
    connect(statusPage, &StatusPage::aboutRequested, this, [this] { ShowPage(5); });
    connect(statusPage, &StatusPage::logFileRequested, this, &Form1::openRemovalLog);

    // About page.
    connect(aboutPage->SkinButton9, &SkinButton::Click, this, [this] { ShowPage(0); });
    connect(aboutPage, &AboutPage::chooserRequested, this, [this] { ShowPage(4); });
    connect(aboutPage, &AboutPage::webPageRequested, this, [] { results::openForUser(build::kProductWebPage); });
    connect(aboutPage, &AboutPage::legalNoticeRequested, this, [] { results::openForUser(build::kLegalNoticePage); });

    // Scan chooser.
    connect(chooserPage->SkinButton15, &SkinButton::Click, scanController.get(), &ScanController::SkinButton15_Click);
    connect(chooserPage->SkinButton16, &SkinButton::Click, scanController.get(), &ScanController::SkinButton16_Click);
    connect(chooserPage->SkinButton17, &SkinButton::Click, scanController.get(), &ScanController::SkinButton17_Click);
    connect(chooserPage->placesButton, &SkinButton::Click, scanController.get(), &ScanController::placesScan_Click);
    // "Exit" of the scanning page always asks first, scan or no scan.
    connect(scanPage->SkinButton3, &SkinButton::Click, this, [this] {
        if (platform::messageBox("Scan not complete are you sure to Exit?", platform::MsgIcon::Critical,
                                 platform::MsgButtons::YesNo) == platform::MsgResult::Yes)
            close();
    });

    connect(chooserPage->SkinButton19, &SkinButton::Click, this, [this] {
        settings::write(settings::PrivacyCompanionStart, "1");
        startCompanion(build::kQuorvane, "");
    });
    connect(chooserPage->SkinButton21, &SkinButton::Click, this, [this] {
        settings::write(settings::SecondCompanionStart, "1");
        startCompanion(build::kTessamir, "");
    });

    // Settings and result pages.
    connect(settingsPage->SkinButton14, &SkinButton::Click, this, &Form1::finishRoutine);
    connect(settingsPage->SkinButton22, &SkinButton::Click, this, [this] {
        if (showLanguageChooser) showLanguageChooser();
    });
    connect(resultPage->SkinButton5, &SkinButton::Click, this, &Form1::finishWithHandOver);
}

void Form1::Form_Load() {
    if (loaded_) return;
    loaded_ = true;
    // 1-2: the date line; the height is fixed at 535 from construction.
    Label45->setText(QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat));
    // 3: every fixed drive listed and checked.
    Frame4->FillDriveList();
    Frame4->checkAll();
    // 4: the wizard pages cover the window, the welcome page on top.
    Frame4->show();
    Frame3->show();
    Frame3->raise();
    // 7: "Status" is the only page.
    for (int n = 1; n <= 5; ++n) pages_[size_t(n)]->hide();
    statusPage->show();
    // 9-10: statistics and system information.
    statusPage->showStatistics(StatisticsForDisplay());
    statusPage->fillSystemInformation();
    updateCovering();
    // 11-13: the scan options and their rules.
    scanController->initialiseOptions();
    // 15-18: the type list all checked and the filter built from it, then the
    // default selection, then the saved lists and selection over it.
    settingsPage->catalogue().startUp();
}

void Form1::ShowPage(int n) {
    if (n < 0 || n > 5) return;
    pages_[size_t(n)]->show();
    for (int i = 0; i <= 5; ++i)
        if (i != n) pages_[size_t(i)]->hide();
    emit pageShown(n);
}

int Form1::currentPage() const {
    for (int i = 0; i <= 5; ++i)
        if (!pages_[size_t(i)]->isHidden()) return i;
    return -1;
}

void Form1::setMenuButtonsEnabled(bool enabled) {
    for (auto* b : {SkinButton1, SkinButton13, SkinButton18, SkinButton10}) b->setEnabled(enabled);
}

void Form1::finishRoutine() {
    resultPage->ListView1->rows()->clear();
    ShowPage(0);
    setMenuButtonsEnabled(true);
}

void Form1::finishWithHandOver() {
    finishRoutine();
    if (tx.trimmed() == QStringLiteral("1")) {
        settings::write(settings::PrivacyCompanionStart, "5");
        startCompanion(build::kQuorvane, "");
        tx = QStringLiteral("0");
        resultPage->resetProgress();
    }
    Scan_Folders->clear();
    Scan_Files->clear();
}

void Form1::copyDriveSelection() {
    List3 = Frame4->checkedDrives();
    // A list filled anew starts its series from the top, whatever an earlier
    // series left behind, so one action scans the same drives every time.
    scanController->listRebuilt();
}

void Form1::startCompanion(const char* program, const char* parameter) {
    // A companion that cannot start is named in a message; it never ends the program.
    results::startForUser(platform::applicationFolder() + "/" + program, parameter);
}

void Form1::openRemovalLog() {
    const std::string path = results::removalLogPath();
    // On Windows the editor itself says that the file is missing; a desktop's
    // default application may open nothing at all, so say it here.
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        platform::messageBox(language::fillIn(language::textOf(language::kLogMissingText), path),
                             platform::MsgIcon::Information, platform::MsgButtons::Ok);
        return;
    }
    results::openForUser(path);
}

void Form1::openHelp() { results::openForUser(platform::dataFolder() + "/Help.html"); }

void Form1::setText(const language::CaptionTarget& target, const std::string& text) {
    // The totals are made of language texts too: they follow a new language
    // with the captions (the table is loaded before any caption is set).
    if (resultPage) resultPage->refreshTotals();
    if (scanController) scanController->showFoundTotal();
    const QString name = objectNameFor(target.control, target.element);
    QObject* object = findChild<QObject*>(name);
    if (!object) return;
    const QString value = QString::fromStdString(language::displayText(text));
    switch (target.property) {
    case language::Property::Caption:
        if (auto* b = qobject_cast<controls::SkinButton*>(object)) b->setCaption(value);
        else if (auto* l = qobject_cast<QLabel*>(object)) l->setText(controls::stripMnemonic(value));
        else if (auto* p = qobject_cast<QAbstractButton*>(object)) p->setText(value);
        else if (auto* g = qobject_cast<QGroupBox*>(object)) g->setTitle(controls::stripMnemonic(value));
        break;
    case language::Property::TabCaption:
        if (auto* t = qobject_cast<QTabWidget*>(object)) t->setTabText(target.index, value);
        break;
    case language::Property::ColumnHeader:
        if (auto* list = qobject_cast<QAbstractItemView*>(object); list && list->model())
            list->model()->setHeaderData(target.index - 1, Qt::Horizontal, value);
        break;
    case language::Property::ToolTip:
        if (auto* w = qobject_cast<QWidget*>(object)) {
            const QString plain = controls::stripMnemonic(value);
            // Marked up as rich text so that a translation is shown as written.
            w->setToolTip(QStringLiteral("<p>%1</p>").arg(plain.toHtmlEscaped()));
            w->setAccessibleName(plain);
        }
        break;
    }
}

bool Form1::isWindowBackground(const QWidget* widget) const {
    if (widget == this || widget == Frame3 || widget == Frame4 || widget == SSTab1) return true;
    return std::find(pages_.begin(), pages_.end(), widget) != pages_.end();
}

// The drag starts on the first move with the left button held, not on the
// press: handing a mere click to the window manager can leave the window
// stuck to the pointer. Presses on labels, frames, banners and the menu
// panel reach here too (those controls ignore the mouse), so the widget
// under the press decides.
void Form1::mousePressEvent(QMouseEvent* event) {
    QWidget* under = childAt(event->position().toPoint());
    dragArmed_ = event->buttons() == Qt::LeftButton && isWindowBackground(under ? under : this);
    QWidget::mousePressEvent(event);
}

void Form1::mouseMoveEvent(QMouseEvent* event) {
    if (dragArmed_ && event->buttons() == Qt::LeftButton) {
        dragArmed_ = false;
        if (startWindowMove) startWindowMove();
    }
    QWidget::mouseMoveEvent(event);
}

void Form1::mouseReleaseEvent(QMouseEvent* event) {
    dragArmed_ = false;
    QWidget::mouseReleaseEvent(event);
}

void Form1::keyPressEvent(QKeyEvent* event) {
    // "&Next" is the drive list page's default button: Enter presses it
    // wherever the focus is on the page (the platform does this only for
    // dialogs).
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier && topCover() == Frame4 && Frame4->Command18->isEnabled()) {
        Frame4->Command18->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

QWidget* Form1::topCover() const {
    // The later sibling lies on top; raise() moves a page to the end.
    QWidget* top = nullptr;
    for (QObject* child : children())
        if (child == Frame3 || child == Frame4)
            if (!static_cast<QWidget*>(child)->isHidden()) top = static_cast<QWidget*>(child);
    return top;
}

void Form1::updateCovering() {
    QWidget* top = topCover();
    Frame3->setEnabled(top == Frame3);
    Frame4->setEnabled(top == Frame4);
    menuPanel->setEnabled(top == nullptr);
    SSTab1->setEnabled(top == nullptr);
    if (top == coverShown_) return;
    coverShown_ = top;
    // The focus follows the layer the user now sees, so keys never go to a
    // covered control.
    if (top == Frame4) Frame4->ListView3->setFocus(Qt::OtherFocusReason);
    else if (top == Frame3) Frame3->SkinButton20->setFocus(Qt::OtherFocusReason);
    else SkinButton1->setFocus(Qt::OtherFocusReason);
}

void Form1::closeEvent(QCloseEvent* event) {
    event->accept();
    endProgram();
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image23 && ui::isLeftClick(Image23, event)) openHelp();
    if ((watched == Frame3 || watched == Frame4) &&
        (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent || event->type() == QEvent::ZOrderChange))
        updateCovering();
    return QWidget::eventFilter(watched, event);
}

}  // namespace vv::app
