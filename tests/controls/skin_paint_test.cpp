// Painted pixels of the fourteen looks per state and scheme, captions,
// special effects, pictures and window regions.
#include "skin_rig.h"

#include "controls/skin_picture.h"

#include <gtest/gtest.h>

#include <QBitmap>
#include <QPainter>

namespace vv::controls {
namespace {

using test::Rig;

// Drives real buttons through a Rig and checks the pixels they paint. The large table names a
// look, a scheme, a mode and one pixel; enter() puts a new button into that mode and the pixel is
// compared exactly. The later tests cover what single pixels cannot: captions and focus dots are
// counted by colour within a rectangle, pictures are probed around picturePoint(), and window
// regions are tested for points inside and outside. Expected colours are mostly scheme 3 greys, or
// shade() steps written out as numbers.
enum class Mode { Normal, Hot, Pressed, HotPressed, Disabled, Focus, Default };

// Used in failure messages only. The switch has no default, and the "?" covers a value outside the
// enumerators.
const char* modeName(Mode m) {
    switch (m) {
    case Mode::Normal: return "normal";
    case Mode::Hot: return "hot";
    case Mode::Pressed: return "pressed";
    case Mode::HotPressed: return "hot+pressed";
    case Mode::Disabled: return "disabled";
    case Mode::Focus: return "focus";
    case Mode::Default: return "default";
    }
    return "?";
}

// Brings a button that is still in its normal state into mode m. The modes are not undone here, so
// every case needs a new Rig.
void enter(Rig& r, Mode m) {
    switch (m) {
    case Mode::Normal: break;
    case Mode::Hot: r.hover(); break;
    case Mode::Pressed: r.press(); break;
    // Hovers before pressing, which is a different state from a press alone: look 9 fills with
    // (128,128,191) here but keeps the plain face for Pressed.
    case Mode::HotPressed: r.hover(), r.press(); break;
    case Mode::Disabled: r.b->setEnabled(false); break;
    case Mode::Focus: r.focus(); break;
    case Mode::Default: r.b->setDisplayAsDefault(true); break;
    }
}

struct PixelCase {
    int look, scheme;
    Mode mode;
    // On the 183 x 41 button -1 means column 182 or row 40, so frame lines on the far sides can be
    // named without the size.
    int x, y;  // negative: from the right or bottom edge
    Rgb expected;
};

// Most rows use scheme 3, whose bevel colours have three equal channels.
constexpr Rgb grey(int v) { return rgb(v, v, v); }

// Button 183 x 41; scheme 3 is used where the classic system colours would
// make two slots look alike (its face 192, light 223, shadow 128, highlight
// 255, dark shadow 0).
const PixelCase kPixelCases[] = {
    // Look 3, scheme 1: gradient face (255,255,250).
    {3, 1, Mode::Normal, 0, 10, rgb(0, 60, 115)},
    {3, 1, Mode::Normal, 5, 0, rgb(0, 60, 115)},
    {3, 1, Mode::Normal, 1, 1, rgb(16, 77, 123)},
    {3, 1, Mode::Normal, 1, -2, rgb(16, 77, 123)},
    {3, 1, Mode::Normal, -2, 1, rgb(16, 77, 123)},
    {3, 1, Mode::Normal, -2, -2, rgb(16, 77, 123)},
    {3, 1, Mode::Normal, 5, -2, rgb(207, 207, 188)},   // bottom line -48
    {3, 1, Mode::Normal, -2, 10, rgb(219, 219, 204)},  // right line -36
    {3, 1, Mode::Normal, 20, 20, rgb(243, 243, 235)},  // gradient row 20: -12
    {3, 1, Mode::Hot, 1, 10, rgb(255, 178, 49)},
    {3, 1, Mode::Hot, -2, 10, rgb(255, 178, 49)},
    {3, 1, Mode::Hot, 5, -2, rgb(231, 150, 0)},
    {3, 1, Mode::Hot, 5, 1, rgb(255, 243, 206)},
    {3, 1, Mode::Hot, 5, 2, rgb(255, 219, 140)},
    {3, 1, Mode::Hot, 2, 10, rgb(255, 203, 107)},
    {3, 1, Mode::Hot, -3, 10, rgb(255, 203, 107)},
    {3, 1, Mode::Hot, 0, 10, rgb(0, 60, 115)},
    {3, 1, Mode::Hot, 1, 1, rgb(16, 77, 123)},
    {3, 1, Mode::Focus, 1, 10, rgb(140, 174, 231)},
    {3, 1, Mode::Focus, 5, -2, rgb(107, 130, 239)},
    {3, 1, Mode::Focus, 5, 1, rgb(206, 231, 255)},
    {3, 1, Mode::Focus, 5, 2, rgb(189, 215, 247)},
    {3, 1, Mode::Focus, 2, 10, rgb(181, 209, 240)},
    {3, 1, Mode::Default, 5, 1, rgb(206, 231, 255)},
    {3, 1, Mode::Pressed, 0, 10, rgb(0, 60, 115)},
    {3, 1, Mode::Pressed, -2, -2, rgb(16, 77, 123)},
    {3, 1, Mode::Pressed, 5, 1, rgb(191, 191, 175)},   // p = (223,223,209); top -32
    {3, 1, Mode::Pressed, 2, 10, rgb(201, 201, 186)},  // -22
    {3, 1, Mode::Pressed, 5, -2, rgb(239, 239, 226)},  // +16
    {3, 1, Mode::Pressed, 20, 20, rgb(210, 210, 195)}, // row h-21: -13
    {3, 1, Mode::Disabled, 20, 20, rgb(231, 231, 219)},
    {3, 1, Mode::Disabled, 0, 10, rgb(171, 171, 141)},
    {3, 1, Mode::Disabled, 1, 1, rgb(183, 183, 157)},
    {3, 1, Mode::Disabled, -2, -2, rgb(183, 183, 157)},
    // Look 1.
    {1, 3, Mode::Normal, 0, 10, grey(0)},
    {1, 3, Mode::Normal, 1, 10, grey(255)},
    {1, 3, Mode::Normal, 2, 10, grey(255)},
    {1, 3, Mode::Normal, -2, 10, grey(128)},
    {1, 3, Mode::Normal, -3, 10, grey(128)},
    {1, 3, Mode::Pressed, 1, 10, grey(128)},
    {1, 3, Mode::Pressed, -2, 10, grey(255)},
    {1, 3, Mode::Disabled, 1, 10, grey(255)},
    // Look 2.
    {2, 3, Mode::Normal, 0, 10, grey(255)},
    {2, 3, Mode::Normal, 1, 10, grey(223)},
    {2, 3, Mode::Normal, -1, 10, grey(0)},
    {2, 3, Mode::Normal, -2, 10, grey(128)},
    {2, 3, Mode::Pressed, 0, 10, grey(0)},
    {2, 3, Mode::Pressed, 1, 10, grey(128)},
    {2, 3, Mode::Pressed, -1, 10, grey(255)},
    {2, 3, Mode::Pressed, -2, 10, grey(223)},
    {2, 3, Mode::Default, 0, 10, grey(0)},
    {2, 3, Mode::Default, 1, 10, grey(255)},
    {2, 3, Mode::Default, 2, 10, grey(223)},
    {2, 3, Mode::Focus, 0, 10, grey(0)},  // the focused button displays as default
    {2, 3, Mode::Focus, 1, 10, grey(255)},
    {2, 3, Mode::Disabled, 0, 10, grey(255)},
    {2, 1, Mode::Normal, -1, 10, grey(64)},  // classic dark shadow
    // Look 4.
    {4, 3, Mode::Normal, 0, 10, grey(0)},
    {4, 3, Mode::Normal, 1, 1, grey(0)},
    {4, 3, Mode::Normal, -2, -2, grey(0)},
    {4, 3, Mode::Normal, 1, 10, grey(255)},
    {4, 3, Mode::Normal, 5, 1, grey(255)},
    {4, 3, Mode::Normal, -2, 10, grey(128)},
    {4, 3, Mode::Normal, -3, 10, grey(192)},
    {4, 3, Mode::Normal, 20, 20, grey(223)},
    {4, 3, Mode::Pressed, 20, 20, grey(112)},
    {4, 3, Mode::Pressed, 0, 10, grey(0)},
    {4, 3, Mode::Pressed, 1, 10, grey(64)},
    {4, 3, Mode::Pressed, 2, 10, grey(96)},
    {4, 3, Mode::Disabled, 20, 20, grey(223)},
    // Look 5.
    {5, 3, Mode::Normal, 20, 20, grey(204)},
    {5, 3, Mode::Normal, 1, 10, grey(255)},
    {5, 3, Mode::Normal, 0, 10, grey(102)},
    {5, 3, Mode::Normal, -1, 10, grey(255)},
    {5, 3, Mode::Normal, 1, -2, grey(154)},
    {5, 3, Mode::Normal, -2, 1, grey(154)},
    {5, 3, Mode::Pressed, 20, 20, grey(144)},
    {5, 3, Mode::Pressed, 0, 10, grey(102)},
    {5, 3, Mode::Pressed, -1, 10, grey(255)},
    {5, 3, Mode::Pressed, 5, -1, grey(255)},
    {5, 3, Mode::Disabled, 0, 10, grey(128)},
    {5, 3, Mode::Disabled, 20, 20, grey(192)},
    // Look 6.
    {6, 3, Mode::Normal, 0, 10, grey(231)},
    {6, 3, Mode::Normal, 1, 10, grey(231)},
    {6, 3, Mode::Normal, -1, 10, grey(128)},
    {6, 3, Mode::Pressed, 0, 10, grey(128)},
    {6, 3, Mode::Pressed, -1, 10, grey(231)},
    {6, 3, Mode::Disabled, 0, 10, grey(231)},
    // Look 7.
    {7, 3, Mode::Normal, 0, 10, grey(255)},
    {7, 3, Mode::Normal, 1, 10, grey(192)},
    {7, 3, Mode::Normal, -1, 10, grey(128)},
    {7, 3, Mode::Pressed, 0, 10, grey(128)},
    {7, 3, Mode::Pressed, -1, 10, grey(255)},
    {7, 3, Mode::Disabled, 0, 10, grey(255)},
    {7, 2, Mode::Normal, -1, 10, rgb(36, 86, 136)},  // scheme 2: shade(BackColor, -64)
    // Look 8.
    {8, 3, Mode::Normal, 0, 10, grey(192)},
    {8, 3, Mode::Hot, 0, 10, grey(255)},
    {8, 3, Mode::Hot, -1, 10, grey(128)},
    {8, 3, Mode::Pressed, 0, 10, grey(128)},
    {8, 3, Mode::Disabled, 0, 10, grey(192)},
    // Look 9.
    {9, 3, Mode::Normal, 0, 10, grey(192)},
    {9, 3, Mode::Hot, 0, 10, rgb(0, 0, 128)},
    {9, 3, Mode::Hot, 20, 20, rgb(173, 173, 209)},
    {9, 3, Mode::HotPressed, 20, 20, rgb(128, 128, 191)},
    {9, 3, Mode::Pressed, 0, 10, rgb(0, 0, 128)},
    {9, 3, Mode::Pressed, 20, 20, grey(192)},
    {9, 2, Mode::HotPressed, 20, 20, rgb(68, 118, 168)},  // shade(selection fill = BackOver, -32)
    // Look 10: face only.
    {10, 3, Mode::Normal, 0, 0, grey(192)},
    {10, 3, Mode::Hot, 0, 0, grey(192)},
    {10, 3, Mode::Pressed, 0, 0, grey(192)},
    // Look 12.
    {12, 3, Mode::Normal, 0, 10, grey(192)},
    {12, 3, Mode::Hot, 0, 10, grey(255)},
    {12, 3, Mode::Hot, -1, 10, grey(0)},
    {12, 3, Mode::Pressed, 0, 10, grey(0)},
    {12, 3, Mode::Pressed, -1, 10, grey(255)},
    {12, 3, Mode::Disabled, 0, 10, grey(192)},
    // Look 13: ellipse outline at the top centre.
    {13, 3, Mode::Normal, 91, 1, grey(192)},
    {13, 3, Mode::Hot, 91, 1, grey(128)},
    {13, 3, Mode::Pressed, 91, 1, grey(0)},
    {13, 3, Mode::Pressed, 40, 20, grey(160)},
    // Look 14.
    {14, 3, Mode::Normal, 0, 10, grey(78)},
    {14, 3, Mode::Normal, 1, 10, grey(183)},
    {14, 3, Mode::Normal, 5, 2, grey(255)},
    {14, 3, Mode::Normal, 2, 10, grey(255)},
    {14, 3, Mode::Normal, 30, 20, grey(227)},
    {14, 3, Mode::Hot, 30, 20, grey(223)},
    {14, 3, Mode::Pressed, 30, 20, grey(183)},
    {14, 3, Mode::Pressed, 0, 10, grey(80)},
    {14, 3, Mode::Pressed, -2, 10, grey(255)},
    {14, 3, Mode::Pressed, 5, -2, grey(255)},
    {14, 3, Mode::Disabled, 30, 20, grey(227)},
    {14, 3, Mode::Disabled, 0, 10, grey(78)},
};

// Runs each table row on a button of its own, so no hover, press or focus carries over to the next
// row.
TEST(SkinPaint, LooksPerStateAndScheme) {
    for (const auto& c : kPixelCases) {
        Rig r(c.look, c.scheme);
        // Both back colours are set alike, so hovering does not change the base colour and the
        // expected values come from a single one: 100 - 32 = 68 for look 9 when hot and pressed.
        if (c.scheme == 2) {
            r.b->setBackColor(rgb(100, 150, 200));
            r.b->setBackOver(rgb(100, 150, 200));
        }
        enter(r, c.mode);
        // std::hex comes after the look, scheme and position, so those print as decimals and only
        // the colour prints in hex.
        EXPECT_EQ(r.px(c.x, c.y), c.expected)
            << "look " << c.look << " scheme " << c.scheme << " " << modeName(c.mode) << " at " << c.x << "," << c.y
            << " got " << std::hex << r.px(c.x, c.y);
    }
}

TEST(SkinPaint, Scheme2HoverPaintsFromBackOverAndSoftBevelHalves) {
    Rig r(8, 2);
    r.b->setBackColor(rgb(100, 150, 200));
    r.b->setBackOver(rgb(200, 100, 50));
    // Read before hovering to show that BackOver has no effect until the pointer is over the
    // button.
    EXPECT_EQ(r.px(40, 20), rgb(100, 150, 200));
    r.hover();
    // The highlight step is +47, so (200,100,50) becomes (247,147,97).
    EXPECT_EQ(r.px(0, 10), rgb(247, 147, 97));  // highlight of BackOver
    EXPECT_EQ(r.px(40, 20), rgb(200, 100, 50));

    // Uses a second button in look 7, whose rightmost column is the plain shadow line: 100 - 64/2
    // = 68.
    Rig soft(7, 2);
    soft.b->setBackColor(rgb(100, 150, 200));
    soft.b->setSoftBevel(true);
    EXPECT_EQ(soft.px(-1, 10), rgb(68, 118, 168));  // -64 halved
}

TEST(SkinPaint, Scheme4TakesTheParentWindowColours) {
    // Look 10 paints only its face, so the corner pixel is the face colour without a frame over
    // it.
    Rig r(10, 4);
    QPalette pal = r.host->palette();
    pal.setColor(QPalette::Window, QColor(50, 100, 150));
    r.host->setPalette(pal);
    EXPECT_EQ(r.px(0, 0), rgb(50, 100, 150));
    // The bevel follows the parent colour as well: 50 - 64 is floored at 0, 100 - 64 = 36 and 150
    // - 64 = 86.
    EXPECT_EQ(r.b->skinPalette().shadow, rgb(0, 36, 86));
}

TEST(SkinPaint, CaptionColoursPerState) {
    const Rgb red = rgb(255, 0, 0), blue = rgb(0, 0, 255);
    // Both back colours are the same grey, so hovering changes only the text, from red to blue.
    // Counting looks for exact colours, and the rig is held by pointer so that it outlives the
    // lambda.
    auto make = [&](int look) {
        auto r = std::make_unique<Rig>(look, 2, QSize{183, 41}, "MMMM");
        r->crispFont();
        r->b->setBackColor(rgb(192, 192, 192));
        r->b->setBackOver(rgb(192, 192, 192));
        r->b->setForeColor(red);
        r->b->setForeOver(blue);
        return r;
    };
    {
        auto r = make(7);
        SkinRect cap = r->b->captionRect();
        // The number of letter pixels depends on the font, hence a lower bound. The opposite
        // check, that the other colour is absent, can be exact and covers the whole button.
        EXPECT_GT(r->count(cap, red), 20);
        EXPECT_EQ(r->count({0, 0, 183, 41}, blue), 0);
        r->hover();
        EXPECT_GT(r->count(cap, blue), 20);
        EXPECT_EQ(r->count({0, 0, 183, 41}, red), 0);
        r->press();  // pressed caption: text (over) moved one pixel
        // captionRect() was read before the press, so the one-pixel move is added by hand.
        EXPECT_GT(r->count(cap.moved(1, 1), blue), 20);
        EXPECT_EQ(r->count({0, 0, 183, 41}, red), 0);
    }
    {
        auto r = make(7);  // embossed: highlight moved, shadow in place; no text colour
        r->b->setEnabled(false);
        const SkinPalette& p = r->b->skinPalette();
        // The rectangle stays 2 pixels inside the button, because the frame lines use the same
        // highlight and shadow colours and would satisfy the counts without any caption.
        EXPECT_GT(r->count({2, 2, 181, 39}, p.highlight), 20);
        EXPECT_GT(r->count({2, 2, 181, 39}, p.shadow), 20);
        EXPECT_EQ(r->count({0, 0, 183, 41}, red), 0);
    }
    {
        Rig r(3, 1, {183, 41}, "MMMM");  // gradient disabled: shade(gradient face, -104)
        r.crispFont();
        r.b->setEnabled(false);
        // The step is proportional in blue: 255 - 104 = 151 for red and green, but 250 -
        // 250*104/192 = 250 - 135 = 115.
        EXPECT_GT(r.count(r.b->captionRect(), rgb(151, 151, 115)), 20);
    }
    {
        Rig r(14, 3, {183, 41}, "MMMM");  // look-14 pressed: shade(shadow,-50) moved, highlight on top
        r.crispFont();
        r.press();
        // The darker copy is 128 - 50 = 78. It lies under the highlight copy, which hides part of
        // it, so fewer pixels are asked for than for the top copy.
        EXPECT_GT(r.count(r.b->captionRect().moved(1, 1), grey(78)), 5);
        EXPECT_GT(r.count(r.b->captionRect(), grey(255)), 20);
    }
    {
        Rig r(4, 3, {183, 41}, "MMMM");  // look 4 pressed caption in light on a dark fill
        r.crispFont();
        r.press();
        EXPECT_GT(r.count(r.b->captionRect().moved(1, 1), grey(223)), 20);
        // No black may remain, since the caption switches to the light colour when pressed.
        EXPECT_EQ(r.count(r.b->captionRect().moved(1, 1), grey(0)), 0);
    }
    {
        Rig r(10, 3, {183, 41}, "MMMM");  // look 10 shows no caption at all
        r.crispFont();
        // With every one of the 183 * 41 pixels in the face colour, neither a caption nor a frame
        // can have been drawn.
        EXPECT_EQ(r.count({0, 0, 183, 41}, grey(192)), 183 * 41);
    }
}

TEST(SkinPaint, SpecialEffectsDrawShadedCopies) {
    // Scheme 3, look 7: base is face 192; +40 = 232, -40 = 152.
    struct Case {
        int fx;
        bool has232, has152;
    };
    // Effects 1 and 2 need both the lighter and the darker copy, effect 3 the darker one alone,
    // and effect 0 neither. The two greys are not colours of look 7's frame, so a hit must come
    // from the effect.
    for (const Case c : {Case{0, false, false}, Case{1, true, true}, Case{2, true, true}, Case{3, false, true}}) {
        Rig r(7, 3, {183, 41}, "MMMM");
        r.crispFont();
        r.b->setSpecialEffect(c.fx);
        SkinRect around = r.b->captionRect();
        // Widened by 2 pixels on each side so that copies drawn beside the letters are counted
        // too.
        around = {around.left - 2, around.top - 2, around.right + 2, around.bottom + 2};
        EXPECT_EQ(r.count(around, grey(232)) > 0, c.has232) << "effect " << c.fx;
        EXPECT_EQ(r.count(around, grey(152)) > 0, c.has152) << "effect " << c.fx;
    }
}

TEST(SkinPaint, Look14DefaultCaptionIsBoldAndStillFits) {
    Rig r(14, 3, {130, 32}, "Start &Scan");
    const SkinRect plain = r.b->captionRect();
    r.b->setDisplayAsDefault(true);
    const SkinRect bold = r.b->captionRect();
    // A wider rectangle shows that the caption was measured again in bold. The old size would be
    // too narrow for it and could force a line break, which the height check would reveal.
    EXPECT_GT(bold.width(), plain.width());
    EXPECT_EQ(bold.height(), plain.height());  // still one line
    r.b->setDisplayAsDefault(false);
    // Clearing the default flag must bring back exactly the first rectangle, so nothing of the
    // bold layout may stick.
    EXPECT_EQ(r.b->captionRect(), plain);
}

TEST(SkinPaint, FocusRectangleIsDottedInversion) {
    Rig r(7, 3);
    SkinRect f = r.b->focusRectangle();
    EXPECT_EQ(f, (SkinRect{3, 3, 180, 38}));
    // Counts before focusing, to make sure this grey is not on the row already and that later hits
    // are focus dots.
    EXPECT_EQ(r.count({f.left, f.top, f.right, f.top + 1}, grey(63)), 0);
    r.focus();
    int inverted = r.count({f.left, f.top, f.right, f.top + 1}, grey(63));  // 192 ^ 255
    // Every second pixel is inverted. The row is 177 wide, so there are 88 or 89 dots depending on
    // which pixel starts, and the tolerance of 1 allows either.
    EXPECT_NEAR(inverted, f.width() / 2, 1);
    // The button keeps its focus here; only the outline has to vanish.
    r.b->setShowFocusRect(false);
    EXPECT_EQ(r.count({f.left, f.top, f.right, f.top + 1}, grey(63)), 0);
}

QImage testPicture() {
    // 8 x 8: a mask-colour border around a red block with one white pixel.
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    // The red block covers 2 to 5 in both directions. With the picture drawn one pixel off, its
    // edges move to 1 to 4 or 3 to 6, which the offsets in PictureModes rely on.
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) img.setPixel(x, y, qRgb(200, 40, 40));
    img.setPixel(3, 3, qRgb(255, 255, 255));
    return img;
}

TEST(SkinPaint, PictureModes) {
    const QImage pic = testPicture();
    // A blank caption centres the picture, so on the 60 x 40 button it starts at (60-8)/2 = 26 and
    // (40-8)/2 = 16.
    auto make = [&](int look, int scheme = 3) {
        auto r = std::make_unique<Rig>(look, scheme, QSize{60, 40}, "");
        r->b->setPictureNormal(pic);
        return r;
    };
    {
        auto r = make(7);
        SkinPoint p = r->b->picturePoint();
        EXPECT_EQ(p, (SkinPoint{26, 16}));  // blank caption: centred
        EXPECT_EQ(r->px(p.x + 2, p.y + 2), rgb(200, 40, 40));
        EXPECT_EQ(r->px(p.x + 3, p.y + 3), grey(255));
        EXPECT_EQ(r->px(p.x, p.y), grey(192));  // mask skipped: face shows
        r->b->setUseGreyscale(true);
        int g = greyLevel(200, 40, 40);
        EXPECT_EQ(r->px(p.x + 2, p.y + 2), grey(g));
    }
    {
        auto r = make(7, 2);  // mask off: the mask-colour pixels are drawn
        // The face must differ from the mask colour here. In scheme 3 both are grey 192, and a
        // drawn mask pixel would look the same as a skipped one.
        r->b->setBackColor(rgb(10, 20, 30));
        SkinPoint p = r->b->picturePoint();
        EXPECT_EQ(r->px(p.x, p.y), rgb(10, 20, 30));
        r->b->setUseMaskColor(false);
        EXPECT_EQ(r->px(p.x, p.y), grey(192));
    }
    {
        auto r = make(9);  // look 9 blends with the face: (2*200+192)/3 ...
        SkinPoint p = r->b->picturePoint();
        // Green and blue are (2*40 + 192) / 3 = 90 with the remainder dropped.
        EXPECT_EQ(r->px(p.x + 2, p.y + 2), rgb(197, 90, 90));
        r->hover();  // lifted: shadow silhouette at +1,+1, own colours at -1,-1
        // Lifted, the red block covers 1 to 4 and its silhouette 3 to 6. Offset 1 is therefore red
        // alone, while at 5 and 6 the lifted copy has only mask pixels and the silhouette shows
        // through.
        EXPECT_EQ(r->px(p.x + 1, p.y + 1), rgb(200, 40, 40));
        EXPECT_EQ(r->px(p.x + 5, p.y + 5), grey(128));
        EXPECT_EQ(r->px(p.x + 6, p.y + 6), grey(128));
    }
    {
        auto r = make(7);  // disabled: dark silhouettes, highlight at +1,+1 under shadow at 0,0
        r->b->setEnabled(false);
        SkinPoint p = r->b->picturePoint();
        // The shadow copy covers 2 to 5 and the highlight copy 3 to 6, so offsets 2 and 6 each
        // belong to one copy only. Red counts as dark because 200 + 40 + 40 = 280 is not above
        // 384.
        EXPECT_EQ(r->px(p.x + 2, p.y + 2), grey(128));
        EXPECT_EQ(r->px(p.x + 6, p.y + 6), grey(255));
        EXPECT_EQ(r->px(p.x + 3, p.y + 3), grey(255));  // the white pixel is not dark: the highlight copy shows
    }
    {
        auto r = make(3, 1);  // look 3 disabled: greyscale moved one pixel
        r->b->setEnabled(false);
        SkinPoint p = r->b->picturePoint();
        int g = greyLevel(200, 40, 40);
        EXPECT_EQ(r->px(p.x + 3, p.y + 3), grey(g));
        // Offset 4 is the white pixel moved by one; white greys to 254, not 255.
        EXPECT_EQ(r->px(p.x + 4, p.y + 4), grey(254));
    }
    {
        auto r = make(7);  // pressed: moved one pixel right and down
        r->press();
        // picturePoint() does not include the pressed shift: the last red pixel, 5 in the picture,
        // is found at offset 6.
        SkinPoint p = r->b->picturePoint();
        EXPECT_EQ(r->px(p.x + 6, p.y + 6), rgb(200, 40, 40));
        EXPECT_EQ(r->px(p.x + 4, p.y + 4), grey(255));
    }
}

TEST(SkinPaint, WindowRegionPerLook) {
    struct Case {
        int look;
        bool cornerCut, secondCut;  // (0,0) and (1,0)
    };
    for (const Case c : {Case{1, true, false}, Case{14, true, false}, Case{3, true, true}, Case{4, true, true},
                         Case{13, true, true}, Case{2, false, false}, Case{7, false, false}}) {
        Rig r(c.look, 1);
        QRegion m = r.b->mask();
        // An empty region means that no mask is set, in which case the whole button counts as
        // inside.
        auto in = [&](int x, int y) { return m.isEmpty() ? true : m.contains(QPoint(x, y)); };
        EXPECT_EQ(!in(0, 0), c.cornerCut) << "look " << c.look;
        EXPECT_EQ(!in(1, 0), c.secondCut) << "look " << c.look;
        EXPECT_TRUE(in(91, 20)) << "look " << c.look;
    }
    // Look 5 is checked apart from the table because its top left corner stays whole; the cuts are
    // at the top right (182,0) and bottom left (0,40).
    Rig r5(5, 1);
    EXPECT_FALSE(r5.b->mask().contains(QPoint(182, 0)));
    EXPECT_FALSE(r5.b->mask().contains(QPoint(0, 40)));
    EXPECT_TRUE(r5.b->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(r5.b->mask().contains(QPoint(182, 40)));
}

TEST(SkinPaint, Look11ShowsTheCapturedBackground) {
    Rig r(11, 3);
    QPalette pal = r.host->palette();
    pal.setColor(QPalette::Window, QColor(10, 200, 30));
    r.host->setPalette(pal);
    r.host->setAutoFillBackground(true);
    // Has to follow the palette and auto-fill changes, so that the background is captured with the
    // host's new colour.
    r.b->Refresh();
    EXPECT_EQ(r.px(2, 2), rgb(10, 200, 30));
    // Probing near two opposite corners shows that the captured background fills the button rather
    // than one spot.
    EXPECT_EQ(r.px(-3, -3), rgb(10, 200, 30));
}

}  // namespace
}  // namespace vv::controls
