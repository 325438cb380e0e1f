// The start-up chain on real windows (offscreen): the default language, the
// chooser's load, the main window loaded hidden, the splash window's lines
// and hand-over, the chooser's save, and the shutdown.
#include "app/gui/form1.h"
#include "app/gui/form4.h"
#include "app/gui/startup.h"
#include "app/gui/drive_list_page.h"
#include "app/gui/welcome_page.h"
#include "platform/settings.h"
#include "controls/gui/skin_button.h"
#include "language/gui/form5.h"
#include "language/language_chooser.h"
#include "language/language_test_support.h"
#include "language/mod_language.h"
#include "platform/files.h"
#include "platform/toolkit.h"
#include "support/test_env.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using vv::app::Form1;
using vv::app::Form4;
using vv::app::SplashTimings;
using vv::app::StartUp;
using vv::app::StartUpOptions;
using vv::language::test::bannerLine;
using vv::test::TempDir;

// Timers that never fire on their own within a test: the tests drive the ticks.
constexpr SplashTimings kManualTimers{3'600'000, 3'600'000};

// Lets windows closed with WA_DeleteOnClose go away.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Looks a button up by its Qt object name, first as a SkinButton and then as a plain QPushButton,
// since the windows use both kinds. A name that matches neither gives "<missing>", so a renamed
// control cannot pass for one whose caption is empty, which is what one test expects of
// SkinButton8.
QString caption(Form1& window, const char* name) {
    if (auto* b = window.findChild<vv::controls::SkinButton*>(QString::fromLatin1(name))) return b->caption();
    if (auto* p = window.findChild<QPushButton*>(QString::fromLatin1(name))) return p->text();
    return QStringLiteral("<missing>");
}

// Records, in order, each message box and each display of a splash window,
// noting whether the main window was loaded when the splash showed.
class Journal final : public QObject, public vv::platform::MessageBoxService {
public:
    // Answers Ok at once instead of opening a dialog, so a start that reports something runs on
    // without a user. The text also goes into events, which keeps its order relative to the
    // splash; requests keeps the icon and title as well.
    vv::platform::MsgResult show(const vv::platform::MessageRequest& request) override {
        events.push_back("message: " + request.text);
        requests.push_back(request);
        return vv::platform::MsgResult::Ok;
    }
    // Installed on qApp, so it sees the events of all the windows without their knowing. The
    // loaded state is read while the Show event is being delivered, so the entry tells what was
    // true at that moment and not at the end of the start. Returning false lets the event go on to
    // its window.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<Form4*>(watched))
            events.push_back(startUp && startUp->mainWindowLoaded() ? "splash, main window loaded"
                                                                     : "splash, main window not loaded");
        return false;
    }
    // Not owned. start() sets it before Form_Load(), because a splash can already show within that
    // call; while it is null a splash is noted as "main window not loaded".
    const StartUp* startUp = nullptr;
    std::vector<std::string> events;
    std::vector<vv::platform::MessageRequest> requests;
};

// Runs the real start-up objects on a temporary application folder, with message boxes and the
// program's end replaced by recorders. A test puts language files and the stored default in place
// first, then calls start(), then drives the splash by hand.
class StartUpChain : public ::testing::Test {
protected:
    void SetUp() override {
        vv::platform::setApplicationFolder(app.path());
        vv::platform::setMessageBoxService(&journal);
        qApp->installEventFilter(&journal);
        vv::test::makeDirs(app / "Lang");
        // The line counter is shared by all Form4 objects and outlives them, so without this a
        // test would begin wherever the one before it had stopped.
        Form4::setLineCounter(0);
    }
    void TearDown() override {
        // The windows go first, while the journal is still in place for anything their destruction
        // triggers. Deletions they deferred are then carried out, and only after that are the
        // filter and the services taken away, so nothing is left pointing at the journal when the
        // fixture is destroyed.
        startUp.reset();
        flushDeletes();
        qApp->removeEventFilter(&journal);
        vv::platform::setMessageBoxService(nullptr);
        vv::platform::setApplicationFolder({});
    }
    void lang(const std::string& name, const std::string& bytes) { vv::test::writeFile(app / ("Lang/" + name), bytes); }
    void installEnglish() { lang("English.lng", vv::test::readFile(VV_SOURCE_DIR "/data/Lang/English.lng")); }
    void setDefault(const std::string& name) { vv::settings::write(vv::settings::DefaultLanguage, name); }

    // With the default timings the timers do not fire during a test, so the ticks come from the
    // test itself. Ending the program is only counted in endCalls, which lets a test look at the
    // windows afterwards. A second call replaces the StartUp of the first.
    StartUp& start(SplashTimings timings = kManualTimers) {
        StartUpOptions options;
        options.splash = timings;
        options.endProgram = [this] { ++endCalls; };
        startUp = std::make_unique<StartUp>(options, module);
        journal.startUp = startUp.get();
        startUp->Form_Load();
        return *startUp;
    }
    // The first display runs its course: five lines and a sixth tick, then
    // the hand-over.
    void runFirstSplash() {
        // A failed ASSERT leaves this helper only; the calling test goes on after it.
        ASSERT_NE(startUp->splash(), nullptr);
        // Starting from a counter of 0, ticks 1 to 5 show a line each and tick 6 blanks the label,
        // so the counter stands at 6 afterwards. Timer1_Timer() then hands over and closes the
        // window, and flushDeletes() carries out its deferred deletion before the caller asks for
        // splash() again.
        for (int i = 0; i < 6; ++i) startUp->splash()->Timer2_Timer();
        startUp->splash()->Timer1_Timer();
        flushDeletes();
    }

    // Members are destroyed in reverse order, so the language module, the journal and the folder
    // all outlive startUp.
    TempDir app;
    Journal journal;
    vv::language::LanguageModule module;
    std::unique_ptr<StartUp> startUp;
    int endCalls = 0;
};

TEST_F(StartUpChain, FirstStartStoresEnglishAndLoadsIt) {
    installEnglish();
    // An empty stored name stands for a first start: the start itself has to choose English.lng,
    // store it and load it.
    setDefault("");
    StartUp& s = start();
    EXPECT_EQ(vv::settings::read(vv::settings::DefaultLanguage), "English.lng");
    EXPECT_TRUE(journal.requests.empty());
    EXPECT_EQ(module.LangText(0), vv::language::kBanner);
    // Compared character for character with entry 997 of the installed file, double space
    // included.
    EXPECT_EQ(module.LangText(997), "&Save this  language as sefualt language.");
    ASSERT_TRUE(s.mainWindowLoaded());
    EXPECT_TRUE(s.form1()->loaded());
}

TEST_F(StartUpChain, AGoodDefaultLoadsTheMainWindowHiddenBeforeTheSplashShows) {
    // An entry is a three-digit number, a space and the text, ended by CR LF, below the banner
    // line. The escapes \xc3\xa4 are the UTF-8 bytes of one letter, which the chooser's label must
    // show as a single character.
    lang("Deutsch.lng", bannerLine() + "\r\n001 Beenden\r\n002 &Weiter\r\n998 Bitte Sprache w\xc3\xa4hlen.\r\n");
    setDefault("Deutsch.lng");
    StartUp& s = start();

    // Comparing the whole journal also proves that no message box appeared and that the splash
    // showed exactly once.
    EXPECT_EQ(journal.events, std::vector<std::string>{"splash, main window loaded"});
    Form1& main = *s.form1();
    EXPECT_TRUE(main.loaded());
    EXPECT_FALSE(main.isVisible());
    // One entry can feed several controls: 001 reaches both SkinButton3 and Command21, while 002
    // goes to Command18.
    EXPECT_EQ(caption(main, "SkinButton3"), "Beenden");
    EXPECT_EQ(caption(main, "Command21"), "Beenden");
    EXPECT_EQ(caption(main, "Command18"), "&Weiter");
    // Entries the file leaves undefined are applied as empty captions.
    EXPECT_EQ(caption(main, "SkinButton8"), "");
    EXPECT_EQ(s.form5()->Label1->text(), QString::fromUtf8("Bitte Sprache w\xc3\xa4hlen."));

    EXPECT_FALSE(s.form5()->isVisible());
    ASSERT_NE(s.splash(), nullptr);
    EXPECT_TRUE(s.splash()->isVisible());
    EXPECT_EQ(s.splash()->Label1->text(), "");
}

TEST_F(StartUpChain, AMissingEnglishFileIsReportedAndTheStartGoesOnWithDesignTexts) {
    setDefault("");
    StartUp& s = start();

    // The order matters here: the failure is reported and the splash is up before the main window
    // is loaded, the reverse of a start with a good default.
    EXPECT_EQ(journal.events, (std::vector<std::string>{"message: Failed loading new language.",
                                                        "splash, main window not loaded"}));
    ASSERT_EQ(journal.requests.size(), 1u);
    EXPECT_EQ(journal.requests[0].icon, vv::platform::MsgIcon::Critical);
    EXPECT_EQ(journal.requests[0].title, "Voze Vornix 2007");
    ASSERT_TRUE(s.mainWindowLoaded());
    EXPECT_TRUE(s.form1()->loaded());
    EXPECT_FALSE(s.form1()->isVisible());
    EXPECT_EQ(caption(*s.form1(), "SkinButton3"), "Exit");
    EXPECT_EQ(caption(*s.form1(), "Command19"), "Cancel");
    EXPECT_EQ(s.form5()->Label1->text(), "Please Select Your language.");
    EXPECT_TRUE(s.splash()->isVisible());
    // The name is stored even though the file could not be loaded.
    EXPECT_EQ(vv::settings::read(vv::settings::DefaultLanguage), "English.lng");
}

// ~/.config cannot be written (here: the settings folder lies below a file,
// which stops root too). The start says so once, offers the chooser, and
// closing the chooser goes on to the splash and the main window: the program
// never runs without a window.
TEST_F(StartUpChain, AnUnwritableSettingsStoreIsReportedOnceAndTheStartGoesOn) {
    installEnglish();
    TempDir blocked;
    vv::test::writeFile(blocked / "file", "");
    // The store follows XDG_CONFIG_HOME at every use.
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    ::setenv("XDG_CONFIG_HOME", (blocked / "file/config").c_str(), 1);
    // A failed ASSERT returns from the test early, so the variable is put back by a destructor;
    // otherwise the tests that follow would use the blocked folder too.
    struct Restore {
        std::string config;
        ~Restore() { ::setenv("XDG_CONFIG_HOME", config.c_str(), 1); }
    } restore{config};
    // Checked before the start, since with a writable store the rest would prove nothing.
    ASSERT_FALSE(vv::settings::write(vv::settings::TotalScan, "1")) << "the store must really be unwritable";

    StartUp& s = start();
    ASSERT_EQ(journal.requests.size(), 1u);
    EXPECT_EQ(journal.requests[0].text, vv::app::kSettingsNotSavedMessage);
    EXPECT_EQ(journal.requests[0].icon, vv::platform::MsgIcon::Exclamation);
    ASSERT_NE(s.form5(), nullptr);
    EXPECT_TRUE(s.form5()->isVisible()) << "a window the user can act on";
    EXPECT_EQ(s.form5()->File1->currentItem()->text(), "English.lng");
    EXPECT_EQ(module.LangText(0), vv::language::kBanner) << "the first file is applied";
    EXPECT_EQ(s.splash(), nullptr);

    // Closing the chooser is what continues this start: there was no splash until now, and
    // runFirstSplash() below needs the one this call brings up.
    s.form5()->close();  // the close box
    EXPECT_FALSE(s.form5()->isVisible());
    ASSERT_NE(s.splash(), nullptr);
    EXPECT_TRUE(s.splash()->isVisible());
    runFirstSplash();
    ASSERT_TRUE(s.mainWindowLoaded());
    EXPECT_TRUE(s.form1()->isVisible());
    EXPECT_EQ(journal.requests.size(), 1u) << "said once";

    // Opened again from the main window later, closing it starts nothing.
    s.form5()->show();
    s.form5()->close();
    EXPECT_EQ(s.splash(), nullptr);
}

TEST_F(StartUpChain, TheSplashTimersHandOverToTheMainWindow) {
    installEnglish();
    setDefault("English.lng");
    // Here the window's own timers fire, in milliseconds, and no tick is called by hand.
    StartUp& s = start({10, 150});
    QPointer<Form4> splash = s.splash();
    ASSERT_TRUE(splash);
    EXPECT_FALSE(s.form1()->isVisible());
    // The pointer turns null once the splash has closed and been deleted, which needs a running
    // event loop. The ten seconds are only an upper limit. How many line ticks fit in before the
    // hand-over depends on the machine's load, so the counter is checked for at least 1 and not
    // for an exact number.
    EXPECT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }, 10'000));
    EXPECT_TRUE(s.form1()->isVisible());
    EXPECT_GE(Form4::lineCounter(), 1);
    EXPECT_EQ(endCalls, 0);
}

TEST_F(StartUpChain, SavingInTheChooserShowsTheSplashAgainWithoutLines) {
    installEnglish();
    lang("Deutsch.lng", bannerLine() + "\r\n001 Beenden\r\n");
    setDefault("English.lng");
    StartUp& s = start();
    runFirstSplash();
    ASSERT_EQ(s.splash(), nullptr);
    ASSERT_TRUE(s.form1()->isVisible());

    // Queued before the click below, because that click does not return until the chooser hides.
    // The lambda runs in the event loop that turns meanwhile, picks the first file and presses
    // Command1, which hides the chooser and lets the click return.
    QTimer::singleShot(0, [&] {
        auto* list = s.form5()->File1;  // "Deutsch.lng": applied at once
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QTest::mouseClick(s.form5()->Command1, Qt::LeftButton);
    });
    s.form1()->Frame3->Command20->click();  // "&Language": returns when the chooser hides

    EXPECT_FALSE(s.form5()->isVisible());
    EXPECT_EQ(vv::settings::read(vv::settings::DefaultLanguage), "Deutsch.lng");
    EXPECT_EQ(caption(*s.form1(), "SkinButton3"), "Beenden");
    ASSERT_NE(s.splash(), nullptr);
    EXPECT_TRUE(s.splash()->isVisible());
    // The first display left the counter at 6, so these ticks take it from 7 to 12, past the five
    // lines, and each one leaves the label empty.
    for (int i = 0; i < 6; ++i) {
        s.splash()->Timer2_Timer();
        EXPECT_EQ(s.splash()->Label1->text(), "") << "tick " << i + 1;
    }
    s.splash()->Timer1_Timer();
    flushDeletes();
    EXPECT_EQ(s.splash(), nullptr);
    EXPECT_TRUE(s.form1()->isVisible());
    EXPECT_TRUE(journal.requests.empty());
}

TEST_F(StartUpChain, ClosingTheMainWindowClosesTheOthersAndEndsTheProgram) {
    installEnglish();
    setDefault("English.lng");
    struct Way { const char* name; std::function<void(Form1&)> close; };
    const Way ways[] = {
        {"close box", [](Form1& w) { w.close(); }},
        {"Exit of the welcome page", [](Form1& w) { w.Frame3->Command21->click(); }},
    };
    // Each way gets a fresh StartUp and a count set back to 0. The line counter runs on from the
    // first round, which does no harm, as no text of the splash is checked here.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        endCalls = 0;
        StartUp& s = start();
        runFirstSplash();
        // Together with the chooser shown next, this leaves three windows open, so closing the
        // main one has others to take along.
        s.showSplash();  // as after a save in the chooser
        s.form5()->show();
        QPointer<Form4> splash = s.splash();

        way.close(*s.form1());
        flushDeletes();
        // Exactly one: closing the other windows must not end the program a second time.
        EXPECT_EQ(endCalls, 1);
        EXPECT_TRUE(splash.isNull());
        EXPECT_FALSE(s.form5()->isVisible());
    }
}

TEST_F(StartUpChain, CancelOnTheDriveListEndsAtOnce) {
    installEnglish();
    setDefault("English.lng");
    StartUp& s = start();
    runFirstSplash();
    s.form1()->Frame3->SkinButton20->click();
    s.form1()->Frame4->Command19->click();
    // Checked with no flushDeletes() and no turn of the event loop in between, so the end has to
    // come within the click itself.
    EXPECT_EQ(endCalls, 1);
}

// ---- the splash window on its own ----

class Splash : public ::testing::Test {
protected:
    void SetUp() override { Form4::setLineCounter(0); }
    void TearDown() override { flushDeletes(); }
};

TEST_F(Splash, LooksAsDesigned) {
    // Created with new and never deleted by hand, because close() makes the window delete itself.
    // The temporaries further down are never closed and simply go out of scope.
    auto* splash = new Form4(kManualTimers);
    EXPECT_EQ(splash->size(), QSize(388, 292));
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash->windowFlags() & Qt::WindowType_Mask, Qt::SplashScreen);  // no task-bar entry
    EXPECT_EQ(splash->Label1->geometry(), QRect(8, 273, 377, 17));
    EXPECT_EQ(splash->Label1->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_FALSE(splash->Label1->autoFillBackground());
    EXPECT_EQ(splash->Timer2.interval(), 3'600'000);
    // Both timers run from construction on; the window has not been shown yet.
    EXPECT_TRUE(splash->Timer1.isActive() && splash->Timer2.isActive());
    EXPECT_EQ(Form4().Timer2.interval(), 1000);
    EXPECT_EQ(Form4().Timer1.interval(), 6500);
    splash->close();
}

TEST_F(Splash, ShowsFiveLinesThenNothingAndNeverResetsTheCounter) {
    // Seven ticks for five lines: the sixth blanks the label and the seventh keeps it blank, while
    // the counter goes on to 7. The second window therefore starts at 7, and its first tick gives
    // 8 and no line.
    const std::vector<QString> expected{
        "Detecting Languages Installed......", "Select User  Language......", "Detecting All Fixed Drives.....",
        "Generator Drives List.....", "Done!.....", "", ""};
    QPointer<Form4> first = new Form4(kManualTimers);
    EXPECT_EQ(first->Label1->text(), "");
    for (const QString& line : expected) {
        first->Timer2_Timer();
        EXPECT_EQ(first->Label1->text(), line);
    }
    first->close();
    flushDeletes();
    EXPECT_TRUE(first.isNull());

    auto* second = new Form4(kManualTimers);
    EXPECT_EQ(Form4::lineCounter(), 7);
    second->Timer2_Timer();
    EXPECT_EQ(Form4::lineCounter(), 8);
    EXPECT_EQ(second->Label1->text(), "");
    second->close();
}

TEST_F(Splash, ATickThatWouldOverflowTheCounterEndsWithoutChange) {
    // 32767 is the largest signed 16-bit value. The label is given a text of its own because an
    // ordinary tick past the fifth line would blank it, so "kept" shows that the tick stopped
    // before touching either the counter or the label.
    Form4::setLineCounter(32767);
    auto* splash = new Form4(kManualTimers);
    splash->Label1->setText("kept");
    splash->Timer2_Timer();
    EXPECT_EQ(Form4::lineCounter(), 32767);
    EXPECT_EQ(splash->Label1->text(), "kept");
    splash->close();
}

TEST_F(Splash, HandOverRunsOnceAndCloses) {
    QPointer<Form4> splash = new Form4(kManualTimers);
    int handOvers = 0;
    bool splashVisibleDuringHandOver = false;  // the main window shows before the splash goes
    splash->showMainWindow = [&] {
        ++handOvers;
        // Noted inside the callback, since by the time Timer1_Timer() returns the splash has
        // already been closed.
        splashVisibleDuringHandOver = splash && splash->isVisible();
    };
    splash->show();
    splash->Timer1_Timer();
    flushDeletes();
    EXPECT_EQ(handOvers, 1);
    EXPECT_TRUE(splashVisibleDuringHandOver);
    EXPECT_TRUE(splash.isNull());
}

}  // namespace
