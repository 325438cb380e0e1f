/*
 * Creates the program's windows on demand and closes the others along with the main one. Form_Load
 * sets the splash callback and the module's targets before the chooser loads, because that load
 * can call back into showSplash and window.
 */
#include "app/gui/startup.h"

#include "app/gui/form1.h"
#include "platform/settings.h"
#include "language/gui/form5.h"
#include "language/mod_language.h"
#include "platform/toolkit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace vv::app {

namespace {
constexpr const char* kDefaultLanguageFile = "English.lng";
}

StartUp::StartUp(StartUpOptions options) : StartUp(std::move(options), language::modLanguage()) {}

StartUp::StartUp(StartUpOptions options, language::LanguageModule& module)
    : options_(std::move(options)), module_(module) {}

StartUp::~StartUp() {
    // The module is cut off first, so it cannot call window on an object being destroyed. The
    // splash has no owning pointer and is deleted by hand; its QPointer reads null if the window
    // has already gone.
    module_.setTargets(nullptr);
    if (splash_) delete splash_.data();
    if (form1_) form1_->removeEventFilter(this);
}

void StartUp::Form_Load() {
    if (settings::read(settings::DefaultLanguage).empty() &&
        !settings::write(settings::DefaultLanguage, kDefaultLanguageFile))
        platform::messageBox(kSettingsNotSavedMessage, platform::MsgIcon::Exclamation);

    form5_ = std::make_unique<language::Form5>(module_);
    form5_->splashRequested = [this] { showSplash(); };
    module_.setTargets(this);
    form5_->Form_Load();

    // A language that failed left the main window to us; it stays hidden
    // until the splash hands over.
    mainWindow();
}

language::CaptionSink* StartUp::window(language::Window window) {
    switch (window) {
    case language::Window::Form1: return &mainWindow();
    case language::Window::Form5: return form5_.get();
    }
    return nullptr;
}

Form1& StartUp::mainWindow() {
    if (form1_) return *form1_;
    form1_ = std::make_unique<Form1>();
    if (options_.endProgram) form1_->endProgram = options_.endProgram;
    form1_->showLanguageChooser = [this] {
        if (form5_) form5_->showModal();
    };
    form1_->installEventFilter(this);
    // Centres the window on the usable screen area: 1920x1040 at the origin and a 500x400 window
    // give (959,519) - (249,199) = (710,320).
    if (QScreen* screen = QGuiApplication::primaryScreen())
        form1_->move(screen->availableGeometry().center() - form1_->rect().center());
    // form1_ is already set here, so a call to mainWindow during this load gets this window
    // instead of making a second one.
    form1_->Form_Load();
    return *form1_;
}

void StartUp::showSplash() {
    if (!splash_) {
        splash_ = new Form4(options_.splash);
        splash_->showMainWindow = [this] { showMainWindow(); };
    }
    splash_->show();
}

void StartUp::showMainWindow() {
    Form1& window = mainWindow();
    window.show();
    window.raise();
    window.activateWindow();
}

bool StartUp::eventFilter(QObject* watched, QEvent* event) {
    // Runs before Form1's own close handling, which ends the program.
    if (form1_ && watched == form1_.get() && event->type() == QEvent::Close) closeOtherWindows();
    // The close event is only observed: the base returns false, so Form1 still receives it.
    return QObject::eventFilter(watched, event);
}

void StartUp::closeOtherWindows() {
    if (splash_) splash_->close();
    if (form5_) form5_->hide();
}

}  // namespace vv::app
