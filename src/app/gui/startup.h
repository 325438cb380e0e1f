// The start-up form: it has no window of its own. Its load stores the
// default language when none is set, loads the language chooser (whose load
// applies that language and hands over to the splash window) and makes sure
// the main window is loaded, hidden. The object then stays as the owner of
// the three windows and as the language module's targets, and runs the
// shutdown when the main window closes.
#pragma once

#include "app/gui/form4.h"
#include "language/caption_targets.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace vv::language {
class Form5;
class LanguageModule;
}  // namespace vv::language

namespace vv::app {

class Form1;

// Said once at start when the settings store cannot be written; the program
// runs on, but keeps no language choice or statistics.
inline constexpr const char* kSettingsNotSavedMessage =
    "Settings cannot be saved: the settings folder cannot be written. The program works, but will not keep "
    "the chosen language or the scan statistics.";

struct StartUpOptions {
    SplashTimings splash;
    // Replaces the main window's "end the program at once" (tests); empty
    // keeps the production one, which flushes open files and exits.
    std::function<void()> endProgram;
};

class StartUp : public QObject, public language::LanguageTargets {
    Q_OBJECT
public:
    explicit StartUp(StartUpOptions options = {});
    StartUp(StartUpOptions options, language::LanguageModule& module);
    ~StartUp() override;

    // The start-up sequence.
    void Form_Load();

    // LanguageTargets: the main window is created and loaded, hidden, on
    // first need; the chooser is there from the start of Form_Load.
    language::CaptionSink* window(language::Window window) override;

    // The main window, created and loaded (hidden) when it is not yet.
    Form1& mainWindow();
    bool mainWindowLoaded() const { return form1_ != nullptr; }
    Form1* form1() const { return form1_.get(); }
    language::Form5* form5() const { return form5_.get(); }
    // The splash window while it is loaded; nullptr otherwise.
    Form4* splash() const { return splash_.data(); }

    // Loads the splash window when it is not loaded and makes it visible.
    void showSplash();
    // Loads the main window when needed, makes it visible and active.
    void showMainWindow();

protected:
    // Watches the main window's close: the shutdown sequence.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeOtherWindows();

    StartUpOptions options_;
    language::LanguageModule& module_;
    std::unique_ptr<language::Form5> form5_;
    std::unique_ptr<Form1> form1_;
    QPointer<Form4> splash_;
};

}  // namespace vv::app
