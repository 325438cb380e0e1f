// Stored keys of the skinnable button: case-insensitive reading with a
// fallback per missing key, the fixed write order, and a widget round trip.
#include "controls/gui/skin_button.h"
#include "controls/gui/skin_picture_codec.h"
#include "controls/skin_settings.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>

namespace vv::controls {

// Failures show the settings as their stored keys rather than as raw bytes.
void PrintTo(const SkinButtonSettings& s, std::ostream* os) {
    // GoogleTest finds PrintTo by argument-dependent lookup, which is why it stands outside the
    // unnamed namespace below.
    for (const auto& [key, text] : writeStoredSettings(s)) *os << key << '=' << text << ' ';
}

namespace {

using Keys = std::map<std::string, std::string>;

// A stored layout as the program's windows hold it: lower-case keys, no "hand".
Keys storedLowerCase() {
    // The values mix the accepted spellings on purpose: plain and negative decimals, a hex number
    // between "&H" and "&", and booleans as words or as -1. The picture keys are left out too, so
    // they also take their fallbacks.
    return {{"btype", "3"},        {"tx", "Start &Scan"}, {"enab", "True"},       {"font", "Tahoma,8.25,1,0,0"},
            {"coltype", "2"},      {"focusr", "False"},   {"bcol", "12632256"},   {"bcolo", "-2147483633"},
            {"fcol", "255"},       {"fcolo", "&HFF0000&"}, {"mcol", "16711935"},  {"mptr", "99"},
            {"micon", ""},         {"umcol", "False"},    {"soft", "True"},       {"picpos", "4"},
            {"ngrey", "-1"},       {"fx", "2"},           {"check", "True"},      {"value", "True"}};
}

TEST(SkinStoredKeys, ReadsAnyCaseWithoutHand) {
    // The second argument stands for the control's current settings, which supply the font when
    // "FONT" is missing. Here it is a default object, as the layout brings its own font.
    SkinButtonSettings s = readStoredSettings(storedLowerCase(), {});
    EXPECT_EQ(s.buttonType, 3);
    EXPECT_EQ(s.caption, "Start &Scan");
    EXPECT_EQ(s.font, (SkinFontSpec{"Tahoma", 8.25, true, false, false}));
    EXPECT_EQ(s.colorScheme, 2);
    EXPECT_FALSE(s.showFocusRect);
    EXPECT_EQ(s.backColor, 12632256u);
    // A colour with the top bit set is stored as a signed 32-bit number: -2147483633 + 4294967296
    // = 2147483663, which is 0x8000000F.
    EXPECT_EQ(s.backOver, 0x8000000Fu);
    EXPECT_EQ(s.foreColor, 255u);
    EXPECT_EQ(s.foreOver, 0xFF0000u);
    EXPECT_EQ(s.maskColor, 16711935u);
    EXPECT_EQ(s.mousePointer, 99);
    EXPECT_FALSE(s.useMaskColor);
    EXPECT_TRUE(s.softBevel);
    EXPECT_EQ(s.picturePosition, 4);
    // Stored as "-1", which reads as true just as the word does.
    EXPECT_TRUE(s.useGreyscale);
    EXPECT_EQ(s.specialEffect, 2);
    EXPECT_FALSE(s.handPointer);  // "hand" absent
    EXPECT_TRUE(s.checkBoxBehaviour);
    EXPECT_TRUE(s.value);

    // Mixed case has to match as well as the all lower-case keys above.
    Keys mixed = {{"BType", "9"}, {"Tx", "Menu"}};
    EXPECT_EQ(readStoredSettings(mixed, {}).buttonType, 9);
    EXPECT_EQ(readStoredSettings(mixed, {}).caption, "Menu");
}

TEST(SkinStoredKeys, MissingOrUnreadableKeysTakeTheirFallbacks) {
    // The font is the one field moved off its default here, so a font fallback taken from anywhere
    // but the current settings would show.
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
    // The hover colours fall back on the plain colours of the same layout, so "BCOL" and "FCOL"
    // have to be settled before "BCOLO" and "FCOLO".
    EXPECT_EQ(s.backOver, 4210752u);    // the value just read for "BCOL"
    EXPECT_EQ(s.foreOver, 123u);        // the value just read for "FCOL"
    EXPECT_EQ(s.maskColor, 12632256u);
    EXPECT_TRUE(s.useMaskColor);
    EXPECT_FALSE(s.handPointer);

    // With no keys at all the fallbacks chain: the plain colours become the system button colours,
    // and the hover colours then take those same values.
    SkinButtonSettings none = readStoredSettings({}, current);
    EXPECT_EQ(none.backColor, systemColorRef(kSysButtonFace));
    EXPECT_EQ(none.backOver, systemColorRef(kSysButtonFace));
    EXPECT_EQ(none.foreColor, systemColorRef(kSysButtonText));
    EXPECT_EQ(none.foreOver, systemColorRef(kSysButtonText));
}

TEST(SkinStoredKeys, WritesEveryKeyInOrderAndReadsBack) {
    SkinButtonSettings s = readStoredSettings(storedLowerCase(), {});
    auto written = writeStoredSettings(s);
    // An assertion that stops the test, since the loop and the fixed positions below index into
    // both lists.
    ASSERT_EQ(written.size(), storedKeyOrder().size());
    for (std::size_t i = 0; i < written.size(); ++i) EXPECT_EQ(written[i].first, storedKeyOrder()[i]);
    EXPECT_EQ(written[6], (std::pair<std::string, std::string>{"BCOL", "12632256"}));
    // Writing turns the unsigned colour back into its signed form, so 0x8000000F leaves as the
    // same text it was read from.
    EXPECT_EQ(written[7], (std::pair<std::string, std::string>{"BCOLO", "-2147483633"}));
    EXPECT_EQ(written[20], (std::pair<std::string, std::string>{"HAND", "False"}));
    // The map sorts by key and so loses the write order, which is why the order is checked on the
    // vector first. Reading back must not depend on it.
    Keys again(written.begin(), written.end());
    EXPECT_EQ(readStoredSettings(again, {}), s);
}

TEST(SkinStoredKeys, ButtonLoadsAndSavesThroughTheWidget) {
    QImage pic(6, 4, QImage::Format_RGB32);
    // A flat colour in a lossless format, so the pixel read back after the trip through text can
    // be compared exactly.
    pic.fill(QColor(10, 20, 30));
    SkinButton source;
    source.setPictureNormal(pic);
    source.setCaption("E&xit");
    auto saved = source.saveSettings();
    ASSERT_EQ(saved[13].first, "PICN");
    // rfind with position 0 can match only at the start, so a result of 0 means the text begins
    // with this prefix. The picture is thus held in the value itself, not as a path.
    EXPECT_EQ(saved[13].second.rfind("data:image/png;base64,", 0), 0u);
    // A picture that was never set is still written, as an empty text, so the later keys keep
    // their positions.
    EXPECT_EQ(saved[14], (std::pair<std::string, std::string>{"PICH", ""}));

    SkinButton b;
    // The size has to be fixed before the picture position is checked, because the centred point
    // is worked out from it.
    b.resize(120, 30);
    Keys keys = storedLowerCase();
    keys["picn"] = saved[13].second;
    // Keys compares case-sensitively, so the lower-case spelling is needed to replace the existing
    // "enab" entry; "ENAB" would add a second one beside it.
    keys["enab"] = "False";
    b.loadSettings(keys);
    EXPECT_EQ(b.buttonType(), 3);
    EXPECT_EQ(b.caption(), "Start &Scan");
    // Taken from the letter after the "&" in "Start &Scan", in lower case.
    EXPECT_EQ(b.accessKey(), "s");
    EXPECT_FALSE(b.isEnabled());
    // fontSize gives whole points, 8 for the stored 8.25. The fraction is not lost, as the resaved
    // font text below shows.
    EXPECT_EQ(b.fontSize(), 8);
    EXPECT_TRUE(b.fontBold());
    EXPECT_EQ(b.colorScheme(), 2);
    EXPECT_FALSE(b.handPointer());
    EXPECT_EQ(b.pictureNormal().size(), QSize(6, 4));
    EXPECT_EQ(b.pictureNormal().pixelColor(0, 0), QColor(10, 20, 30));
    // Half of the space left over in each direction: (120 - 6) / 2 = 57 and (30 - 4) / 2 = 13.
    EXPECT_EQ(b.picturePoint(), (SkinPoint{57, 13}));  // position 4: centred
    EXPECT_TRUE(b.value());

    auto resaved = b.saveSettings();
    // Positions in the fixed write order: 1 is the caption, 2 the enabled flag, 3 the font and 20
    // the hand pointer.
    EXPECT_EQ(resaved[1].second, "Start &Scan");
    EXPECT_EQ(resaved[2].second, "False");
    EXPECT_EQ(resaved[3].second, "Tahoma,8.25,1,0,0");
    EXPECT_EQ(resaved[20].second, "False");
}

// Gives a picture in the form the settings store it. Differing sizes and colours give differing
// texts, so a mix-up between the picture fields shows in a comparison.
std::string pngText(int w, int h, QColor colour) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return pictureToText(img);
}

// Every field away from its default and unlike its neighbours, so that a
// value landing in the wrong field shows.
SkinButtonSettings unusualSettings() {
    // The colours use a different value for each byte, so swapped channels show as clearly as
    // swapped fields. The three pictures differ in both size and colour.
    SkinButtonSettings s;
    s.buttonType = 7;
    // The last two bytes are one accented letter in UTF-8, so a conversion through another
    // encoding would change the caption.
    s.caption = "Sa&ve \xc3\xa9";
    s.enabled = false;
    s.font = {"Tahoma", 9.75, true, true, true};
    s.colorScheme = 3;
    s.showFocusRect = false;
    s.backColor = 0x010203;
    s.backOver = 0x040506;
    s.foreColor = 0x070809;
    s.foreOver = 0x0A0B0C;
    s.maskColor = 0x0D0E0F;
    // Kept at 11 although handPointer is true as well. The setter setHandPointer(true) moves the
    // pointer to 99, so a load has to bring in both stored values without that side effect.
    s.mousePointer = 11;
    s.mouseIcon = pngText(2, 2, QColor(1, 1, 1));
    s.pictureNormal = pngText(5, 3, QColor(2, 2, 2));
    s.pictureOver = pngText(4, 6, QColor(3, 3, 3));
    s.useMaskColor = false;
    s.softBevel = true;
    s.picturePosition = 2;
    s.useGreyscale = true;
    s.specialEffect = 1;
    s.handPointer = true;
    s.checkBoxBehaviour = true;
    s.value = true;
    return s;
}

// The settings as the widget's public getters tell them.
SkinButtonSettings fromGetters(const SkinButton& b) {
    SkinButtonSettings s;
    s.buttonType = b.buttonType();
    s.caption = b.caption().toStdString();
    s.enabled = b.isEnabled();
    // The size comes from the QFont because fontSize gives whole points and would turn 9.75 into a
    // whole number.
    s.font = {b.fontName().toStdString(), b.font().pointSizeF(), b.fontBold(), b.fontItalic(), b.fontUnderline()};
    s.colorScheme = b.colorScheme();
    s.showFocusRect = b.showFocusRect();
    s.backColor = b.backColor();
    s.backOver = b.backOver();
    s.foreColor = b.foreColor();
    s.foreOver = b.foreOver();
    s.maskColor = b.maskColor();
    s.mousePointer = b.mousePointer();
    // Pictures are compared as encoded text, so an unchanged image has to encode to the same text
    // again.
    s.mouseIcon = pictureToText(b.mouseIcon());
    s.pictureNormal = pictureToText(b.pictureNormal());
    s.pictureOver = pictureToText(b.pictureOver());
    s.useMaskColor = b.useMaskColor();
    s.softBevel = b.softBevel();
    s.picturePosition = b.picturePosition();
    s.useGreyscale = b.useGreyscale();
    s.specialEffect = b.specialEffect();
    s.handPointer = b.handPointer();
    s.checkBoxBehaviour = b.checkBoxBehaviour();
    s.value = b.value();
    return s;
}

TEST(SkinStoredKeys, EveryFieldSurvivesTheWidgetAndItsGetters) {
    const SkinButtonSettings s = unusualSettings();
    auto written = writeStoredSettings(s);
    SkinButton b;
    b.resize(90, 30);
    b.loadSettings(Keys(written.begin(), written.end()));
    // Three views of the same state are compared: the settings object, the single getters and the
    // stored texts. A field that is stored but not applied, or the other way round, fails one of
    // them.
    EXPECT_EQ(b.settings(), s);
    EXPECT_EQ(fromGetters(b), s);
    EXPECT_EQ(b.saveSettings(), written);

    // Loading another layout replaces every field, the pictures included.
    b.loadSettings({});
    // Built by the reader from an empty layout, so the expected fallbacks are not spelled out a
    // second time here.
    SkinButtonSettings fallback = readStoredSettings({}, {});
    fallback.font = s.font;  // a missing "FONT" keeps the current font
    EXPECT_EQ(b.settings(), fallback);
    EXPECT_EQ(fromGetters(b), fallback);
}

// Each setter changes its own field and no other.
TEST(SkinStoredKeys, EachSetterShowsInTheSettingsAlone) {
    // Encoded and decoded once before use, so the button gets a picture in the form that loading
    // would give it.
    const QImage pic = pictureFromText(pngText(3, 2, QColor(9, 8, 7)));
    // set acts on the button, while expect makes the same change on a copy of the settings taken
    // beforehand. The name tells which row failed.
    struct Case {
        const char* name;
        std::function<void(SkinButton&)> set;
        std::function<void(SkinButtonSettings&)> expect;
    };
    // Two rows are special. A button type of 15 is out of range and has to leave the settings as
    // they were, so its expect does nothing. Turning the hand pointer on changes two fields, as it
    // also sets the mouse pointer to 99.
    const Case cases[] = {
        {"BackColor", [](SkinButton& b) { b.setBackColor(0x112233); }, [](auto& s) { s.backColor = 0x112233; }},
        {"BackOver", [](SkinButton& b) { b.setBackOver(0x223344); }, [](auto& s) { s.backOver = 0x223344; }},
        {"ForeColor", [](SkinButton& b) { b.setForeColor(0x334455); }, [](auto& s) { s.foreColor = 0x334455; }},
        {"ForeOver", [](SkinButton& b) { b.setForeOver(0x445566); }, [](auto& s) { s.foreOver = 0x445566; }},
        {"MaskColor", [](SkinButton& b) { b.setMaskColor(0x556677); }, [](auto& s) { s.maskColor = 0x556677; }},
        {"ButtonType", [](SkinButton& b) { b.setButtonType(9); }, [](auto& s) { s.buttonType = 9; }},
        {"ButtonType out of range", [](SkinButton& b) { b.setButtonType(15); }, [](auto&) {}},
        {"ColorScheme", [](SkinButton& b) { b.setColorScheme(4); }, [](auto& s) { s.colorScheme = 4; }},
        {"SoftBevel", [](SkinButton& b) { b.setSoftBevel(true); }, [](auto& s) { s.softBevel = true; }},
        {"SpecialEffect", [](SkinButton& b) { b.setSpecialEffect(2); }, [](auto& s) { s.specialEffect = 2; }},
        {"ShowFocusRect", [](SkinButton& b) { b.setShowFocusRect(false); }, [](auto& s) { s.showFocusRect = false; }},
        {"Caption", [](SkinButton& b) { b.setCaption("&Go"); }, [](auto& s) { s.caption = "&Go"; }},
        {"MousePointer", [](SkinButton& b) { b.setMousePointer(3); }, [](auto& s) { s.mousePointer = 3; }},
        {"MouseIcon", [pic](SkinButton& b) { b.setMouseIcon(pic); },
         [pic](auto& s) { s.mouseIcon = pictureToText(pic); }},
        {"HandPointer", [](SkinButton& b) { b.setHandPointer(true); },
         [](auto& s) { s.handPointer = true, s.mousePointer = 99; }},
        {"PictureNormal", [pic](SkinButton& b) { b.setPictureNormal(pic); },
         [pic](auto& s) { s.pictureNormal = pictureToText(pic); }},
        {"PictureOver", [pic](SkinButton& b) { b.setPictureOver(pic); },
         [pic](auto& s) { s.pictureOver = pictureToText(pic); }},
        {"PicturePosition", [](SkinButton& b) { b.setPicturePosition(3); }, [](auto& s) { s.picturePosition = 3; }},
        {"UseMaskColor", [](SkinButton& b) { b.setUseMaskColor(false); }, [](auto& s) { s.useMaskColor = false; }},
        {"UseGreyscale", [](SkinButton& b) { b.setUseGreyscale(true); }, [](auto& s) { s.useGreyscale = true; }},
        {"CheckBoxBehaviour", [](SkinButton& b) { b.setCheckBoxBehaviour(true); },
         [](auto& s) { s.checkBoxBehaviour = true; }},
        {"Value", [](SkinButton& b) { b.setValue(true); }, [](auto& s) { s.value = true; }},
        {"Enabled", [](SkinButton& b) { b.setEnabled(false); }, [](auto& s) { s.enabled = false; }},
    };
    for (const Case& c : cases) {
        // A fresh button for each row keeps one change from leaking into the next. The starting
        // settings are read from the button itself, so whatever else differs afterwards came from
        // the setter.
        SkinButton b;
        b.resize(75, 25);
        SkinButtonSettings expected = b.settings();
        c.set(b);
        c.expect(expected);
        EXPECT_EQ(b.settings(), expected) << c.name;
        EXPECT_EQ(fromGetters(b), expected) << c.name;
    }
}

TEST(SkinStoredKeys, PictureFromAFilePath) {
    const std::string path = std::string(std::getenv("TMPDIR")) + "/pic\xff.png";  // not UTF-8
    QImage pic(3, 3, QImage::Format_RGB32);
    pic.fill(QColor(1, 2, 3));
    QByteArray png;
    {
        // The inner block destroys the buffer, and so closes it, before the bytes in png are used.
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        pic.save(&buf, "PNG");
    }
    // The C library takes the path as raw bytes. A trip through QString would replace the byte
    // that is not valid UTF-8 and name another file.
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(png.data(), 1, static_cast<std::size_t>(png.size()), f);
    std::fclose(f);
    SkinButton b;
    b.loadSettings({{"PICN", path}});
    EXPECT_EQ(b.pictureNormal().size(), QSize(3, 3));
    // Loaded into the same button, which still holds the 3 x 3 picture: a file that cannot be
    // found has to clear it, not leave the old one in place.
    b.loadSettings({{"PICN", path + ".missing"}});
    EXPECT_TRUE(b.pictureNormal().isNull());
}

TEST(SkinStoredKeys, FontAndNumberTexts) {
    SkinFontSpec f;
    // A bare name is enough; the size then becomes 8.25 and the three style flags false.
    EXPECT_TRUE(parseFont("Arial", f));
    EXPECT_EQ(f, (SkinFontSpec{"Arial", 8.25, false, false, false}));
    // Blanks after the commas are ignored, while those inside the name stay.
    EXPECT_TRUE(parseFont("MS Sans Serif, 9.75, 0, 1, 1", f));
    EXPECT_EQ(f, (SkinFontSpec{"MS Sans Serif", 9.75, false, true, true}));
    // In turn: no text, no name, a size that is no number, a negative size, an unreadable flag,
    // and six parts where five are the most. Each is refused and leaves the output as it was,
    // which the copy in keep checks.
    for (const char* bad : {"", ",8", "Arial,abc", "Arial,-3", "Arial,8,maybe", "A,1,0,0,0,0"}) {
        SkinFontSpec keep = f;
        EXPECT_FALSE(parseFont(bad, keep)) << bad;
        EXPECT_EQ(keep, f) << bad;
    }
    EXPECT_EQ(formatFont({"Tahoma", 8.25, true, false, true}), "Tahoma,8.25,1,0,1");

    // 64 bits wide, so that one call can accept the range from INT32_MIN to UINT32_MAX, which
    // covers both signed and unsigned colour texts.
    std::int64_t v = 0;
    EXPECT_TRUE(parseStoredInt("&H8000000F&", INT32_MIN, UINT32_MAX, v));
    // Hex digits are read as unsigned: the result is 2147483663, not its negative 32-bit twin.
    EXPECT_EQ(v, 0x8000000F);
    EXPECT_FALSE(parseStoredInt("12x", INT32_MIN, INT32_MAX, v));
    // A proper number, but above the 16-bit limit of 32767 passed in.
    EXPECT_FALSE(parseStoredInt("40000", INT16_MIN, INT16_MAX, v));
    bool b = false;
    EXPECT_TRUE(parseStoredBool("true", b) && b);
    // b is still true from the line before, so this passes only if "0" really writes false. The &&
    // makes sure b is looked at after the parse.
    EXPECT_TRUE(parseStoredBool("0", b) && !b);
    EXPECT_FALSE(parseStoredBool("yes", b));
}

}  // namespace
}  // namespace vv::controls
