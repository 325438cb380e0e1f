/*
 * Drives the language chooser against real files in a temporary application folder and checks what
 * comes out: the module's entry texts, the stored default, the message boxes and the calls to the
 * host. A test writes its files with lang(), sets the stored default where it matters, then either
 * runs Form_Load() as a start does, or refreshList(), File1_Click() and Command1_Click() as a user
 * at the open chooser would. The list has to be filled before a click, because a click names a row
 * by its index. Windows and host only record, so the order of what they were asked can be
 * compared.
 */
#include "language/language_chooser.h"

#include "platform/settings.h"
#include "language_test_support.h"
#include "platform/files.h"
#include "platform/toolkit.h"
#include "support/scoped_services.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace vv::language;
using vv::language::test::bannerLine;
using vv::language::test::RecordingTargets;
using vv::platform::MsgButtons;
using vv::platform::MsgIcon;
using vv::test::TempDir;

namespace {

// Keeps the order of the chooser's requests, which is what tells a start ("splash", "hide") from a
// save ("hide", "splash").
class RecordingHost final : public ChooserHost {
public:
    void showSplash() override { calls.push_back("splash"); }
    void hideChooser() override { calls.push_back("hide"); }
    void offerChoiceAtStart() override { calls.push_back("offer"); }
    std::vector<std::string> calls;
};

// A temporary application folder with a "Lang" folder, scripted message
// boxes, and a module of its own for each test.
class Chooser : public ::testing::Test {
protected:
    void SetUp() override {
        vv::test::makeDirs(app / "Lang");
        module.setTargets(&windows);
    }
    void lang(const std::string& name, const std::string& bytes) { vv::test::writeFile(app / ("Lang/" + name), bytes); }
    // Checks icon, buttons and title of each box on the way, so a test that compares the texts
    // covers those too.
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& m : boxes.shown) {
            EXPECT_EQ(m.icon, MsgIcon::Critical);
            EXPECT_EQ(m.buttons, MsgButtons::Ok);
            EXPECT_EQ(m.title, "Voze Vornix 2007");
            texts.push_back(m.text);
        }
        return texts;
    }
    // One box exactly: comparing the whole list also rules out a second message.
    const std::vector<std::string> kFailed{kFailedLoadingMessage};

    // The order of these members matters: services is built from app and boxes, and chooser from
    // host and module, so each must stand below what it uses. Destruction runs the other way
    // round.
    TempDir app;
    vv::platform::ScriptedMessageBoxes boxes;
    vv::test::ScopedServices services{app.path(), &boxes};
    RecordingTargets windows;
    LanguageModule module;
    RecordingHost host;
    LanguageChooser chooser{host, module};
};

TEST_F(Chooser, ListsLanguageFilesAlphabetically) {
    // The extension matches in either letter case (c.LNG), but has to end the name (x.lng.bak) and
    // follow a dot (lng). A name that starts with a dot is left out.
    for (const char* name : {"b.lng", "A.lng", "c.LNG", "notes.txt", ".hidden.lng", "x.lng.bak", "lng"})
        lang(name, "");
    // A folder is not listed even when its name ends in .lng.
    vv::test::makeDirs(app / "Lang/folder.lng");
    EXPECT_EQ(listLanguageFiles(languageFolder()), (std::vector<std::string>{"A.lng", "b.lng", "c.LNG"}));
    EXPECT_EQ(languageFolder(), app / "Lang");
    EXPECT_EQ(languageFilePath("b.lng"), app / "Lang/b.lng");
    EXPECT_TRUE(listLanguageFiles(app / "absent").empty());
}

TEST_F(Chooser, StartUpAppliesTheDefaultAndHandsOverToTheSplash) {
    lang("Deutsch.lng", bannerLine() + "\r\n998 Bitte w\xc3\xa4hlen Sie Ihre Sprache.\r\n");
    vv::settings::write(vv::settings::DefaultLanguage, "Deutsch.lng");
    chooser.Form_Load();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(module.LangText(998), "Bitte w\xc3\xa4hlen Sie Ihre Sprache.");
    // Form5 is there from the start, so creating Form1 is the first thing a good load does to the
    // windows.
    EXPECT_EQ(windows.events.front(), "load Form1");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"splash", "hide"}));
    EXPECT_EQ(chooser.files(), std::vector<std::string>{"Deutsch.lng"});
    // The default is applied by its stored name and selects no row; -1 means no selection.
    EXPECT_EQ(chooser.selectedIndex(), -1);
}

TEST_F(Chooser, StartUpWithAMissingDefaultTellsTheUserAndGoesOn) {
    vv::settings::write(vv::settings::DefaultLanguage, "Gone.lng");
    chooser.Form_Load();
    EXPECT_EQ(messages(), kFailed);
    EXPECT_TRUE(windows.events.empty());  // the main window is left to the start-up form
    EXPECT_EQ(host.calls, (std::vector<std::string>{"splash", "hide"}));
}

// A default language file of 700 MB (sparse here) used to abort every start
// on bad_alloc; it now fails like any bad file and the start goes on.
TEST_F(Chooser, StartUpWithAHugeDefaultFailsLikeABadFileAndGoesOn) {
    lang("Huge.lng", bannerLine() + "\r\n001 never applied\r\n");
    // 700LL << 20 is 734,003,200 bytes. Growing the file this way leaves the banner and entry 001
    // at its start intact, so only the size can make the load fail.
    ASSERT_EQ(::truncate((app / "Lang/Huge.lng").c_str(), 700LL << 20), 0);
    vv::settings::write(vv::settings::DefaultLanguage, "Huge.lng");
    chooser.Form_Load();
    EXPECT_EQ(messages(), kFailed);
    // Still empty, so the file was refused before its first lines were stored.
    EXPECT_EQ(module.LangText(1), "");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"splash", "hide"}));
}

TEST_F(Chooser, StartUpWithoutADefaultSelectsAndAppliesTheFirstFile) {
    // Written before a.lng, so that choosing a.lng follows from the sorted list and not from the
    // order of creation.
    lang("b.lng", bannerLine() + "\r\n999 from b\r\n");
    lang("a.lng", bannerLine() + "\r\n999 from a\r\n");
    vv::settings::write(vv::settings::DefaultLanguage, "");
    chooser.Form_Load();
    EXPECT_EQ(chooser.selectedFile(), "a.lng");
    EXPECT_EQ(module.LangText(999), "from a");
    EXPECT_EQ(host.calls, std::vector<std::string>{"offer"}) << "the user gets the chooser, not no window";
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Chooser, ClickingFilesAppliesEachAtOnceAndKeepsUndefinedEntries) {
    lang("1.lng", bannerLine() + "\r\n001 One\r\n002 Two\r\n");
    lang("2.lng", bannerLine() + "\r\n002 Zwei\r\n");
    // Entry 0 still holds the banner from the files clicked before, so the line -01 alone makes
    // this load fail.
    lang("3.lng", "002 no banner line, entry 0 is kept\r\n-01 bad\r\n");
    chooser.refreshList();
    chooser.File1_Click(0);
    chooser.File1_Click(1);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(module.LangText(1), "One");
    EXPECT_EQ(module.LangText(2), "Zwei");
    EXPECT_NE(std::find(windows.events.begin(), windows.events.end(), "Form1.Command18=Zwei"), windows.events.end());

    chooser.File1_Click(2);
    EXPECT_EQ(messages(), kFailed);
    // The selection moves to the clicked file even though its load failed.
    EXPECT_EQ(chooser.selectedFile(), "3.lng");
    EXPECT_TRUE(host.calls.empty());  // the chooser stays open either way

    chooser.File1_Click(7);  // no such row
    EXPECT_EQ(chooser.selectedFile(), "3.lng");
}

TEST_F(Chooser, SaveStoresTheSelectedFileAndShowsTheSplash) {
    lang("English.lng", bannerLine() + "\r\n001 Exit\r\n");
    lang("Other.lng", bannerLine() + "\r\n001 Quit\r\n");
    // A default other than the file clicked below, so the check at the end proves that saving
    // replaced it.
    vv::settings::write(vv::settings::DefaultLanguage, "English.lng");
    chooser.refreshList();
    chooser.File1_Click(1);
    chooser.Command1_Click();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"hide", "splash"}));
    EXPECT_EQ(vv::settings::read(vv::settings::DefaultLanguage), "Other.lng");
    EXPECT_EQ(module.LangText(1), "Quit");
}

TEST_F(Chooser, SaveWithoutSelectionFailsButStoresAnEmptyDefault) {
    lang("English.lng", bannerLine() + "\r\n");
    vv::settings::write(vv::settings::DefaultLanguage, "English.lng");
    chooser.refreshList();
    chooser.Command1_Click();
    EXPECT_EQ(messages(), kFailed);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"hide", "splash"}));
    // The fallback differs from the expected value, which tells a stored empty string from a
    // setting that is not there.
    EXPECT_EQ(vv::settings::read(vv::settings::DefaultLanguage, "absent"), "");
}

TEST_F(Chooser, SaveAfterABadFileStillStoresIt) {
    lang("Broken.lng", "001 no banner\r\n");
    vv::settings::write(vv::settings::DefaultLanguage, "English.lng");
    chooser.refreshList();
    chooser.File1_Click(0);
    chooser.Command1_Click();
    // One box from the click and one from the save, which loads the selected file again.
    EXPECT_EQ(messages(), (std::vector<std::string>{kFailedLoadingMessage, kFailedLoadingMessage}));
    EXPECT_EQ(vv::settings::read(vv::settings::DefaultLanguage), "Broken.lng");
}

// A file name that is not UTF-8 is stored as its bytes and found again at
// the next start.
TEST_F(Chooser, ADefaultNamedInBytesThatAreNotUtf8SurvivesTheStore) {
    // The literal is split because a hex escape takes in every hex digit that follows, and "a" is
    // one. The byte e7 followed by "a" is not valid UTF-8.
    const std::string name = "Fran\xe7" "ais.lng";
    lang(name, bannerLine() + "\r\n999 en fran\xc3\xa7" "ais\r\n");
    chooser.refreshList();
    ASSERT_EQ(chooser.files(), std::vector<std::string>{name});
    chooser.File1_Click(0);
    chooser.Command1_Click();
    EXPECT_EQ(vv::settings::read(vv::settings::DefaultLanguage), name);

    // Starts with an empty table and a host of its own, so the text below can only come from the
    // file found through the stored name.
    LanguageModule next;
    RecordingHost nextHost;
    LanguageChooser atNextStart(nextHost, next);
    atNextStart.Form_Load();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(next.LangText(999), "en fran\xc3\xa7" "ais");
    EXPECT_EQ(nextHost.calls, (std::vector<std::string>{"splash", "hide"}));
}

TEST_F(Chooser, EmptyLanguageFolderGivesAnEmptyList) {
    chooser.refreshList();
    EXPECT_TRUE(chooser.files().empty());
    // With no file there is nothing to select, and saving fails with the same single message.
    chooser.Command1_Click();
    EXPECT_EQ(messages(), kFailed);
}

}  // namespace
