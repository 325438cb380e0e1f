/*
 * Draws one complete button face into a 32-bit image from a palette and a paint input. The face
 * colour is filled first, then the disabled, pressed or normal routine draws the edges and caption
 * of the chosen look, and the picture goes on top. Lines and fills take logical coordinates and
 * write straight into the pixel memory, while text, ellipses and the background image use
 * short-lived QPainters on the same image. Later steps overwrite earlier ones, so the order of
 * calls inside a look is part of its design. The last caption kind is remembered so that it can be
 * drawn again over a picture placed behind it.
 */
#include "controls/gui/skin_painter.h"

#include "controls/skin_picture.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vv::controls {

namespace {

// A missing pointer and an empty image count the same, so callers need a single test.
bool isNull(const QImage* img) { return !img || img->isNull(); }

// The view borrows the pixels, so the image must be 32 bits per pixel and outlive the view. The
// stride is counted in pixels, hence the division by 4.
ConstPixelView viewOf(const QImage& img) {
    return {reinterpret_cast<const std::uint32_t*>(img.constBits()), img.width(), img.height(),
            static_cast<int>(img.bytesPerLine() / 4)};
}

// Row y of a vertical gradient: round(step * y), ties to even as the original runtime rounds.
int gradientStep(double perRow, int y) { return static_cast<int>(std::nearbyint(perRow * y)); }

// The looks are designed in whole pixels. On a high-density screen the
// target has more device pixels per logical one: each logical pixel becomes
// the device block [dev(x), dev(x + 1)), so lines stay sharp and keep their
// places, while text and ellipses go through QPainter at the full density.
class ButtonPainter {
public:
    // Palette and input are kept by reference and must outlive the painter. target.bits() detaches
    // the image, so direct writes do not reach other copies that shared its data.
    ButtonPainter(QImage& target, const SkinPalette& palette, const SkinPaintInput& in)
        : img_(target),
          bits_(reinterpret_cast<std::uint32_t*>(target.bits())),
          stride_(static_cast<int>(target.bytesPerLine() / 4)),
          scale_(target.devicePixelRatio()),
          w_(logical(target.width())),
          h_(logical(target.height())),
          dw_(target.width()),
          dh_(target.height()),
          p_(palette),
          in_(in),
          normal_(in.captionRect),
          moved_(in.captionRect.moved(1, 1)),
          look_(in.buttonType),
          over_(in.mouseOver),
          focus_(in.hasFocus && in.showFocusRect) {}

    // The three states exclude each other, with disabled winning over pressed.
    void paint() {
        fill({0, 0, w_, h_}, p_.face);
        if (!in_.enabled) paintDisabled();
        else if (in_.state == SkinState::Pressed) paintPressed();
        else paintNormal();
        paintPicture();
        // The picture has just covered the caption, so the caption is drawn a second time. Testing
        // the normal picture is enough, because paintPicture() draws nothing without it.
        if (in_.picturePosition == kPicBehind && !isNull(in_.pictureNormal)) repeatCaption();
    }

private:
    // Each kind stands for a fixed choice of rectangles, colours and effect in caption(). None
    // means that the look has drawn no caption, so there is nothing to repeat.
    enum class Caption { Normal, Over, Pressed, Embossed, FlatDisabled, GradientDisabled,
                         Look14Disabled, Look14Pressed, None };

    // Rounds to the nearest logical size: 113 device pixels at scale 1.5 give 75.33, so 75.
    int logical(int device) const { return scale_ == 1.0 ? device : static_cast<int>(std::lround(device / scale_)); }
    // Maps a logical edge, not a width. At scale 1.5 the edges 0, 1, 2, 3 become 0, 2, 3, 5, so
    // logical pixels are 2, 1 and 2 device pixels wide, and neighbours meet without gap or
    // overlap.
    int dev(int x) const { return scale_ == 1.0 ? x : static_cast<int>(std::lround(x * scale_)); }

    // ---- pixel primitives (right and bottom exclusive, clipped) ----------

    // Logical columns [x1, x2) of logical row y.
    void span(int x1, int x2, int y, std::uint32_t px) {
        // Clipping is done here in device pixels, since a rounded edge can lie past the real end
        // of the image.
        const int dx1 = std::max(dev(x1), 0), dx2 = std::min(dev(x2), dw_);
        const int dy2 = std::min(dev(y + 1), dh_);
        for (int dy = std::max(dev(y), 0); dy < dy2; ++dy)
            for (int dx = dx1; dx < dx2; ++dx) bits_[dy * stride_ + dx] = px;
    }
    void pixel(int x, int y, Rgb c) {
        if (x >= 0 && y >= 0 && x < w_ && y < h_) span(x, x + 1, y, toPixel(c));
    }
    void hline(int x1, int x2, int y, Rgb c) {
        if (y < 0 || y >= h_) return;
        x1 = std::max(x1, 0), x2 = std::min(x2, w_);
        if (x1 < x2) span(x1, x2, y, toPixel(c));
    }
    void vline(int x, int y1, int y2, Rgb c) {
        if (x < 0 || x >= w_) return;
        y1 = std::max(y1, 0), y2 = std::min(y2, h_);
        std::uint32_t px = toPixel(c);
        for (int y = y1; y < y2; ++y) span(x, x + 1, y, px);
    }
    // An empty or inverted rectangle paints nothing. This lets looks subtract fixed margins
    // without checking for tiny buttons: with w_ = 3, {2, 2, w_ - 2, 4} has left 2 and right 1,
    // and hline() drops it.
    void fill(SkinRect r, Rgb c) {
        for (int y = r.top; y < r.bottom; ++y) hline(r.left, r.right, y, c);
    }
    void frame(SkinRect r, Rgb c) {
        if (r.width() <= 0 || r.height() <= 0) return;
        hline(r.left, r.right, r.top, c);
        hline(r.left, r.right, r.bottom - 1, c);
        vline(r.left, r.top, r.bottom, c);
        vline(r.right - 1, r.top, r.bottom, c);
    }
    // One ring on rectangle r: top and left in a, bottom and right in b; the
    // bottom-left and top-right corner pixels belong to b.
    void ring(SkinRect r, Rgb a, Rgb b) {
        if (r.width() <= 0 || r.height() <= 0) return;
        // The a lines stop one pixel short of the far corners, which the b lines then fill.
        hline(r.left, r.right - 1, r.top, a);
        vline(r.left, r.top, r.bottom - 1, a);
        hline(r.left, r.right, r.bottom - 1, b);
        vline(r.right - 1, r.top, r.bottom, b);
    }
    // Two nested rings: a and b form the outer one, c and d the one a pixel further in. An inset
    // of 1 leaves the outermost pixels free for a separate frame.
    void bevel(Rgb a, Rgb b, Rgb c, Rgb d, int inset = 0) {
        SkinRect outer{inset, inset, w_ - inset, h_ - inset};
        ring(outer, a, b);
        ring({outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1}, c, d);
    }
    void singleBevel(Rgb a, Rgb b) { ring({0, 0, w_, h_}, a, b); }
    // The platform's dotted focus outline: every other pixel inverted.
    void focusOutline(SkinRect r) {
        if (r.width() <= 0 || r.height() <= 0) return;
        auto invert = [&](int x, int y) {
            // The parity of x + y picks the dots, so the pattern runs on evenly around the
            // corners. It is tested in logical coordinates, which makes a dot a whole device block
            // on dense screens.
            if ((x + y) % 2 != 0 || x < 0 || y < 0 || x >= w_ || y >= h_) return;
            const int dx2 = std::min(dev(x + 1), dw_), dy2 = std::min(dev(y + 1), dh_);
            for (int dy = dev(y); dy < dy2; ++dy)
                for (int dx = dev(x); dx < dx2; ++dx) bits_[dy * stride_ + dx] ^= 0x00FFFFFFu;
        };
        for (int x = r.left; x < r.right; ++x) invert(x, r.top), invert(x, r.bottom - 1);
        // The corners were already inverted by the row loop. Inverting them again would restore
        // the old colour, so the columns leave out the first and last row.
        for (int y = r.top + 1; y < r.bottom - 1; ++y) invert(r.left, y), invert(r.right - 1, y);
    }
    // The outline inverts what is already there, so a look must finish the surface beneath it
    // first; a later fill would wipe it out.
    void focusRect() {
        if (focus_) focusOutline(in_.focusRect);
    }

    // ---- caption ---------------------------------------------------------

    void text(SkinRect r, Rgb c) {
        if (in_.caption.isEmpty()) return;
        // The QPainter lives for this one call, so its work is finished before the primitives
        // write to the same pixels again.
        QPainter qp(&img_);
        QFont f = in_.font;
        // In look 14 the default button shows itself by a bold caption, on a copy of the font, so
        // the input stays unchanged.
        if (look_ == 14 && in_.displayAsDefault) f.setBold(true);
        qp.setFont(f);
        qp.setPen(toQColor(c));
        qp.drawText(QRect(r.left, r.top, r.width(), r.height()),
                    Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, in_.caption);
    }
    // The colour the effect shades are derived from. It follows the surface under the caption:
    // looks 3, 4 and 14 use the gradient face, and look 9 under the pointer has a selection fill,
    // except in scheme 2, where the plain face is used.
    Rgb effectBase() const {
        if (look_ == 3 || look_ == 4 || look_ == 14) return p_.gradientFace;
        if (look_ == 9 && in_.state == SkinState::Normal && over_ && in_.colorScheme != 2)
            return p_.selectionFill;
        return p_.face;
    }
    // Draws offset copies that the caller then covers with the real caption, leaving just their
    // edges visible. Effect 2 swaps the two shades of effect 1, and effect 3 keeps only the lower
    // right copy. Other values draw nothing.
    void effect(SkinRect r) {
        Rgb base = effectBase();
        Rgb up = p_.shade(base, 40), down = p_.shade(base, -40);
        switch (in_.specialEffect) {
        case 1: text(r.moved(1, 1), down), text(r.moved(-1, -1), up); break;
        case 2: text(r.moved(1, 1), up), text(r.moved(-1, -1), down); break;
        case 3: text(r.moved(1, 1), down); break;
        default: break;
        }
    }
    void caption(Caption kind) {
        // Recorded for repeatCaption(), which redraws the same kind with its effect.
        lastCaption_ = kind;
        switch (kind) {
        case Caption::Normal: effect(normal_), text(normal_, p_.text); break;
        case Caption::Over: effect(normal_), text(normal_, p_.textOver); break;
        case Caption::Pressed:
            // Look 5 keeps its caption in place when pressed. The others move it by (1, 1), and
            // look 4 writes it in the light colour on its shadow-based fill.
            if (look_ == 5) {
                effect(normal_), text(normal_, p_.textOver);
            } else {
                effect(moved_), text(moved_, look_ == 4 ? p_.light : p_.textOver);
            }
            break;
        // The highlight copy must come first, so that the shadow text covers it and leaves a rim
        // at the lower right.
        case Caption::Embossed: text(moved_, p_.highlight), text(normal_, p_.shadow); break;
        case Caption::FlatDisabled: text(normal_, p_.shadow); break;
        case Caption::GradientDisabled: text(normal_, p_.shade(p_.gradientFace, -104, true)); break;
        case Caption::Look14Disabled: text(moved_, p_.highlight), text(normal_, p_.face); break;
        case Caption::Look14Pressed:
            text(moved_, p_.shade(p_.shadow, -50)), text(normal_, p_.highlight);
            break;
        case Caption::None: break;
        }
    }
    void normalCaption() { caption(over_ ? Caption::Over : Caption::Normal); }
    void repeatCaption() {
        if (lastCaption_ != Caption::None) caption(lastCaption_);
    }

    // ---- looks -----------------------------------------------------------

    void look3Frame(Rgb frameColor, Rgb corner) {
        // The frame takes the outermost pixels; the four extra pixels sit diagonally inside its
        // corners and soften them.
        frame({0, 0, w_, h_}, frameColor);
        pixel(1, 1, corner), pixel(1, h_ - 2, corner);
        pixel(w_ - 2, 1, corner), pixel(w_ - 2, h_ - 2, corner);
    }
    void look3Lines(Rgb outline, Rgb bottom, Rgb top, Rgb second, Rgb sides) {
        // The outline comes first because the later lines overwrite part of it: its top edge lies
        // on row 2, which then takes the second colour.
        frame({1, 2, w_ - 1, h_ - 2}, outline);
        hline(2, w_ - 2, h_ - 2, bottom);
        hline(2, w_ - 2, 1, top);
        hline(1, w_ - 1, 2, second);
        vline(2, 3, h_ - 3, sides);
        vline(w_ - 3, 3, h_ - 3, sides);
    }
    void look3Normal() {
        Rgb gf = p_.gradientFace;
        // The whole height spans 25 shade steps. With h_ = 50 a row adds 0.5, so row 1 gives 0 and
        // row 3 gives 2, as ties go to the even number.
        double perRow = 25.0 / h_;
        // The loop starts at 1 and leaves row 0 to the frame drawn next; y = h_ lies outside and
        // is clipped by hline().
        for (int y = 1; y <= h_; ++y) hline(0, w_, y, p_.shade(gf, -gradientStep(perRow, y), true));
        look3Frame(rgb(0, 60, 115), rgb(16, 77, 123));
        // Hover wins over focus and default. These two highlights use fixed colours that do not
        // follow the palette, whereas the plain edges below are shades of the gradient face.
        if (over_) {
            look3Lines(rgb(255, 178, 49), rgb(231, 150, 0), rgb(255, 243, 206), rgb(255, 219, 140),
                       rgb(255, 203, 107));
        } else if ((in_.hasFocus || in_.displayAsDefault) && in_.showFocusRect) {
            look3Lines(rgb(140, 174, 231), rgb(107, 130, 239), rgb(206, 231, 255), rgb(189, 215, 247),
                       rgb(181, 209, 240));
        } else {
            auto s = [&](int d) { return p_.shade(gf, d, true); };
            hline(2, w_ - 2, h_ - 2, s(-48));
            hline(1, w_ - 2, h_ - 3, s(-32));
            vline(w_ - 2, 2, h_ - 2, s(-36));
            vline(w_ - 3, 3, h_ - 3, s(-24));
            hline(2, w_ - 2, 1, s(16));
            hline(1, w_ - 2, 2, s(10));
            vline(1, 2, h_ - 2, s(-5));
            vline(2, 3, h_ - 3, s(-10));
        }
        normalCaption();
    }
    void look3Pressed() {
        Rgb pBase = p_.shade(p_.gradientFace, -32, true);
        double perRow = 25.0 / h_;
        // Here the gradient is counted from the bottom: y = 1 fills the last row and y = h_ fills
        // row 0, so the largest step lands at the top, the reverse of look3Normal().
        for (int y = 1; y <= h_; ++y) hline(0, w_, h_ - y, p_.shade(pBase, -gradientStep(perRow, y), true));
        look3Frame(rgb(0, 60, 115), rgb(16, 77, 123));
        auto s = [&](int d) { return p_.shade(pBase, d, true); };
        hline(2, w_ - 2, h_ - 2, s(16));
        hline(1, w_ - 2, h_ - 3, s(10));
        vline(w_ - 2, 2, h_ - 2, s(5));
        vline(w_ - 3, 3, h_ - 3, p_.gradientFace);
        hline(2, w_ - 2, 1, s(-32));
        hline(1, w_ - 2, 2, s(-24));
        vline(1, 2, h_ - 2, s(-32));
        vline(2, 2, h_ - 2, s(-22));
        caption(Caption::Pressed);
    }
    void look3Disabled() {
        Rgb gf = p_.gradientFace;
        fill({0, 0, w_, h_}, p_.shade(gf, -24, true));
        // The caption precedes the frame, so that long text cannot overwrite the border.
        caption(Caption::GradientDisabled);
        look3Frame(p_.shade(gf, -84, true), p_.shade(gf, -72, true));
    }

    // Draws the edges but no caption, because the normal and the disabled state share it and add
    // different captions.
    void look4Normal() {
        fill({1, 1, w_ - 1, h_ - 1}, p_.light);
        frame({0, 0, w_, h_}, p_.darkShadow);
        pixel(1, 1, p_.darkShadow), pixel(w_ - 2, 1, p_.darkShadow);
        pixel(1, h_ - 2, p_.darkShadow), pixel(w_ - 2, h_ - 2, p_.darkShadow);
        hline(2, w_ - 2, 1, p_.highlight);
        vline(1, 2, h_ - 2, p_.highlight);
        hline(2, w_ - 3, h_ - 3, p_.face);
        vline(w_ - 3, 2, h_ - 3, p_.face);
        hline(2, w_ - 2, h_ - 2, p_.shadow);
        vline(w_ - 2, 2, h_ - 2, p_.shadow);
    }

    void look5Frame() {
        if (!focus_) return;
        // Look 5 marks the focus with a solid frame around the caption instead of the dotted
        // outline, 2 pixels out at the sides and 1 above and below: a caption rectangle of {10, 6,
        // 65, 19} gives {8, 5, 67, 20}.
        frame({normal_.left - 2, normal_.top - 1, normal_.right + 2, normal_.bottom + 1}, rgb(153, 153, 204));
    }

    void look14Frames() {
        frame({0, 0, w_, h_}, p_.shade(p_.shadow, -50));
        frame({1, 1, w_ - 1, h_ - 1}, p_.shade(p_.face, -9));
    }
    void look14Gradient() {
        // Spans 58 steps over the height: with h_ = 29 each row adds 2, from 0 at the top to 56 in
        // row 28.
        double perRow = 58.0 / h_;
        for (int y = 0; y < h_; ++y) hline(0, w_, y, p_.shade(p_.highlight, -gradientStep(perRow, y)));
    }
    void look14Strips() {
        // The two strips form an L just inside the double frame. They have to follow the gradient,
        // which would otherwise cover them.
        fill({2, 2, w_ - 2, 4}, p_.highlight);
        fill({2, 4, 4, h_ - 2}, p_.highlight);
    }

    // A case that ends in break gets the shared caption at the bottom. A case that returns has
    // drawn its own caption or, like look 10, wants none.
    void paintNormal() {
        switch (look_) {
        case 1:
            bevel(p_.highlight, p_.shadow, p_.highlight, p_.shadow, 1);
            frame({0, 0, w_, h_}, p_.darkShadow);
            focusRect();
            break;
        case 2:
            // As a default button the bevel moves in by one pixel to make room for the dark frame,
            // and only then is the dotted outline considered.
            bevel(p_.highlight, p_.darkShadow, p_.light, p_.shadow, isDefaultLook2() ? 1 : 0);
            if (isDefaultLook2()) {
                focusRect();
                frame({0, 0, w_, h_}, p_.darkShadow);
            }
            break;
        case 3: look3Normal(); return;
        case 4: look4Normal(); break;
        case 5:
            fill({1, 1, w_, h_}, p_.shade(p_.face, 12));
            frame({1, 1, w_, h_}, p_.highlight);
            frame({0, 0, w_ - 1, h_ - 1}, p_.shade(p_.shadow, -26));
            // The two shifted frames cross at (1, h_ - 2) and (w_ - 2, 1). These pixels get a
            // shade of their own, so this line must follow both frames.
            pixel(1, h_ - 2, p_.shade(p_.shadow, 26)), pixel(w_ - 2, 1, p_.shade(p_.shadow, 26));
            normalCaption();
            look5Frame();
            return;
        case 6: {
            Rgb l = p_.shade(p_.light, 8);
            bevel(l, p_.shadow, l, p_.shadow);
            focusRect();
            break;
        }
        case 7: singleBevel(p_.highlight, p_.shadow), focusRect(); break;
        case 8:
            // Looks 8 and 12 stay flat until the pointer is over them.
            if (over_) singleBevel(p_.highlight, p_.shadow);
            focusRect();
            break;
        case 9:
            if (over_) {
                fill({1, 1, w_, h_}, p_.selectionFill);
                frame({0, 0, w_, h_}, p_.selection);
            }
            focusRect();
            break;
        // Leaves the plain face; paint() still adds the picture afterwards.
        case 10: return;
        case 11: drawBackground(), focusRect(); break;
        case 12:
            if (over_) bevel(p_.highlight, p_.darkShadow, p_.light, p_.shadow);
            focusRect();
            break;
        // Without the pointer the outline has the face colour and so vanishes into the surface.
        case 13: ellipse(over_ ? p_.shadow : p_.face, p_.face); break;
        case 14:
            if (over_) fill({0, 0, w_, h_}, p_.light);
            else look14Gradient();
            look14Frames();
            look14Strips();
            focusRect();
            break;
        default: break;
        }
        normalCaption();
    }

    // Follows the same break and return rule as paintNormal(), with the shifted caption as the
    // shared ending. Many looks simply swap the bevel colours to appear sunken.
    void paintPressed() {
        switch (look_) {
        case 1:
            bevel(p_.shadow, p_.highlight, p_.shadow, p_.highlight, 1);
            frame({0, 0, w_, h_}, p_.darkShadow);
            focusRect();
            break;
        case 2:
            // A default look 2 goes flat with two plain frames when pressed; otherwise its bevel
            // is reversed.
            if (isDefaultLook2()) {
                frame({0, 0, w_, h_}, p_.darkShadow);
                frame({1, 1, w_ - 1, h_ - 1}, p_.shadow);
                focusRect();
            } else {
                bevel(p_.darkShadow, p_.highlight, p_.shadow, p_.light);
            }
            break;
        case 3: look3Pressed(); return;
        case 4: {
            Rgb s = p_.shadow;
            fill({1, 1, w_ - 1, h_ - 1}, p_.shade(s, -16));
            frame({0, 0, w_, h_}, p_.darkShadow);
            frame({1, 1, w_ - 1, h_ - 1}, p_.shade(s, -64));
            frame({2, 2, w_ - 2, h_ - 2}, p_.shade(s, -32));
            break;
        }
        case 5:
            fill({1, 1, w_ - 1, h_ - 1}, p_.shade(p_.shadow, 16));
            frame({0, 0, w_ - 1, h_ - 1}, p_.shade(p_.shadow, -26));
            vline(w_ - 1, 0, h_, p_.highlight);
            hline(0, w_, h_ - 1, p_.highlight);
            caption(Caption::Pressed);
            look5Frame();
            return;
        case 6: {
            Rgb l = p_.shade(p_.light, 8);
            bevel(p_.shadow, l, p_.shadow, l);
            break;
        }
        case 7:
        case 8: singleBevel(p_.shadow, p_.highlight); break;
        case 9:
            // If the button is pressed while the pointer is not over it, the face colour stays and
            // just the frame shows.
            if (over_) {
                Rgb f = in_.colorScheme == 2 ? p_.shade(p_.selectionFill, -32) : lighten(p_.selection, 128);
                fill({1, 1, w_, h_}, f);
            }
            frame({0, 0, w_, h_}, p_.selection);
            focusRect();
            break;
        case 10: return;
        case 11: drawBackground(), focusRect(); break;
        case 12: bevel(p_.darkShadow, p_.highlight, p_.shadow, p_.light); break;
        case 13: ellipse(p_.darkShadow, p_.shade(p_.face, -32)); break;
        case 14:
            fill({0, 0, w_, h_}, p_.shade(p_.face, -9));
            frame({0, 0, w_, h_}, p_.shade(p_.shadow, -48));
            hline(1, w_ - 1, h_ - 2, p_.highlight);
            vline(w_ - 2, 1, h_ - 1, p_.highlight);
            caption(Caption::Look14Pressed);
            focusRect();
            return;
        default: break;
        }
        caption(Caption::Pressed);
    }

    // Neither hover nor focus is drawn here, and look 2 ignores its default variant. The shared
    // ending is the embossed caption.
    void paintDisabled() {
        switch (look_) {
        case 1:
            bevel(p_.highlight, p_.shadow, p_.highlight, p_.shadow, 1);
            frame({0, 0, w_, h_}, p_.darkShadow);
            break;
        case 2: bevel(p_.highlight, p_.darkShadow, p_.light, p_.shadow); break;
        case 3: look3Disabled(); return;
        case 4: look4Normal(); break;
        case 5:
            frame({0, 0, w_ - 1, h_ - 1}, p_.shadow);
            caption(Caption::FlatDisabled);
            return;
        case 6: {
            Rgb l = p_.shade(p_.light, 8);
            bevel(l, p_.shadow, l, p_.shadow);
            caption(Caption::FlatDisabled);
            return;
        }
        case 7: singleBevel(p_.highlight, p_.shadow); break;
        case 9: caption(Caption::FlatDisabled); return;
        case 10: return;
        case 11: drawBackground(); break;
        case 14:
            look14Gradient();
            look14Frames();
            look14Strips();
            caption(Caption::Look14Disabled);
            return;
        default: break;  // 8, 12, 13: face only
        }
        caption(Caption::Embossed);
    }

    bool isDefaultLook2() const { return in_.showFocusRect && in_.displayAsDefault; }

    void ellipse(Rgb outline, Rgb fillColor) {
        QPainter qp(&img_);
        qp.setRenderHint(QPainter::Antialiasing, false);
        qp.setPen(QPen(toQColor(outline), 2));
        qp.setBrush(toQColor(fillColor));
        // The rectangle is one pixel smaller on each side to leave room for the 2-pixel pen.
        qp.drawEllipse(QRect(1, 1, w_ - 2, h_ - 2));
    }

    void drawBackground() {
        // Without a captured background the face colour filled by paint() remains.
        if (isNull(in_.background)) return;
        QPainter qp(&img_);
        qp.drawImage(0, 0, *in_.background);
    }

    // ---- picture ---------------------------------------------------------

    void picture(const QImage& pic, int x, int y, PictureDraw how) {
        // The mask settings are set here for every picture, so callers may pass {} or leave them
        // out.
        how.useMask = in_.useMaskColor;
        how.mask = p_.mask;
        if (scale_ == 1.0) {
            drawPicture({bits_, w_, h_, stride_}, viewOf(pic), x, y, how);
            return;
        }
        // The enlarged temporary lives until the end of this statement, long enough for the view
        // that borrows its pixels.
        drawPicture({bits_, dw_, dh_, stride_}, viewOf(enlarged(pic, x, y)), dev(x), dev(y), how);
    }
    // The picture placed at logical (x, y), one block of device pixels per
    // picture pixel exactly as the primitives lay them out: the mask colour
    // stays exact, so the same pixel rules apply.
    QImage enlarged(const QImage& pic, int x, int y) const {
        // The size depends on the position as well as on the picture: at scale 1.5 a one-pixel
        // picture is 2 device pixels wide at x = 0 but 1 at x = 1. A result therefore cannot be
        // reused at another place.
        QImage big(dev(x + pic.width()) - dev(x), dev(y + pic.height()) - dev(y), QImage::Format_RGB32);
        for (int py = 0; py < pic.height(); ++py) {
            const auto* src = reinterpret_cast<const std::uint32_t*>(pic.constScanLine(py));
            for (int dy = dev(y + py) - dev(y); dy < dev(y + py + 1) - dev(y); ++dy) {
                auto* row = reinterpret_cast<std::uint32_t*>(big.scanLine(dy));
                for (int px = 0; px < pic.width(); ++px)
                    for (int dx = dev(x + px) - dev(x); dx < dev(x + px + 1) - dev(x); ++dx) row[dx] = src[px];
            }
        }
        return big;
    }
    void silhouette(const QImage& pic, int x, int y, Rgb c, bool dark = false) {
        picture(pic, x, y, {dark ? PictureMode::DarkSilhouette : PictureMode::Silhouette, false, false, c});
    }
    // The caption's special effect as silhouettes around (x, y).
    void pictureEffect(const QImage& pic, int x, int y, Rgb base) {
        // Must run before the picture itself, which then covers the middle of the silhouettes.
        Rgb up = p_.shade(base, 40), down = p_.shade(base, -40);
        switch (in_.specialEffect) {
        case 1: silhouette(pic, x + 1, y + 1, down), silhouette(pic, x - 1, y - 1, up); break;
        case 2: silhouette(pic, x + 1, y + 1, up), silhouette(pic, x - 1, y - 1, down); break;
        case 3: silhouette(pic, x + 1, y + 1, down); break;
        default: break;
        }
    }
    // Unlike effectBase(), looks 4 and 14 use the plain face here.
    Rgb pictureEffectBase(bool liftedLook9) const {
        if (look_ == 3) return p_.gradientFace;
        if (liftedLook9 && in_.colorScheme != 2) return p_.selectionFill;
        return p_.face;
    }
    void normalPicture(int x, int y, bool grey, bool blend, bool lifted = false) {
        // Dereferenced without a test: paintPicture() has already returned if there is no normal
        // picture.
        const QImage& pic = *in_.pictureNormal;
        pictureEffect(pic, x, y, pictureEffectBase(lifted));
        picture(pic, x, y, {PictureMode::Own, grey, blend, 0});
    }

    // Chooses picture, offset and mode by state. Without a normal picture nothing appears, even if
    // an over picture is set.
    void paintPicture() {
        if (isNull(in_.pictureNormal)) return;
        const QImage& pic = *in_.pictureNormal;
        const bool hasOver = !isNull(in_.pictureOver);
        const int x = in_.picturePos.x, y = in_.picturePos.y;
        if (!in_.enabled) {
            if (look_ == 3) {
                picture(pic, x + 1, y + 1, {PictureMode::Own, true, false, 0});
            } else if (look_ == 5 || look_ == 6 || look_ == 9) {
                silhouette(pic, x, y, look_ == 9 ? p_.shade(p_.shadow, 13) : p_.shadow, true);
            } else {
                // The highlight silhouette goes down first, one pixel lower right, and the shadow
                // one covers it, matching the embossed caption.
                silhouette(pic, x + 1, y + 1, p_.highlight, true);
                silhouette(pic, x, y, p_.shadow, true);
            }
        } else if (in_.state == SkinState::Pressed) {
            // Look 9 does not use the over picture in any state. Looks 5 and 9 keep the picture
            // still when pressed; the others move it by one pixel like the caption.
            if (!hasOver || look_ == 9) {
                bool still = look_ == 5 || look_ == 9;
                normalPicture(still ? x : x + 1, still ? y : y + 1, false, false);
            } else {
                bool still = look_ == 5;
                picture(*in_.pictureOver, still ? x : x + 1, still ? y : y + 1, {});
            }
        } else if (!over_) {
            // Greyscale applies just while the pointer is away; hovering or pressing brings the
            // colours back.
            normalPicture(x, y, in_.useGreyscale, look_ == 9);
        } else if (look_ == 9) {
            // The picture seems to lift off: at (10, 5) its shadow falls at (11, 6) and the
            // picture itself is drawn at (9, 4).
            silhouette(pic, x + 1, y + 1, p_.shadow);
            normalPicture(x - 1, y - 1, false, false, true);
        } else if (hasOver) {
            picture(*in_.pictureOver, x, y, {});
        } else {
            normalPicture(x, y, false, false);
        }
    }

    QImage& img_;
    // Points into img_. Taking a shared copy of img_ while painting could make the next QPainter
    // detach it, and direct writes would then go to the old pixels.
    std::uint32_t* bits_;
    int stride_;
    // Must stay declared before w_ and h_, because their initialisers call logical(), which reads
    // it.
    double scale_;
    int w_, h_, dw_, dh_;
    const SkinPalette& p_;
    const SkinPaintInput& in_;
    SkinRect normal_, moved_;
    int look_;
    bool over_, focus_;
    Caption lastCaption_ = Caption::None;
};

}  // namespace

void paintSkinButton(QImage& target, const SkinPalette& palette, const SkinPaintInput& in) {
    if (target.isNull() || target.width() < 1 || target.height() < 1) return;
    // The painter writes 32-bit words, so other formats are converted first. This replaces the
    // caller's image, and it must happen before the painter takes its pointer.
    if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32)
        target = target.convertToFormat(QImage::Format_RGB32);
    ButtonPainter(target, palette, in).paint();
}

}  // namespace vv::controls
