// Stored keys of the skinnable button: case-insensitive reading with a
// fallback per missing key, the fixed write order, and a widget round trip.
#include "controls/gui/skin_button.h"
#include "controls/skin_settings.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <cstdio>
#include <cstdlib>

namespace vv::controls {
namespace {

using Keys = std::map<std::string, std::string>;

// A stored layout as the program's windows hold it: lower-case keys, no "hand".
Keys storedLowerCase() {
    return {{"btype", "3"},        {"tx", "Start &Scan"}, {"enab", "True"},       {"font", "Tahoma,8.25,1,0,0"},
            {"coltype", "2"},      {"focusr", "False"},   {"bcol", "12632256"},   {"bcolo", "-2147483633"},
            {"fcol", "255"},       {"fcolo", "&HFF0000&"}, {"mcol", "16711935"},  {"mptr", "99"},
            {"micon", ""},         {"umcol", "False"},    {"soft", "True"},       {"picpos", "4"},
            {"ngrey", "-1"},       {"fx", "2"},           {"check", "True"},      {"value", "True"}};
}

TEST(SkinStoredKeys, ReadsAnyCaseWithoutHand) {
    SkinButtonSettings s = readStoredSettings(storedLowerCase(), {});
    EXPECT_EQ(s.buttonType, 3);
    EXPECT_EQ(s.caption, "Start &Scan");
    EXPECT_EQ(s.font, (SkinFontSpec{"Tahoma", 8.25, true, false, false}));
    EXPECT_EQ(s.colorScheme, 2);
    EXPECT_FALSE(s.showFocusRect);
    EXPECT_EQ(s.backColor, 12632256u);
    EXPECT_EQ(s.backOver, 0x8000000Fu);
    EXPECT_EQ(s.foreColor, 255u);
    EXPECT_EQ(s.foreOver, 0xFF0000u);
    EXPECT_EQ(s.maskColor, 16711935u);
    EXPECT_EQ(s.mousePointer, 99);
    EXPECT_FALSE(s.useMaskColor);
    EXPECT_TRUE(s.softBevel);
    EXPECT_EQ(s.picturePosition, 4);
    EXPECT_TRUE(s.useGreyscale);
    EXPECT_EQ(s.specialEffect, 2);
    EXPECT_FALSE(s.handPointer);  // "hand" absent
    EXPECT_TRUE(s.checkBoxBehaviour);
    EXPECT_TRUE(s.value);

    Keys mixed = {{"BType", "9"}, {"Tx", "Menu"}};
    EXPECT_EQ(readStoredSettings(mixed, {}).buttonType, 9);
    EXPECT_EQ(readStoredSettings(mixed, {}).caption, "Menu");
}

TEST(SkinStoredKeys, MissingOrUnreadableKeysTakeTheirFallbacks) {
    SkinButtonSettings current;
    current.font = {"Arial", 10, false, true, false};
    SkinButtonSettings s = readStoredSettings({{"bcol", "4210752"}, {"fcol", "123"}, {"btype", "15"}, {"fx", "zz"}},
                                              current);
    EXPECT_EQ(s.buttonType, 2);         // out of range
    EXPECT_EQ(s.specialEffect, 0);      // not a number
    EXPECT_EQ(s.caption, "");
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.font, current.font);    // the control's current font
    EXPECT_EQ(s.colorScheme, 1);
    EXPECT_TRUE(s.showFocusRect);
    EXPECT_EQ(s.backOver, 4210752u);    // the value just read for "BCOL"
    EXPECT_EQ(s.foreOver, 123u);        // the value just read for "FCOL"
    EXPECT_EQ(s.maskColor, 12632256u);
    EXPECT_TRUE(s.useMaskColor);
    EXPECT_FALSE(s.handPointer);

    SkinButtonSettings none = readStoredSettings({}, current);
    EXPECT_EQ(none.backColor, systemColorRef(kSysButtonFace));
    EXPECT_EQ(none.backOver, systemColorRef(kSysButtonFace));
    EXPECT_EQ(none.foreColor, systemColorRef(kSysButtonText));
    EXPECT_EQ(none.foreOver, systemColorRef(kSysButtonText));
}

TEST(SkinStoredKeys, WritesEveryKeyInOrderAndReadsBack) {
    SkinButtonSettings s = readStoredSettings(storedLowerCase(), {});
    auto written = writeStoredSettings(s);
    ASSERT_EQ(written.size(), storedKeyOrder().size());
    for (std::size_t i = 0; i < written.size(); ++i) EXPECT_EQ(written[i].first, storedKeyOrder()[i]);
    EXPECT_EQ(written[6], (std::pair<std::string, std::string>{"BCOL", "12632256"}));
    EXPECT_EQ(written[7], (std::pair<std::string, std::string>{"BCOLO", "-2147483633"}));
    EXPECT_EQ(written[20], (std::pair<std::string, std::string>{"HAND", "False"}));
    Keys again(written.begin(), written.end());
    EXPECT_EQ(readStoredSettings(again, {}), s);
}

TEST(SkinStoredKeys, ButtonLoadsAndSavesThroughTheWidget) {
    QImage pic(6, 4, QImage::Format_RGB32);
    pic.fill(QColor(10, 20, 30));
    SkinButton source;
    source.setPictureNormal(pic);
    source.setCaption("E&xit");
    auto saved = source.saveSettings();
    ASSERT_EQ(saved[13].first, "PICN");
    EXPECT_EQ(saved[13].second.rfind("data:image/png;base64,", 0), 0u);
    EXPECT_EQ(saved[14], (std::pair<std::string, std::string>{"PICH", ""}));

    SkinButton b;
    b.resize(120, 30);
    Keys keys = storedLowerCase();
    keys["picn"] = saved[13].second;
    keys["enab"] = "False";
    b.loadSettings(keys);
    EXPECT_EQ(b.buttonType(), 3);
    EXPECT_EQ(b.caption(), "Start &Scan");
    EXPECT_EQ(b.accessKey(), "s");
    EXPECT_FALSE(b.isEnabled());
    EXPECT_EQ(b.fontSize(), 8);
    EXPECT_TRUE(b.fontBold());
    EXPECT_EQ(b.colorScheme(), 2);
    EXPECT_FALSE(b.handPointer());
    EXPECT_EQ(b.pictureNormal().size(), QSize(6, 4));
    EXPECT_EQ(b.pictureNormal().pixelColor(0, 0), QColor(10, 20, 30));
    EXPECT_EQ(b.picturePoint(), (SkinPoint{57, 13}));  // position 4: centred
    EXPECT_TRUE(b.value());

    auto resaved = b.saveSettings();
    EXPECT_EQ(resaved[1].second, "Start &Scan");
    EXPECT_EQ(resaved[2].second, "False");
    EXPECT_EQ(resaved[3].second, "Tahoma,8.25,1,0,0");
    EXPECT_EQ(resaved[20].second, "False");
}

TEST(SkinStoredKeys, PictureFromAFilePath) {
    const std::string path = std::string(std::getenv("TMPDIR")) + "/pic\xff.png";  // not UTF-8
    QImage pic(3, 3, QImage::Format_RGB32);
    pic.fill(QColor(1, 2, 3));
    QByteArray png;
    {
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        pic.save(&buf, "PNG");
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(png.data(), 1, static_cast<std::size_t>(png.size()), f);
    std::fclose(f);
    SkinButton b;
    b.loadSettings({{"PICN", path}});
    EXPECT_EQ(b.pictureNormal().size(), QSize(3, 3));
    b.loadSettings({{"PICN", path + ".missing"}});
    EXPECT_TRUE(b.pictureNormal().isNull());
}

TEST(SkinStoredKeys, FontAndNumberTexts) {
    SkinFontSpec f;
    EXPECT_TRUE(parseFont("Arial", f));
    EXPECT_EQ(f, (SkinFontSpec{"Arial", 8.25, false, false, false}));
    EXPECT_TRUE(parseFont("MS Sans Serif, 9.75, 0, 1, 1", f));
    EXPECT_EQ(f, (SkinFontSpec{"MS Sans Serif", 9.75, false, true, true}));
    for (const char* bad : {"", ",8", "Arial,abc", "Arial,-3", "Arial,8,maybe", "A,1,0,0,0,0"}) {
        SkinFontSpec keep = f;
        EXPECT_FALSE(parseFont(bad, keep)) << bad;
        EXPECT_EQ(keep, f) << bad;
    }
    EXPECT_EQ(formatFont({"Tahoma", 8.25, true, false, true}), "Tahoma,8.25,1,0,1");

    std::int64_t v = 0;
    EXPECT_TRUE(parseStoredInt("&H8000000F&", INT32_MIN, UINT32_MAX, v));
    EXPECT_EQ(v, 0x8000000F);
    EXPECT_FALSE(parseStoredInt("12x", INT32_MIN, INT32_MAX, v));
    EXPECT_FALSE(parseStoredInt("40000", INT16_MIN, INT16_MAX, v));
    bool b = false;
    EXPECT_TRUE(parseStoredBool("true", b) && b);
    EXPECT_TRUE(parseStoredBool("0", b) && !b);
    EXPECT_FALSE(parseStoredBool("yes", b));
}

}  // namespace
}  // namespace vv::controls
