// The skinnable button on high-density screens: the looks keep their pixel
// design, one block of device pixels per logical pixel, while the caption is
// drawn at the full density instead of being stretched.
#include "skin_rig.h"

#include "controls/gui/skin_painter.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace vv::controls {
namespace {

using test::pixelAt;
using test::Rig;

constexpr int kW = 97, kH = 31;

// Paints at `scale` into an image of the size the widget would use.
QImage paintAt(double scale, const SkinPalette& palette, const SkinPaintInput& in) {
    QImage img(int(std::lround(kW * scale)), int(std::lround(kH * scale)), QImage::Format_RGB32);
    img.setDevicePixelRatio(scale);
    img.fill(Qt::black);
    paintSkinButton(img, palette, in);
    return img;
}

// The logical pixel whose device block holds device pixel d.
int logicalOf(int d, double scale) {
    int x = int(d / scale);
    while (std::lround((x + 1) * scale) <= d) ++x;
    while (x > 0 && std::lround(x * scale) > d) --x;
    return x;
}

// A 9 x 7 picture: a dark square with a ring of the mask colour and one
// bright pixel, so masks, silhouettes and own colours all show.
QImage testPicture() {
    QImage pic(9, 7, QImage::Format_RGB32);
    pic.fill(QColor(192, 192, 192));
    QPainter p(&pic);
    p.fillRect(1, 1, 7, 5, QColor(20, 40, 160));
    p.end();
    pic.setPixel(4, 3, qRgb(250, 240, 10));
    return pic;
}

SkinPaintInput frameInput(int look, SkinState state, bool enabled, bool over, bool focus, const QImage* picture) {
    SkinPaintInput in;
    in.buttonType = look;
    in.state = state;
    in.enabled = enabled;
    in.mouseOver = over;
    in.hasFocus = focus;
    in.displayAsDefault = focus;
    in.specialEffect = 1;
    in.focusRect = {3, 3, kW - 3, kH - 3};
    in.captionRect = {20, 4, kW - 4, kH - 4};
    in.picturePos = {6, 12};
    in.pictureNormal = picture;
    return in;
}

// Without a caption every look is pure pixel design: at 2 and at 1.5 each
// device pixel must carry the colour of its logical pixel at 1, frame lines,
// gradients, dotted focus outline and picture alike (look 13 is an ellipse
// drawn by QPainter, look 11 the captured background).
TEST(SkinHighDpi, LooksArePaintedBlockForBlock) {
    Rig rig(2, 1);
    const SkinPalette& palette = rig.b->skinPalette();
    const QImage picture = testPicture();
    struct StateCase {
        SkinState state;
        bool enabled, over, focus;
    } states[] = {{SkinState::Normal, true, false, false},
                  {SkinState::Normal, true, true, false},
                  {SkinState::Pressed, true, true, false},
                  {SkinState::Normal, true, false, true},
                  {SkinState::Normal, false, false, false}};
    for (double scale : {2.0, 1.5}) {
        for (int look = 1; look <= 14; ++look) {
            if (look == 11 || look == 13) continue;
            for (const auto& st : states) {
                const SkinPaintInput in = frameInput(look, st.state, st.enabled, st.over, st.focus, &picture);
                const QImage one = paintAt(1.0, palette, in), big = paintAt(scale, palette, in);
                int wrong = 0, firstX = -1, firstY = -1;
                for (int dy = 0; dy < big.height(); ++dy)
                    for (int dx = 0; dx < big.width(); ++dx)
                        if (big.pixel(dx, dy) != one.pixel(logicalOf(dx, scale), logicalOf(dy, scale)) && wrong++ == 0)
                            firstX = dx, firstY = dy;
                EXPECT_EQ(wrong, 0) << "scale " << scale << " look " << look << " enabled " << st.enabled << " over "
                                    << st.over << " pressed " << (st.state == SkinState::Pressed) << " focus "
                                    << st.focus << ": first at device " << firstX << "," << firstY;
            }
        }
    }
}

// The box around every pixel unlike the face colour at (2, 2).
QRect inkBox(const QImage& img) {
    const QRgb face = img.pixel(2, 2);
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != face) box |= QRect(x, y, 1, 1);
    return box;
}

// The caption at 2 is drawn with twice the pixels, in the same place, and
// is not the caption at 1 stretched.
TEST(SkinHighDpi, CaptionIsDrawnAtTheFullDensity) {
    Rig rig(8, 1);
    SkinPaintInput in = frameInput(8, SkinState::Normal, true, false, false, nullptr);
    in.specialEffect = 0;
    in.caption = QStringLiteral("Scan");
    in.font = rig.b->font();
    const QImage one = paintAt(1.0, rig.b->skinPalette(), in), two = paintAt(2.0, rig.b->skinPalette(), in);
    const QRect a = inkBox(one.copy(4, 4, kW - 8, kH - 8)), b = inkBox(two.copy(8, 8, 2 * kW - 16, 2 * kH - 16));
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    EXPECT_NEAR(b.center().x(), 2 * a.center().x(), 3);
    EXPECT_NEAR(b.center().y(), 2 * a.center().y(), 3);
    EXPECT_NEAR(b.width(), 2 * a.width(), 4);
    EXPECT_NEAR(b.height(), 2 * a.height(), 4);
    EXPECT_NE(two, one.scaled(two.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)) << "stretched";
}

// On a screen of another density (QT_SCALE_FACTOR, as CTest runs this once
// more) the shown button keeps one buffer pixel per device pixel.
TEST(SkinHighDpi, ShownButtonBuffersDevicePixels) {
    Rig rig(3, 1, {97, 31}, "Next");
    const char* factor = std::getenv("QT_SCALE_FACTOR");
    const double expected = factor ? std::atof(factor) : 1.0;
    ASSERT_DOUBLE_EQ(rig.b->devicePixelRatioF(), expected);
    rig.b->repaint();
    EXPECT_EQ(rig.img().size(), QSize(int(std::lround(97 * expected)), int(std::lround(31 * expected))));
    EXPECT_DOUBLE_EQ(rig.img().devicePixelRatio(), expected);
    // The window grab shows the frame's corner pixel where the button is.
    const QImage shot = rig.host->grab().toImage();
    EXPECT_EQ(shot.pixel(int(std::lround(20 * expected)), int(std::lround(30 * expected))), rig.img().pixel(0, int(std::lround(10 * expected))));
}

}  // namespace
}  // namespace vv::controls
