#include "platform/settings.h"
#include "platform/gui/toolkit_qt.h"
#include "platform/toolkit.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <cstdlib>

namespace vp = vv::platform;

namespace {

TEST(SettingsStore, MissingValueReadsAsDefaultAndWritesPersistToTheUsersIniFile) {
    EXPECT_EQ(vp::readSetting("VV Test App", "sec", "key"), "");
    EXPECT_EQ(vp::readSetting("VV Test App", "sec", "key", "dflt"), "dflt");
    EXPECT_TRUE(vp::writeSetting("VV Test App", "sec", "key", "v1"));
    EXPECT_EQ(vp::readSetting("VV Test App", "sec", "key", "dflt"), "v1");
    EXPECT_TRUE(vp::writeSetting("VV Test App", "sec", "key", "v2"));
    EXPECT_EQ(vp::readSetting("VV Test App", "sec", "key"), "v2");
    EXPECT_EQ(vp::readSetting("VV Test App", "other", "key"), "") << "sections are separate";

    // The tests never ask for a flush, so finding the text here shows that a write has reached the
    // disk by the time writeSetting returns.
    const std::string file = std::string(std::getenv("XDG_CONFIG_HOME")) + "/VV Test App.conf";
    std::string ini = vv::test::readFile(file);
    EXPECT_NE(ini.find("[sec]"), std::string::npos) << ini;
    EXPECT_NE(ini.find("key=v2"), std::string::npos) << ini;
}

TEST(SettingsStore, TheProgramsValuesLiveWhereCompanionsLookForThem) {
    namespace s = vv::settings;
    // Writing goes through the named settings and reading through the raw application, section and
    // key. That pins the mapping: DefaultLanguage must land in "Win Vornix", section lang, key
    // Def, while TotalScan belongs to the application "kestrelon".
    EXPECT_TRUE(s::write(s::DefaultLanguage, "English.lng"));
    EXPECT_TRUE(s::write(s::TotalScan, "3"));
    EXPECT_TRUE(s::write(s::LastScan, "12/15/26 , 11:30:00 AM"));
    EXPECT_EQ(vp::readSetting("Win Vornix", "lang", "Def"), "English.lng");
    EXPECT_EQ(vp::readSetting("kestrelon", "TotalScan", "TS"), "3");
    EXPECT_EQ(s::read(s::LastScan), "12/15/26 , 11:30:00 AM");
    EXPECT_EQ(s::read(s::ObjectsFound), "");
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    EXPECT_NE(vv::test::readFile(config + "/kestrelon.conf").find("[TotalScan]"), std::string::npos);
}

TEST(SettingsStore, TextsRoundTripUnchanged) {
    // Bytes that are not UTF-8 (a file name from a Latin-1 disk) included.
    for (const std::string& v : std::vector<std::string>{"", " blank ", "a=b;c", "Ünïcödé", "x\\y", "1,5", "@at", "Fran\xe7" "ais.lng",
                          std::string("nul\0byte", 8), "\xff\xfe"}) {
        EXPECT_TRUE(vp::writeSetting("VV Test App", "round", "trip", v));
        // The default differs from every stored value, so the empty string must come back as a
        // stored empty value and not be taken for a missing key.
        EXPECT_EQ(vp::readSetting("VV Test App", "round", "trip", "dflt"), v);
    }
    // Text stays readable text in the file; only the odd bytes need the byte form.
    vp::writeSetting("VV Test App", "round", "utf8", "English.lng");
    const std::string ini = vv::test::readFile(std::string(std::getenv("XDG_CONFIG_HOME")) + "/VV Test App.conf");
    EXPECT_NE(ini.find("utf8=English.lng"), std::string::npos) << ini;
    // The key holds the loop's last value, the two bytes FF FE. They are not UTF-8, so this is the
    // case that needs the byte form.
    EXPECT_NE(ini.find("trip=@ByteArray("), std::string::npos) << ini;
}

// The folder picker reads the folder from the dialog's URL, whose encoded
// form keeps bytes that are not UTF-8.
TEST(FolderPicker, LocalPathBytesComeFromTheEncodedUrl) {
    using vp::localPathBytes;
    // %E7 alone is not valid UTF-8, so it must come back as the single byte E7. The expected
    // literal is split because the "a" that follows would otherwise be read as another hex digit.
    EXPECT_EQ(localPathBytes(QUrl(QStringLiteral("file:///tmp/Fran%E7ais"))), "/tmp/Fran\xe7" "ais");
    EXPECT_EQ(localPathBytes(QUrl(QStringLiteral("file:///tmp/a%20b/%C3%A9"))), "/tmp/a b/\xc3\xa9");
    EXPECT_EQ(localPathBytes(QUrl::fromLocalFile(QString::fromUtf8("/home/u/\xc3\xa9t\xc3\xa9"))),
              "/home/u/\xc3\xa9t\xc3\xa9");
    // A URL that names no local file gives nullopt, which a caller can tell from a path.
    EXPECT_EQ(localPathBytes(QUrl(QStringLiteral("https://example.org/x"))), std::nullopt);
    EXPECT_EQ(localPathBytes(QUrl()), std::nullopt);
}

TEST(SettingsStore, AValueTypedIntoTheFileByHandReadsAsTyped) {
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    struct Case { const char* line; const char* expected; } cases[] = {
        {"LS=2/1/07 , 10:30:15 PM", "2/1/07 , 10:30:15 PM"},  // a comma is no list here
        {"LS=  padded  ", "  padded  "},
        {"LS=a;b", "a;b"},
        {"LS = spaced key", " spaced key"},
        {"LS=\"1/2/07 , 10:30:15 PM\"", "1/2/07 , 10:30:15 PM"},  // quoted as the store writes it
        {"LS=", ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A name of its own per case: the store keeps files it has read.
        const std::string app = "VV Hand Typed " + std::to_string(++n);
        // LS also stands in the sections before and after, so a reader that ignored sections would
        // return "other section" or "x". The lines end in CR LF, and the CR must not become part
        // of the value.
        vv::test::writeFile(config + "/" + app + ".conf", "[General]\r\nLS=other section\r\n[LastScan]\r\n" +
                                                             std::string(c.line) + "\r\n[Next]\r\nLS=x\r\n");
        EXPECT_EQ(vp::readSetting(app, "LastScan", "LS", "dflt"), c.expected) << c.line;
    }
}

TEST(MessageBoxes, DefaultTitleAndScriptedAnswers) {
    vp::ScriptedMessageBoxes boxes;
    // One answer is scripted for two questions. The first call uses up Yes, and the second finds
    // the list empty and gets Cancel.
    boxes.answers = {vp::MsgResult::Yes};
    vp::setMessageBoxService(&boxes);
    EXPECT_EQ(vp::messageBox("Really?", vp::MsgIcon::Question, vp::MsgButtons::YesNo), vp::MsgResult::Yes);
    EXPECT_EQ(vp::messageBox("Again?", vp::MsgIcon::Question, vp::MsgButtons::YesNo, "Mine"),
              vp::MsgResult::Cancel);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].title, "Voze Vornix 2007");
    EXPECT_EQ(boxes.shown[0].icon, vp::MsgIcon::Question);
    EXPECT_EQ(boxes.shown[1].title, "Mine");
    // The service was set by pointer to a local object, so it has to be taken out before that
    // object goes away.
    vp::setMessageBoxService(nullptr);
    EXPECT_EQ(vp::messageBox("No service", vp::MsgIcon::None, vp::MsgButtons::YesNo), vp::MsgResult::No)
        << "without a service nothing is ever confirmed";
}

TEST(EventPump, PumpsOnlyWhenTheIntervalHasPassed) {
    // Counts passes instead of running an event loop, so the test sees only the decision whether a
    // pass is due.
    struct Counting : vp::EventPump {
        int passes = 0;
        void pumpOnce() override { ++passes; }
    } pump;
    pump.setInterval(std::chrono::hours(1));
    pump.pumpIfDue();  // the first call is always due
    for (int i = 0; i < 1000; ++i) pump.pumpIfDue();
    EXPECT_EQ(pump.passes, 1);
    // With a zero interval the very next call is due again, which takes the count from 1 to 2.
    pump.setInterval(std::chrono::microseconds(0));
    pump.pumpIfDue();
    EXPECT_EQ(pump.passes, 2);
}

// Each name is checked unset, where a Linux source has to supply the value. Those checks ask only
// for some text, since the text depends on the machine. COMPUTERNAME is also checked set, and an
// unknown name must give an empty string.
TEST(Environment, VariablesWinAndLinuxValuesStandIn) {
    setenv("COMPUTERNAME", "BOX", 1);
    EXPECT_EQ(vp::environmentValue("COMPUTERNAME"), "BOX");
    unsetenv("COMPUTERNAME");
    EXPECT_FALSE(vp::environmentValue("COMPUTERNAME").empty()) << "host name";
    unsetenv("PROCESSOR_ARCHITECTURE");
    EXPECT_FALSE(vp::environmentValue("PROCESSOR_ARCHITECTURE").empty()) << "uname machine";
    unsetenv("OS");
    EXPECT_FALSE(vp::environmentValue("OS").empty()) << "os-release PRETTY_NAME";
    unsetenv("USERNAME");
    EXPECT_FALSE(vp::environmentValue("USERNAME").empty());
    unsetenv("VV_SURELY_UNSET");
    EXPECT_EQ(vp::environmentValue("VV_SURELY_UNSET"), "");
}

}  // namespace

#include "platform/regional.h"

namespace {

TEST(Regional, LongTimeHasSecondsAndNoTimeZone) {
    const QTime t(22, 30, 15);
    EXPECT_EQ(vv::platform::longTime(t, QLocale(QLocale::English, QLocale::UnitedStates)), "10:30:15 PM");
    EXPECT_EQ(vv::platform::longTime(t, QLocale(QLocale::German, QLocale::Germany)), "22:30:15");
    // 2 January tells the field orders apart: month first gives 1/2/07, and day first gives
    // 02.01.07 below.
    EXPECT_EQ(vv::platform::shortDate(QDate(2007, 1, 2), QLocale(QLocale::English, QLocale::UnitedStates)), "1/2/07");
    EXPECT_EQ(vv::platform::generalDate(QDateTime(QDate(2007, 1, 2), t), QLocale(QLocale::German, QLocale::Germany)),
              "02.01.07 22:30:15");
}

}  // namespace
