#include "language/added_messages.h"
#include "language/caption_targets.h"
#include "language/language_file.h"
#include "language/language_chooser.h"
#include "language/mod_language.h"
#include "language_test_support.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <span>
#include <sstream>
#include <unistd.h>

using namespace vv::language;
using vv::language::test::bannerLine;
using vv::language::test::RecordingTargets;
using vv::test::TempDir;

namespace {

// A good file that gives every entry in `entries` the text "T<n>".
std::string fileDefining(const std::vector<int>& entries, const std::string& prefix = "T") {
    std::string text = bannerLine() + "\r\n";
    for (int n : entries) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", n);
        text += std::string(number) + " " + prefix + std::to_string(n) + "\r\n";
    }
    return text;
}

std::vector<int> allEntries() {
    std::vector<int> all;
    for (int n = 1; n < kEntryCount; ++n) all.push_back(n);
    return all;
}

class LanguageLoad : public ::testing::Test {
protected:
    void SetUp() override { module.setTargets(&windows); }
    std::string write(const std::string& name, const std::string& bytes) {
        vv::test::writeFile(dir / name, bytes);
        return dir / name;
    }
    TempDir dir;
    RecordingTargets windows;  // the chooser exists, the main window not yet
    LanguageModule module;
};

TEST_F(LanguageLoad, AppliesEveryTargetInOrderAfterCreatingTheMainWindow) {
    ASSERT_EQ(module.LoadLanguage(write("all.lng", fileDefining(allEntries()))), kLoadOk);

    // control:entry in the order of application.
    const char* expected =
        "load Form1 SkinButton3:1 SkinButton4:2 Label19(0):3 Label50:4 SkinButton6:5 SkinButton7:5 "
        "SkinButton8:6 SkinButton5:7 Label28:8 SkinButton1:9 SkinButton13:10 SkinButton18:11 "
        "SkinButton10:12 Label35:13 Label49:14 SkinButton28:5 SkinButton29:5 SkinButton14:15 "
        "SSTab2.Tab(0):16 SSTab2.Tab(1):17 Label47:18 SSTab2.Tab(2):19 Label48:20 SSTab2.Tab(3):21 "
        "Frame2:22 Check15:23 XPOption1:24 XPOption2:25 Label5:26 Label7:27 Label9:28 Label13:29 "
        "Scan_Folders:3 Scan_Files:8 SkinButton24:30 SkinButton25:31 Label25:32 Label23:33 "
        "Label19(3):34 Label26:35 Label27:36 XPFrame1:37 XPFrame2:38 SSTab2.Tab(4):39 "
        "SkinButton22:40 ListView2.Column(1):46 ListView2.Column(2):47 ListView2.Column(3):48 "
        "Label52:49 Command18:2 Command19:1 SkinButton20:2 Command21:1 Check16:152 Check17:312 "
        "SkinButton40:51 SkinButton41:67 ListView1.Column(4):59 Frame10:69 Label60:65 Label61:66 "
        "SkinButton6.ToolTip:110 SkinButton7.ToolTip:111 SkinButton28.ToolTip:110 SkinButton29.ToolTip:111 "
        "SkinButton42:345 ListView4.Column(1):341 ListView4.Column(2):342 ListView4.Column(3):343 ListView4.Column(4):344 "
        "Form5.Label1:998 Form5.Label2:999 Form5.Command1:997";
    std::ostringstream got;
    for (const auto& e : windows.events) {
        if (got.tellp() > 0) got << ' ';
        if (e.rfind("load ", 0) == 0) {
            got << e;
            continue;
        }
        // "Form1.SkinButton3=T1" -> "SkinButton3:1"; Form5 keeps its prefix.
        std::string target = e.substr(0, e.find('='));
        if (target.rfind("Form1.", 0) == 0) target = target.substr(6);
        got << target << ':' << e.substr(e.find("=T") + 2);
    }
    EXPECT_EQ(got.str(), expected);
}

TEST_F(LanguageLoad, AFileOfTheOriginalEntriesOnlyLeavesTheAddedOnesInEnglish) {
    std::vector<int> original;
    for (int n = 1; n < 50; ++n) original.push_back(n);
    for (int n : {997, 998, 999}) original.push_back(n);
    ASSERT_EQ(module.LoadLanguage(write("old.lng", fileDefining(original))), kLoadOk);
    std::vector<std::string> added;
    for (const std::string& e : windows.events)
        if (e.rfind("load ", 0) != 0 && !std::isdigit((unsigned char)e[std::min(e.find("=T") + 2, e.size() - 1)]))
            added.push_back(e);
    EXPECT_EQ(added, (std::vector<std::string>{
                         "Form1.Check16=Protect files of installed packages",
                         "Form1.Check17=Protect files tracked by version control", "Form1.SkinButton40=Undo Last Removal", "Form1.SkinButton41=Export list...",
                         "Form1.ListView1.Column(4)=Listed because", "Form1.Frame10=Findings",
                         "Form1.Label60=Only files not changed for", "Form1.Label61=days (0 = off)",
                         "Form1.SkinButton6.ToolTip=Tick all", "Form1.SkinButton7.ToolTip=Untick all",
                         "Form1.SkinButton28.ToolTip=Tick all", "Form1.SkinButton29.ToolTip=Untick all",
                         "Form1.SkinButton42=Quick Scan of Known Places", "Form1.ListView4.Column(1)=Type",
                         "Form1.ListView4.Column(2)=Files", "Form1.ListView4.Column(3)=Size",
                         "Form1.ListView4.Column(4)=Ticked"}));
}

TEST_F(LanguageLoad, MainWindowIsCreatedOnceAndOnlyByAGoodLoad) {
    EXPECT_EQ(module.LoadLanguage(write("bad.lng", "001 no banner\r\n")), kLoadFailed);
    EXPECT_TRUE(windows.events.empty());  // a failed load touches no window

    ASSERT_EQ(module.LoadLanguage(write("good.lng", fileDefining({1}))), kLoadOk);
    ASSERT_EQ(module.LoadLanguage(write("good.lng", fileDefining({1}))), kLoadOk);
    EXPECT_EQ(std::count(windows.events.begin(), windows.events.end(), "load Form1"), 1);
    EXPECT_EQ(windows.events.front(), "load Form1");
    EXPECT_EQ(windows.events[1], "Form1.SkinButton3=T1");
}

TEST_F(LanguageLoad, WindowThatCannotBeHadIsSkipped) {
    windows.unavailable = Window::Form1;
    ASSERT_EQ(module.LoadLanguage(write("all.lng", fileDefining(allEntries()))), kLoadOk);
    EXPECT_EQ(windows.events,
              (std::vector<std::string>{"Form5.Label1=T998", "Form5.Label2=T999", "Form5.Command1=T997"}));
}

TEST_F(LanguageLoad, LaterLoadKeepsWhatItDoesNotDefine) {
    ASSERT_EQ(module.LoadLanguage(write("first.lng", fileDefining({1, 2, 41, 42}, "A"))), kLoadOk);
    // Only the banner and message texts: every caption is set again from the
    // entries the first file left, and the messages change.
    ASSERT_EQ(module.LoadLanguage(write("second.lng", fileDefining({41, 42, 43, 45}, "B"))), kLoadOk);
    EXPECT_EQ(module.LangText(41), "B41");
    EXPECT_EQ(module.LangText(43), "B43");
    EXPECT_EQ(module.LangText(1), "A1");
    EXPECT_EQ(module.LangText(3), "");

    std::vector<std::string> secondApply(windows.events.end() - std::ptrdiff_t(kCaptionTargets.size()),
                                         windows.events.end());
    EXPECT_EQ(secondApply.front(), "Form1.SkinButton3=A1");
    EXPECT_EQ(secondApply[1], "Form1.SkinButton4=A2");
    EXPECT_EQ(secondApply[2], "Form1.Label19(0)=");  // never defined: set empty
}

TEST_F(LanguageLoad, FailedLoadStoresItsGoodLinesForALaterGoodFile) {
    std::string almost = "000 " + std::string(kBanner.substr(0, kBanner.size() - 1)) + "?\r\n007 Fertig\r\n";
    EXPECT_EQ(module.LoadLanguage(write("almost.lng", almost)), kLoadFailed);
    EXPECT_EQ(module.LangText(7), "Fertig");
    EXPECT_TRUE(windows.events.empty());

    ASSERT_EQ(module.LoadLanguage(write("good.lng", fileDefining({1}))), kLoadOk);
    EXPECT_NE(std::find(windows.events.begin(), windows.events.end(), "Form1.SkinButton5=Fertig"),
              windows.events.end());

    // A file without line 000 passes on the banner an earlier load stored.
    EXPECT_EQ(module.LoadLanguage(write("nobanner.lng", "007 Done\r\n")), kLoadOk);
    EXPECT_EQ(module.LangText(7), "Done");
}

TEST_F(LanguageLoad, OutOfRangeLineFailsAndChangesNoCaption) {
    ASSERT_EQ(module.LoadLanguage(write("good.lng", fileDefining({1}))), kLoadOk);
    const auto before = windows.events.size();
    EXPECT_EQ(module.LoadLanguage(write("bad.lng", fileDefining({1}, "X") + "-12 negative\r\n")), kLoadFailed);
    EXPECT_EQ(windows.events.size(), before);
    EXPECT_EQ(module.LangText(1), "X1");  // stored all the same
}

TEST_F(LanguageLoad, HugeFilesAndNulBytesNeitherCrashNorHang) {
    // Just under the size limit: read whole, the last definition of an entry wins.
    std::string big = bannerLine() + "\r\n";
    const std::string line = "005 " + std::string(200, 'x') + "\r\n";
    while (big.size() + line.size() + 10 < kMaxLanguageFileBytes) big += line;
    big += "005 last\r\n";
    ASSERT_LE(big.size(), kMaxLanguageFileBytes);
    EXPECT_EQ(module.LoadLanguage(write("big.lng", big)), kLoadOk);
    EXPECT_EQ(module.LangText(5), "last");

    // Past the limit the load fails as an unreadable file does and stores
    // nothing: one more line, and a sparse 700 MB file that would otherwise
    // be read into memory whole.
    const auto applied = windows.events.size();
    EXPECT_EQ(module.LoadLanguage(write("over.lng", big + "005 over\r\n" + line)), kLoadFailed);
    const std::string sparse = write("sparse.lng", bannerLine() + "\r\n005 sparse\r\n");
    ASSERT_EQ(::truncate(sparse.c_str(), 700LL << 20), 0);
    EXPECT_EQ(module.LoadLanguage(sparse), kLoadFailed);
    EXPECT_EQ(module.LangText(5), "last");
    EXPECT_EQ(windows.events.size(), applied) << "no caption changed";

    // NUL bytes inside a text are kept as bytes of that text; a line of NULs
    // has no number, so it is entry 0 and the banner is gone: the file is bad.
    std::string withNul = fileDefining({7}) + std::string("008 a\0b\r\n", 9);
    EXPECT_EQ(module.LoadLanguage(write("nul.lng", withNul)), kLoadOk);
    EXPECT_EQ(module.LangText(8), std::string("a\0b", 3));
    EXPECT_EQ(module.LoadLanguage(write("nuls.lng", fileDefining({7}) + std::string(64, '\0') + "\r\n")),
              kLoadFailed);
}

TEST(EnglishLanguageFile, IsGoodAndGivesEveryControlItsDesignText) {
    LanguageModule module;
    RecordingTargets windows;
    module.setTargets(&windows);
    ASSERT_EQ(module.LoadLanguage(std::string(VV_SOURCE_DIR) + "/data/Lang/English.lng"), kLoadOk);

    // Entries shared by controls whose design texts differ: the file can
    // only match one of them.
    const std::vector<std::string_view> sharedDiffering{"Command19", "SkinButton4"};
    for (const CaptionTarget& t : kCaptionTargets) {
        const std::string& text = module.LangText(t.entry);
        EXPECT_FALSE(text.empty()) << t.control;
        if (t.designText.empty()) continue;
        if (std::find(sharedDiffering.begin(), sharedDiffering.end(), t.control) != sharedDiffering.end()) continue;
        // A file writes a line break as one carriage return.
        EXPECT_EQ(displayText(text), displayText(t.designText)) << t.control;
    }
    EXPECT_EQ(module.LangText(1), "Exit");
    EXPECT_EQ(module.LangText(2), "&Next");
    for (int message : {entry::NewScanQuestion, entry::QuestionTitle, entry::RemoveQuestion, entry::NoResultsMessage})
        EXPECT_FALSE(module.LangText(message).empty()) << message;
    EXPECT_EQ(module.LangText(entry::QuestionTitle), "Voze Vornix 2007");
}

TEST(EnglishLanguageFile, IsCopiedIntoTheApplicationFolder) {
    EXPECT_EQ(vv::test::readFile(std::string(VV_BIN_DIR) + "/Lang/English.lng"),
              vv::test::readFile(std::string(VV_SOURCE_DIR) + "/data/Lang/English.lng"));
}

TEST(DisplayText, CarriageReturnsBecomeNewlines) {
    EXPECT_EQ(displayText("a\rb"), "a\nb");
    EXPECT_EQ(displayText("a\r\nb\r"), "a\nb\n");
    EXPECT_EQ(displayText("a\nb"), "a\nb");
}

}  // namespace

namespace {

// Every language file we ship loads, and defines every entry English does.
TEST(ShippedLanguageFiles, AllLoadAndDefineWhatEnglishDefines) {
    vv::language::LanguageModule english;
    const std::string folder = std::string(VV_SOURCE_DIR) + "/data/Lang";
    ASSERT_EQ(english.LoadLanguage(folder + "/English.lng"), kLoadOk);
    const auto shipped = vv::language::listLanguageFiles(folder);
    ASSERT_GE(shipped.size(), 3u) << "English and at least two translations";
    for (const std::string& name : shipped) {
        vv::language::LanguageModule other;
        ASSERT_EQ(other.LoadLanguage(folder + "/" + name), kLoadOk) << name;
        for (int n = 1; n < kEntryCount; ++n) {
            if (english.LangText(n).empty()) continue;
            EXPECT_FALSE(other.LangText(n).empty()) << name << " entry " << n;
        }
    }
}

}  // namespace

// The added features show their English text when no file is loaded; the
// English file must say the same, above the entries the windows already use,
// and every translation must say it in its own words.
TEST(ShippedLanguageFiles, EnglishDefinesEveryAddedTextAsTheProgramShowsIt) {
    const std::string folder = std::string(VV_SOURCE_DIR) + "/data/Lang/";
    vv::language::LanguageModule english, german, french;
    ASSERT_EQ(english.LoadLanguage(folder + "English.lng"), kLoadOk);
    ASSERT_EQ(german.LoadLanguage(folder + "Deutsch.lng"), kLoadOk);
    ASSERT_EQ(french.LoadLanguage(folder + "Francais.lng"), kLoadOk);
    std::set<int> entries;
    for (const auto& texts : {std::span<const vv::language::AddedText>(vv::language::kAddedTexts),
                              std::span<const vv::language::AddedText>(vv::language::kAddedMessages)}) {
        for (const vv::language::AddedText& t : texts) {
            EXPECT_GT(t.entry, 49);
            EXPECT_TRUE(entries.insert(t.entry).second) << "entry " << t.entry << " used twice";
            EXPECT_EQ(english.LangText(t.entry), t.english) << t.entry;
        }
    }
    for (const vv::language::AddedText& t : vv::language::kAddedMessages) {
        EXPECT_NE(german.LangText(t.entry), t.english) << "not translated: " << t.entry;
        EXPECT_NE(french.LangText(t.entry), t.english) << "not translated: " << t.entry;
        // The values the program fills in must have their place in every language.
        for (const char* mark : {"%1", "%2"}) {
            const bool wanted = t.english.find(mark) != std::string_view::npos;
            EXPECT_EQ(german.LangText(t.entry).find(mark) != std::string::npos, wanted) << t.entry << mark;
            EXPECT_EQ(french.LangText(t.entry).find(mark) != std::string::npos, wanted) << t.entry << mark;
        }
    }
}

// A value is put in as it is: a file name with "%2" or "%1" in it stays whole.
TEST(AddedTexts, FillInReplacesTheMarksOfTheTextOnly) {
    using vv::language::fillIn;
    struct Case { const char* text; const char* first; const char* second; const char* expected; } cases[] = {
        {"Cannot delete '%1': %2.", "/tmp/50%2 off", "denied", "Cannot delete '/tmp/50%2 off': denied."},
        {"The folder \"%1\" could not be found.", "/a%1b%2", "", "The folder \"/a%1b%2\" could not be found."},
        {"%2 then %1", "one", "two", "two then one"},
        {"no marks, 100%", "x", "y", "no marks, 100%"},
    };
    for (const Case& c : cases) EXPECT_EQ(fillIn(c.text, c.first, c.second), c.expected) << c.text;
}

// Small sizes count bytes in the loaded language, one byte in the singular.
TEST(AddedTexts, SmallSizesAreCountedInTheLoadedLanguage) {
    EXPECT_EQ(vv::language::sizeText(0), "0 bytes");
    EXPECT_EQ(vv::language::sizeText(1), "1 byte");
    EXPECT_EQ(vv::language::sizeText(999), "999 bytes");
    EXPECT_EQ(vv::language::sizeText(1000).find("byte"), std::string::npos);
    ASSERT_EQ(vv::language::LoadLanguage(std::string(VV_SOURCE_DIR) + "/data/Lang/Deutsch.lng"), kLoadOk);
    EXPECT_EQ(vv::language::sizeText(1), "1 Byte");
    EXPECT_EQ(vv::language::sizeText(512), "512 Bytes");
    // The run's table keeps what a file defined: English again for the tests after.
    ASSERT_EQ(vv::language::LoadLanguage(std::string(VV_SOURCE_DIR) + "/data/Lang/English.lng"), kLoadOk);
}
