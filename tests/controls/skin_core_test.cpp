// The plain-C++ side of the skinnable button: shading, palettes, layout
// geometry, regions, access keys and picture pixels.
#include "controls/skin_layout.h"
#include "controls/skin_palette.h"
#include "controls/skin_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vv::controls {
namespace {

// Checks the arithmetic and geometry behind the button by calling free functions directly, with no
// widget. Several tests loop over a local table of inputs and expected results and name the
// failing case in the message. The checks build on each other: shade() and lighten() are pinned
// down with plain numbers first, buildPalette() is then held to the same kind of offsets, and
// captionArea(), placeCaption() and picturePoint() run as one chain. Tests share no state, so a
// case can be added or dropped on its own.
struct ShadeCase {
    Rgb in;
    int d;
    bool proportional, soft;
    Rgb out;
};

TEST(SkinShade, ChannelArithmetic) {
    const ShadeCase cases[] = {
        {rgb(100, 100, 100), 20, false, false, rgb(120, 120, 120)},
        {rgb(250, 10, 200), 20, false, false, rgb(255, 30, 220)},     // capped at 255
        {rgb(10, 100, 30), -64, false, false, rgb(0, 36, 0)},          // floored at 0
        {rgb(212, 208, 200), 48, true, false, rgb(255, 255, 250)},     // blue + 200*48/192
        {rgb(255, 255, 250), -84, true, false, rgb(171, 171, 141)},    // -109.375 truncates to -109
        {rgb(100, 100, 100), -33, false, true, rgb(84, 84, 84)},       // soft: -33/2 = -16
        {rgb(100, 100, 100), 33, false, true, rgb(116, 116, 116)},
        {rgb(0, 0, 96), -40, true, true, rgb(0, 0, 86)},               // soft -20, 96*-20/192 = -10
    };
    for (const auto& c : cases)
        EXPECT_EQ(shade(c.in, c.d, c.proportional, c.soft), c.out) << c.d << " " << c.proportional;
}

// The expected values fit c + (255 - c) * amount / 255 with the fraction dropped: for blue 106 and
// amount 176 that is 106 + 102 = 208. White has nothing left to add and stays white.
TEST(SkinShade, Lighten) {
    EXPECT_EQ(lighten(rgb(10, 36, 106), 176), rgb(179, 187, 208));
    EXPECT_EQ(lighten(rgb(0, 0, 128), 128), rgb(128, 128, 191));
    EXPECT_EQ(lighten(rgb(255, 255, 255), 200), rgb(255, 255, 255));
}

TEST(SkinPalette, SchemesAndSystemColours) {
    PaletteInput in;
    // Each input colour is different, so a slot filled from the wrong property shows up as a wrong
    // value.
    in.backColor = rgb(100, 150, 200);
    in.backOver = rgb(1, 2, 3);
    in.foreColor = rgb(255, 0, 0);
    in.foreOver = rgb(0, 0, 255);
    in.maskColor = systemColorRef(kSysButtonShadow);
    in.parentBack = rgb(50, 100, 150);
    in.parentText = rgb(9, 9, 9);

    in.colorScheme = 1;  // properties do not count, system colours do
    SkinPalette p1 = buildPalette(in);
    EXPECT_EQ(p1.face, rgb(212, 208, 200));
    EXPECT_EQ(p1.text, rgb(0, 0, 0));
    EXPECT_EQ(p1.darkShadow, rgb(64, 64, 64));
    EXPECT_EQ(p1.selectionFill, lighten(rgb(10, 36, 106), 176));
    EXPECT_EQ(p1.mask, rgb(128, 128, 128));  // MaskColor counts in every scheme

    in.colorScheme = 7;  // any other value behaves as 1
    EXPECT_EQ(buildPalette(in).face, p1.face);

    in.colorScheme = 2;
    SkinPalette p2 = buildPalette(in);
    EXPECT_EQ(p2.face, rgb(100, 150, 200));
    EXPECT_EQ(p2.faceOver, rgb(1, 2, 3));
    EXPECT_EQ(p2.textOver, rgb(0, 0, 255));
    // Scheme 2 derives its bevel from BackColor by fixed steps: -64 for shadow, +31 light, +47
    // highlight, -192 dark shadow, -128 selection. Dark shadow shows the floor: 100 and 150 drop
    // to 0, while 200 leaves 8.
    EXPECT_EQ(p2.shadow, rgb(36, 86, 136));
    EXPECT_EQ(p2.light, rgb(131, 181, 231));
    EXPECT_EQ(p2.highlight, rgb(147, 197, 247));
    EXPECT_EQ(p2.darkShadow, rgb(0, 0, 8));
    EXPECT_EQ(p2.selection, rgb(0, 22, 72));
    EXPECT_EQ(p2.selectionFill, p2.face);
    EXPECT_EQ(p2.gradientFace, rgb(148, 198, 248));  // not proportional outside look 3
    in.buttonType = 3;
    EXPECT_EQ(buildPalette(in).gradientFace, rgb(148, 198, 250));  // 200 + 200*48/192
    // Soft bevel halves -64 to -32. Blue gives 200 - 32 = 168, so the shadow is not proportional
    // even in look 3, where only the gradient face is; a proportional step would give 167.
    in.softBevel = true;
    EXPECT_EQ(buildPalette(in).shadow, rgb(68, 118, 168));

    in = PaletteInput{};
    // Starting again from default input keeps the look 3 and soft bevel settings above out of
    // schemes 3 and 4.
    in.colorScheme = 3;
    SkinPalette p3 = buildPalette(in);
    EXPECT_EQ(p3.face, rgb(192, 192, 192));
    EXPECT_EQ(p3.light, rgb(223, 223, 223));
    EXPECT_EQ(p3.selectionFill, rgb(173, 173, 209));

    in.colorScheme = 4;
    in.parentBack = rgb(50, 100, 150);
    in.parentText = rgb(9, 9, 9);
    SkinPalette p4 = buildPalette(in);
    EXPECT_EQ(p4.face, rgb(50, 100, 150));
    EXPECT_EQ(p4.text, rgb(9, 9, 9));
    // 50 - 64 is floored at 0, then 100 - 64 = 36 and 150 - 64 = 86. The selection below does not
    // follow the parent: it is the system colour scheme 1 lightens.
    EXPECT_EQ(p4.shadow, rgb(0, 36, 86));
    EXPECT_EQ(p4.selection, rgb(10, 36, 106));
}

TEST(SkinColour, StoredValuesResolve) {
    // The first two values resolve to the same colours scheme 1 uses for its face and text.
    EXPECT_EQ(toRgb(0x8000000F), rgb(212, 208, 200));
    EXPECT_EQ(toRgb(0x80000012), rgb(0, 0, 0));
    EXPECT_EQ(toRgb(0x12C0C0C0), rgb(192, 192, 192));  // unused high byte dropped
    EXPECT_EQ(toRgb(0x800000FF), rgb(0, 0, 0));        // unknown system colour
}

TEST(SkinLayout, FocusRectangleByLook) {
    EXPECT_EQ(focusRect(3, 100, 30), (SkinRect{4, 4, 96, 26}));
    EXPECT_EQ(focusRect(7, 100, 30), (SkinRect{3, 3, 97, 27}));
    EXPECT_EQ(focusRect(13, 100, 30), (SkinRect{3, 3, 97, 27}));
    // Look 14 is the uneven one: 6 pixels in from the left and top, but 4 from the right and
    // bottom.
    EXPECT_EQ(focusRect(14, 100, 30), (SkinRect{6, 6, 96, 26}));
}

TEST(SkinLayout, CaptionAndPicturePlacement) {
    // 100 x 40 button, 16 x 16 picture, caption measured 30 x 14.
    const int w = 100, h = 40, pw = 16, ph = 16, tw = 30, th = 14;
    struct Case {
        int pos;
        SkinRect caption;
        SkinPoint picture;
    };
    // Positions 0 to 3 put the picture left, right, above and below the caption, 4 pixels away
    // sideways and 2 vertically. Position 0: the caption starts at 17 + 26 = 43, so the picture
    // starts at 43 - 4 - 16 = 23. Position 4 centres both, one over the other.
    const Case cases[] = {
        // area 17,1: dx = 100-47 = 53 -> 26, dy = (40-15)/2 = 12
        {0, {43, 13, 73, 27}, {23, 12}},
        // area 1,1: dx = 100-31-16-4 = 49 -> 24
        {1, {25, 13, 55, 27}, {59, 12}},
        // area 1,17: dx = 69 -> 34, dy = (40-31)/2 = 4
        {2, {35, 21, 65, 35}, {42, 3}},
        // area 1,1: dy = (40-15-16-4)/2 = 2
        {3, {35, 3, 65, 17}, {42, 19}},
        {4, {35, 13, 65, 27}, {42, 12}},
    };
    for (const auto& c : cases) {
        SkinRect area = captionArea(c.pos, w, h, pw, ph);
        // The measured text starts at the corner of the area, and placeCaption() shifts it from
        // there by dx and dy. The picture is then placed from the shifted caption, so the three
        // calls must run in this order.
        SkinRect measured{area.left, area.top, area.left + tw, area.top + th};
        SkinRect caption = placeCaption(measured, c.pos, w, h, pw, ph);
        EXPECT_EQ(caption, c.caption) << "position " << c.pos;
        EXPECT_EQ(picturePoint(c.pos, false, caption, w, h, pw, ph), c.picture) << "position " << c.pos;
    }
    // A blank caption centres the picture whatever the position.
    EXPECT_EQ(picturePoint(0, true, {}, w, h, pw, ph), (SkinPoint{42, 12}));
}

// A pixel belongs to the region if any span on its row covers it. The right end is exclusive, and
// a row without spans counts as outside.
bool regionHas(const std::vector<RowSpan>& rows, int x, int y) {
    for (const auto& r : rows)
        if (r.y == y && x >= r.left && x < r.right) return true;
    return false;
}

TEST(SkinLayout, WindowRegionsCutCorners) {
    const int w = 20, h = 10;
    struct Case {
        int look;
        std::vector<std::pair<int, int>> out, in;
    };
    // Points come in pairs on either side of an edge, which fixes the exact size of the cut: look
    // 3 loses (0,0) and (1,0) but keeps (2,0). Look 5 cuts only the top right and bottom left
    // corners. Looks 2 and 12 still return rows, covering the corners too.
    const Case cases[] = {
        {1, {{0, 0}, {19, 0}, {0, 9}, {19, 9}}, {{1, 0}, {0, 1}, {18, 9}}},
        {14, {{0, 0}, {19, 9}}, {{1, 0}, {0, 1}}},
        {5, {{19, 0}, {0, 9}}, {{0, 0}, {19, 9}, {18, 0}, {1, 9}}},
        {3, {{0, 0}, {1, 0}, {0, 1}, {18, 0}, {19, 1}, {1, 9}, {0, 8}, {19, 8}}, {{2, 0}, {1, 1}, {0, 2}, {17, 0}, {18, 1}, {18, 8}}},
        {4, {{1, 0}, {0, 1}, {19, 8}}, {{2, 0}, {1, 1}}},
        {2, {}, {{0, 0}, {19, 0}, {0, 9}, {19, 9}}},
        {12, {}, {{0, 0}, {19, 9}}},
    };
    for (const auto& c : cases) {
        auto rows = regionRows(c.look, w, h);
        // Has to be an ASSERT, since the loops below dereference the optional.
        ASSERT_TRUE(rows.has_value());
        for (auto [x, y] : c.out) EXPECT_FALSE(regionHas(*rows, x, y)) << "look " << c.look << " " << x << "," << y;
        for (auto [x, y] : c.in) EXPECT_TRUE(regionHas(*rows, x, y)) << "look " << c.look << " " << x << "," << y;
    }
    // Look 13 has no row list, so callers must handle an empty result.
    EXPECT_FALSE(regionRows(13, w, h).has_value());
}

TEST(SkinAccessKey, AmpersandRules) {
    struct Case {
        std::u16string caption;
        int index;  // -1: no key
    };
    // The index is that of the letter after the ampersand, not of the ampersand: in "Start &Scan"
    // the "&" is at 6 and the key at 7.
    const Case cases[] = {
        {u"Start &Scan", 7},
        {u"&Next", 1},
        {u"Save && Exit", -1},         // one escaped pair only
        {u"Save && E&xit", 10},         // key after the single ampersand
        {u"A && B && C", -1},          // second "&" is itself escaped
        {u"Menu&", -1},                // ampersand at the end
        {u"&", -1},                    // shorter than two characters
        {u"No key", -1},
        {u"&&&Open", 3},               // escaped pair, then a single one
    };
    for (const auto& c : cases) {
        auto idx = accessKeyIndex(c.caption);
        // The negative marker is sorted out first, because converted to size_t it would become a
        // huge index.
        if (c.index < 0) EXPECT_FALSE(idx.has_value()) << std::string(c.caption.begin(), c.caption.end());
        else EXPECT_EQ(idx, std::optional<std::size_t>(c.index)) << std::string(c.caption.begin(), c.caption.end());
    }
}

TEST(SkinPicture, PixelModes) {
    const Rgb mask = rgb(192, 192, 192);
    const Rgb bg = rgb(30, 60, 90);
    // 4 x 1 picture: mask, red-ish, light, dark.
    const std::uint32_t src[4] = {toPixel(mask), toPixel(rgb(200, 100, 50)), toPixel(rgb(250, 240, 230)),
                                  toPixel(rgb(20, 40, 60))};
    struct Case {
        const char* name;
        PictureDraw how;
        Rgb expected[4];
    };
    // The levels come from greyLevel() itself, so the "grey" case only proves that one level
    // reaches all three channels. The formula has its own test below.
    const int g1 = greyLevel(200, 100, 50), g2 = greyLevel(250, 240, 230), g3 = greyLevel(20, 40, 60);
    // Blending weighs the picture two to one against what is already there and drops the
    // remainder: (2*200 + 30) / 3 = 143.
    const Case cases[] = {
        {"own", {PictureMode::Own, false, false, 0, true, mask},
         {bg, rgb(200, 100, 50), rgb(250, 240, 230), rgb(20, 40, 60)}},
        {"mask off", {PictureMode::Own, false, false, 0, false, mask},
         {mask, rgb(200, 100, 50), rgb(250, 240, 230), rgb(20, 40, 60)}},
        {"grey", {PictureMode::Own, true, false, 0, true, mask},
         {bg, rgb(g1, g1, g1), rgb(g2, g2, g2), rgb(g3, g3, g3)}},
        {"blend", {PictureMode::Own, false, true, 0, true, mask},
         {bg, rgb(143, 86, 63), rgb(176, 180, 183), rgb(23, 46, 70)}},
        {"silhouette", {PictureMode::Silhouette, false, false, rgb(1, 2, 3), true, mask},
         {bg, rgb(1, 2, 3), rgb(1, 2, 3), rgb(1, 2, 3)}},
        {"dark silhouette", {PictureMode::DarkSilhouette, false, false, rgb(1, 2, 3), true, mask},
         {bg, rgb(1, 2, 3), bg, rgb(1, 2, 3)}},  // 350 <= 384 drawn, 720 skipped
    };
    for (const auto& c : cases) {
        std::uint32_t dst[4];
        // The target is refilled for each case, since masked and skipped pixels keep whatever was
        // there and blending reads it.
        for (auto& p : dst) p = toPixel(bg);
        drawPicture({dst, 4, 1, 4}, {src, 4, 1, 4}, 0, 0, c.how);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(fromPixel(dst[i]), c.expected[i]) << c.name << " pixel " << i;
    }
}

TEST(SkinPicture, GreyFormulaAndClipping) {
    // round(0.59*200 + round(0.3*100) + 0.11*10) = round(118 + 30 + 1.1)
    EXPECT_EQ(greyLevel(100, 200, 10), 149);
    // round(150.45 + round(76.5) + 28.05): both roundings tie to even, so white greys to 254.
    EXPECT_EQ(greyLevel(255, 255, 255), 254);
    EXPECT_EQ(greyLevel(15, 0, 0), 4);  // round(4.5) ties to even
    EXPECT_EQ(greyLevel(0, 0, 50), 6);  // round(5.5) = 6

    std::uint32_t dst[9] = {};
    const std::uint32_t src[4] = {toPixel(rgb(1, 1, 1)), toPixel(rgb(2, 2, 2)), toPixel(rgb(3, 3, 3)),
                                  toPixel(rgb(4, 4, 4))};
    // At (2,-1) the picture's top row lies above the target and its right column beyond it,
    // leaving source index 2 to land on target index 2.
    drawPicture({dst, 3, 3, 3}, {src, 2, 2, 2}, 2, -1, {});
    EXPECT_EQ(fromPixel(dst[2]), rgb(3, 3, 3));  // only the bottom-left source pixel lands
    // Compares the raw words, so a write that changes any other pixel is caught.
    for (int i : {0, 1, 3, 4, 5, 6, 7, 8}) EXPECT_EQ(dst[i], 0u) << i;
}

}  // namespace
}  // namespace vv::controls
