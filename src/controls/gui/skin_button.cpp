/*
 * Draws a skinned push button into an off-screen buffer and turns Qt input into the button's own
 * signals. A typical setter stores its value, emits propertyChanged and reruns the stages that
 * depend on it: rebuildPalette for colours, prepareImages for pictures, relayout for geometry and
 * window mask, and last paintState. paintState decides whether drawing is due, render fills
 * buffer_ and paintEvent copies it to the screen. Clicks from the mouse, the access key or click()
 * pass through platformClick to activate, while a released space bar calls activate directly.
 */
#include "controls/gui/skin_button.h"

#include "controls/gui/skin_button_accessible.h"
#include "controls/gui/skin_picture_codec.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <cmath>
#include <utility>

namespace vv::controls {

namespace {

// The hover timer polls for the pointer leaving. It starts when the pointer enters and stops on
// the tick that finds it gone, so an untouched button costs nothing.
constexpr int kHoverIntervalMs = 3;

// Mouse buttons as the events report them: 1 left, 2 right, 4 middle.
int buttonCode(Qt::MouseButtons b) {
    // Takes a single button or a set of held ones; left and middle together give 5.
    int code = 0;
    if (b & Qt::LeftButton) code |= 1;
    if (b & Qt::RightButton) code |= 2;
    if (b & Qt::MiddleButton) code |= 4;
    return code;
}

int shiftCode(Qt::KeyboardModifiers m) {
    // The bits add up: Shift with Ctrl gives 3.
    int code = 0;
    if (m & Qt::ShiftModifier) code |= 1;
    if (m & Qt::ControlModifier) code |= 2;
    if (m & Qt::AltModifier) code |= 4;
    return code;
}

// Key codes as the events report them (the desktop's virtual-key numbers),
// so handlers written against them keep working.
int keyCode(const QKeyEvent* e) {
    int k = e->key();
    // Qt numbers digits and letters by their ASCII capitals, which are the virtual-key numbers
    // too, so they pass unchanged.
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z)) return k;
    // F5 becomes 112 + 4 = 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Space: return 32;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return k & 0xFFFF;
    }
}

// applyCursor deals with 0 and 99 before calling this; a value without a case, such as 1, gives
// the arrow.
Qt::CursorShape cursorShape(int pointer) {
    switch (pointer) {
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5: case 15: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}

// Icons and pictures with transparency are first flattened onto the mask
// colour, so that their transparent parts are skipped like masked pixels.
QImage preparePicture(const QImage& src, Rgb mask) {
    if (src.isNull()) return {};
    // Without an alpha channel there is nothing to flatten, but the format is still unified, so a
    // picture that is not null comes back as RGB32.
    if (!src.hasAlphaChannel()) return src.convertToFormat(QImage::Format_RGB32);
    QImage out(src.size(), QImage::Format_RGB32);
    out.fill(toQColor(mask));
    QPainter p(&out);
    p.drawImage(0, 0, src);
    return out;
}

}  // namespace

// Drops single ampersands and turns a doubled one into a plain one: "Save && E&xit" becomes "Save
// & Exit". A lone ampersand at the end vanishes.
QString stripMnemonic(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // The extra ++i steps over the second ampersand, which would otherwise be read as the
            // start of another mnemonic.
            if (i + 1 < caption.size() && caption[i + 1] == u'&') out += u'&', ++i;
            continue;
        }
        out += caption[i];
    }
    return out;
}

SkinButton::SkinButton(QWidget* parent)
    : QWidget(parent) {
    installSkinButtonAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking Qt reports moves just while a button is held, and the hover in
    // mouseMoveEvent would not start.
    setMouseTracking(true);
    // paintEvent covers the widget with the opaque buffer, so Qt need not erase the background
    // first, which would flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    hoverTimer_.setInterval(kHoverIntervalMs);
    hoverTimer_.setTimerType(Qt::PreciseTimer);
    connect(&hoverTimer_, &QTimer::timeout, this, &SkinButton::onHoverTick);
    rebuildPalette();
    relayout();
}

SkinButton::~SkinButton() {
    // With painting off, a paintState call during teardown returns before it renders.
    paintingEnabled_ = false;
    hoverTimer_.stop();
}

void SkinButton::changed(const char* key) { emit propertyChanged(QString::fromLatin1(key)); }

// ---- property setters -------------------------------------------------------

void SkinButton::setBackColor(OleColor c) {
    settings_.backColor = c;
    // In design mode the hover colour follows the normal one, so a different BackOver has to be
    // set after BackColor.
    if (designMode_) settings_.backOver = c;
    changed("BCOL");
    rebuildPalette();
    // Forced, because state and caption are unchanged and paintState would otherwise return early.
    paintState(lastState_, true);
}
void SkinButton::setBackOver(OleColor c) {
    settings_.backOver = c;
    changed("BCOLO");
    rebuildPalette();
    paintState(lastState_, true);
}
void SkinButton::setForeColor(OleColor c) {
    settings_.foreColor = c;
    if (designMode_) settings_.foreOver = c;
    changed("FCOL");
    rebuildPalette();
    paintState(lastState_, true);
}
void SkinButton::setForeOver(OleColor c) {
    settings_.foreOver = c;
    changed("FCOLO");
    rebuildPalette();
    paintState(lastState_, true);
}
void SkinButton::setMaskColor(OleColor c) {
    settings_.maskColor = c;
    changed("MCOL");
    rebuildPalette();
    // The prepared pictures have the old mask colour in their transparent parts, so they are
    // flattened again before painting.
    prepareImages();
    paintState(lastState_, true);
}

void SkinButton::setButtonType(int type) {
    // A type outside 1 to 14 is ignored without a signal, and the current look stays.
    if (type < 1 || type > 14) return;
    settings_.buttonType = type;
    changed("BTYPE");
    // This goes through setFontQuietly, so the font changes without a FONT notification.
    if (type == 5 && designMode_) setFontBold(true);
    // Look 11 works from a copy of what lies behind the button. A hidden button takes that copy in
    // showEvent instead.
    if (type == 11 && isVisible()) captureBackground();
    rebuildPalette();  // the gradient face depends on the look
    relayout();
    paintState(lastState_, true);
}
void SkinButton::setColorScheme(int scheme) {
    settings_.colorScheme = scheme;
    changed("COLTYPE");
    rebuildPalette();
    paintState(SkinState::Normal, true);
}
void SkinButton::setSoftBevel(bool on) {
    settings_.softBevel = on;
    changed("SOFT");
    rebuildPalette();
    paintState(lastState_, true);
}
void SkinButton::setSpecialEffect(int effect) {
    settings_.specialEffect = effect;
    changed("FX");
    paintState(lastState_, true);
}
void SkinButton::setShowFocusRect(bool on) {
    settings_.showFocusRect = on;
    changed("FOCUSR");
    paintState(lastState_, true);
}
void SkinButton::setDisplayAsDefault(bool on) {
    displayAsDefault_ = on;
    // Look 14 measures its caption in bold while it is the default, so the caption rectangle has
    // to be renewed before painting.
    if (settings_.buttonType == 14) relayout();
    paintState(lastState_, true);
}

void SkinButton::setCaption(const QString& caption) {
    caption_ = caption;
    changed("TX");
    updateAccessKey();
    relayout();
    // Not forced: paintState compares the caption with the last one painted, so a new text is
    // drawn, while the same text on a button already in its normal state costs no drawing.
    paintState(SkinState::Normal);
    QAccessibleEvent ev(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&ev);
}

void SkinButton::setFontQuietly(const QFont& f) {
    // setFont delivers FontChange before it returns, and changeEvent reads this flag there: layout
    // and repaint still happen, the FONT signal does not.
    fontQuiet_ = true;
    setFont(f);
    fontQuiet_ = false;
}
void SkinButton::setFontBold(bool on) {
    QFont f = font();
    f.setBold(on);
    setFontQuietly(f);
}
void SkinButton::setFontItalic(bool on) {
    QFont f = font();
    f.setItalic(on);
    setFontQuietly(f);
}
void SkinButton::setFontUnderline(bool on) {
    QFont f = font();
    f.setUnderline(on);
    setFontQuietly(f);
}
// 8.5 points are reported as 8 and 9.5 as 10.
int SkinButton::fontSize() const {
    // Ties round to even, as the original runtime converts sizes.
    return static_cast<int>(std::nearbyint(font().pointSizeF()));
}
void SkinButton::setFontSize(double points) {
    // Written as a negated test so that NaN is refused too; points <= 0 would let it through.
    if (!(points > 0)) return;
    QFont f = font();
    f.setPointSizeF(points);
    setFontQuietly(f);
}
void SkinButton::setFontName(const QString& name) {
    QFont f = font();
    f.setFamilies({name});
    setFontQuietly(f);
}

void SkinButton::setMousePointer(int pointer) {
    settings_.mousePointer = pointer;
    changed("MPTR");
    applyCursor();
}
void SkinButton::setMouseIcon(const QImage& icon) {
    mouseIcon_ = icon;
    changed("MICON");
    applyCursor();
}
void SkinButton::setHandPointer(bool on) {
    settings_.handPointer = on;
    // Turning the hand off also drops a custom icon and returns the pointer to 1, the arrow.
    if (!on) mouseIcon_ = QImage();
    settings_.mousePointer = on ? 99 : 1;
    changed("HAND");
    applyCursor();
}
void SkinButton::applyCursor() {
    // 0 means no cursor of its own, so the widget shows its parent's. 99 means a custom one, where
    // the hand wins over the icon; other values go through cursorShape.
    if (settings_.mousePointer == 0) {
        unsetCursor();
    } else if (settings_.mousePointer == 99) {
        if (settings_.handPointer) setCursor(Qt::PointingHandCursor);
        else if (!mouseIcon_.isNull()) setCursor(QCursor(QPixmap::fromImage(mouseIcon_)));
        else unsetCursor();
    } else {
        setCursor(cursorShape(settings_.mousePointer));
    }
}

void SkinButton::setPictureNormal(const QImage& picture) {
    pictureNormal_ = picture;
    changed("PICN");
    prepareImages();
    relayout();
    paintState(lastState_, true);
}
void SkinButton::setPictureOver(const QImage& picture) {
    pictureOver_ = picture;
    changed("PICO");
    prepareImages();
    // Away from the pointer no repaint is needed, as entering the button forces one.
    if (mouseOver_) paintState(lastState_, true);
}
void SkinButton::setPicturePosition(int position) {
    if (position < 0 || position > 4) return;
    settings_.picturePosition = position;
    changed("PICPOS");
    relayout();
    paintState(lastState_, true);
}
void SkinButton::setUseMaskColor(bool on) {
    settings_.useMaskColor = on;
    changed("UMCOL");
    if (!pictureNormal_.isNull()) paintState(lastState_, true);
}
void SkinButton::setUseGreyscale(bool on) {
    settings_.useGreyscale = on;
    changed("NGREY");
    if (!pictureNormal_.isNull()) paintState(lastState_, true);
}
void SkinButton::setCheckBoxBehaviour(bool on) {
    settings_.checkBoxBehaviour = on;
    changed("CHECK");
    paintState(SkinState::Normal, true);
}
void SkinButton::setValue(bool on) {
    settings_.value = on;
    changed("VALUE");
    // The value shows just in check box mode, since paintState tests both settings.
    if (settings_.checkBoxBehaviour) paintState(SkinState::Normal, true);
    QAccessible::State st;
    // In a state change event the flag names which state changed, not its new value, so it is set
    // when unchecking as well.
    st.checked = true;
    QAccessibleStateChangeEvent ev(this, st);
    QAccessible::updateAccessibility(&ev);
}

// Has to run after a change of the mask colour or of either picture, because render uses these
// flattened copies and not the originals.
void SkinButton::prepareImages() {
    Rgb mask = toRgb(settings_.maskColor);
    preparedNormal_ = preparePicture(pictureNormal_, mask);
    preparedOver_ = preparePicture(pictureOver_, mask);
}

// ---- methods -------------------------------------------------------------

void SkinButton::Refresh() {
    // The background, palette and layout are renewed before painting is switched back on, so one
    // forced paint shows the changes made since DisableRefresh.
    if (settings_.buttonType == 11) captureBackground();
    rebuildPalette();
    relayout();
    paintingEnabled_ = true;
    paintState(lastState_, true);
}

// Setters called from now on still store values and redo palette and layout; paintState alone is
// muted, until Refresh or showEvent.
void SkinButton::DisableRefresh() { paintingEnabled_ = false; }

// ---- stored keys ---------------------------------------------------------

SkinFontSpec SkinButton::fontSpec() const {
    return {fontName().toStdString(), font().pointSizeF(), fontBold(), fontItalic(), fontUnderline()};
}

SkinButtonSettings SkinButton::settings() const {
    // settings_ holds these fields blank, as loadSettings leaves them, so they are filled in from
    // the Qt objects that own them.
    SkinButtonSettings s = settings_;
    s.caption = caption_.toStdString();
    s.enabled = isEnabled();
    s.font = fontSpec();
    s.mouseIcon = pictureToText(mouseIcon_);
    s.pictureNormal = pictureToText(pictureNormal_);
    s.pictureOver = pictureToText(pictureOver_);
    return s;
}

std::vector<std::pair<std::string, std::string>> SkinButton::saveSettings() const {
    return writeStoredSettings(settings());
}

void SkinButton::loadSettings(const std::map<std::string, std::string>& keys) {
    // A fresh struct with just the font taken over, so none of the button's other earlier settings
    // reach the result.
    SkinButtonSettings current;
    current.font = fontSpec();
    SkinButtonSettings s = readStoredSettings(keys, current);
    // Assign directly: one palette, layout and paint at the end instead of one per key.
    caption_ = QString::fromStdString(s.caption);
    mouseIcon_ = pictureFromText(s.mouseIcon);
    pictureNormal_ = pictureFromText(s.pictureNormal);
    pictureOver_ = pictureFromText(s.pictureOver);
    // Kept aside because s is blanked and then moved into settings_ before they are applied.
    const SkinFontSpec loadedFont = s.font;
    const bool enabled = s.enabled;
    // These live only in their Qt form; a second copy here would go stale.
    s.caption.clear();
    s.font = {};
    s.enabled = true;
    s.mouseIcon.clear();
    s.pictureNormal.clear();
    s.pictureOver.clear();
    settings_ = std::move(s);
    // Last, as the font change lays the button out again from the fields above.
    QFont f = font();
    f.setFamilies({QString::fromStdString(loadedFont.name)});
    f.setPointSizeF(loadedFont.size);
    f.setBold(loadedFont.bold);
    f.setItalic(loadedFont.italic);
    f.setUnderline(loadedFont.underline);
    setFontQuietly(f);
    applyCursor();
    setEnabled(enabled);
    prepareImages();
    rebuildPalette();
    relayout();
    updateAccessKey();
    // The font and enabled changes above may already have painted with the old palette, so this
    // forced paint settles the final look.
    paintState(SkinState::Normal, true);
}

// ---- layout, palette, painting --------------------------------------------

void SkinButton::relayout() {
    // While captureBackground has the parent render, geometry and mask stay as they are.
    if (capturing_) return;
    const int w = width(), h = height();
    focusRect_ = focusRect(settings_.buttonType, w, h);
    const int pw = pictureNormal_.isNull() ? 0 : pictureNormal_.width();
    const int ph = pictureNormal_.isNull() ? 0 : pictureNormal_.height();
    SkinRect area = captionArea(settings_.picturePosition, w, h, pw, ph);
    // Look 14 draws its caption bold while displayed as default: measure it so.
    QFont measureFont = font();
    // The condition matches what render passes as displayAsDefault; if the two differed, the bold
    // caption could outgrow its rectangle.
    if (settings_.buttonType == 14 && (displayAsDefault_ || focused_)) measureFont.setBold(true);
    QFontMetrics fm(measureFont);
    // A button smaller than its margins could give a negative area, hence the clamps.
    // TextShowMnemonic keeps the ampersand out of the measured width.
    QRect measured = fm.boundingRect(QRect(area.left, area.top, std::max(0, area.width()), std::max(0, area.height())),
                                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic,
                                     caption_);
    if (caption_.isEmpty()) measured = QRect(area.left, area.top, 0, 0);
    // SkinRect edges are exclusive: left 4 and width 20 give right 24, where QRect::right() would
    // say 23.
    SkinRect m{area.left, area.top, area.left + measured.width(), area.top + measured.height()};
    captionRect_ = placeCaption(m, settings_.picturePosition, w, h, pw, ph);
    if (!pictureNormal_.isNull()) {
        // A caption of blanks counts as no caption when the picture is placed. The position also
        // depends on captionRect_, so the caption is placed first.
        bool blank = caption_.trimmed().isEmpty();
        picturePoint_ = vv::controls::picturePoint(settings_.picturePosition, blank, captionRect_, w, h, pw, ph);
    }
    updateRegion();
}

void SkinButton::updateRegion() {
    const int w = width(), h = height();
    if (w <= 0 || h <= 0) return;
    if (isEllipseRegion(settings_.buttonType)) {
        setMask(QRegion(0, 0, w, h, QRegion::Ellipse));
        return;
    }
    auto rows = regionRows(settings_.buttonType, w, h);
    bool full = true;
    // If h rows all span the full width, the shape is a plain rectangle and needs no mask.
    for (const RowSpan& r : *rows) full = full && r.left == 0 && r.right == w;
    if (full && static_cast<int>(rows->size()) == h) {
        clearMask();
        return;
    }
    QRegion region;
    // Each row becomes a strip one pixel high. Its right edge is exclusive, so a row from 2 to 98
    // is 96 pixels wide.
    for (const RowSpan& r : *rows) region += QRect(r.left, r.y, r.right - r.left, 1);
    setMask(region);
}

void SkinButton::rebuildPalette() {
    PaletteInput in;
    in.colorScheme = settings_.colorScheme;
    in.backColor = settings_.backColor;
    in.backOver = settings_.backOver;
    in.foreColor = settings_.foreColor;
    in.foreOver = settings_.foreOver;
    in.maskColor = settings_.maskColor;
    in.buttonType = settings_.buttonType;
    in.softBevel = settings_.softBevel;
    // The parent window's colours stand for the container's ambient colours.
    const QWidget* host = parentWidget() ? parentWidget() : this;
    QColor back = host->palette().color(host->backgroundRole());
    QColor text = host->palette().color(host->foregroundRole());
    in.parentBack = rgb(back.red(), back.green(), back.blue());
    in.parentText = rgb(text.red(), text.green(), text.blue());
    palette_ = buildPalette(in);
    // The hover palette uses the same inputs with BackOver as the face colour, so render can
    // switch between the two without rebuilding.
    in.backColor = settings_.backOver;
    paletteOver_ = buildPalette(in);
}

void SkinButton::paintState(SkinState state, bool force) {
    // A checked check box is drawn pressed whatever state the caller asks for.
    if (settings_.checkBoxBehaviour && settings_.value) state = SkinState::Pressed;
    if (!force && hasPainted_ && state == lastState_ && caption_ == lastCaption_) return;
    // Returns before lastState_ and lastCaption_ are recorded, so a request made while painting is
    // off is not mistaken for one already drawn.
    if (height() == 0 || !paintingEnabled_) return;
    lastState_ = state;
    lastCaption_ = caption_;
    render();
    update();
}

// The buffer holds one pixel per device pixel of the screen the button is on,
// so a high-density screen gets a sharp button rather than a stretched one.
QSize SkinButton::deviceSize() const {
    const qreal ratio = devicePixelRatioF();
    // A width of 101 at a ratio of 1.5 is 151.5 and becomes 152 device pixels.
    return QSize(qRound(width() * ratio), qRound(height() * ratio));
}

void SkinButton::render() {
    if (width() <= 0 || height() <= 0) return;
    if (buffer_.size() != deviceSize() || buffer_.devicePixelRatio() != devicePixelRatioF()) {
        buffer_ = QImage(deviceSize(), QImage::Format_RGB32);
        // With the ratio set on the image, painters on it keep working in logical coordinates.
        buffer_.setDevicePixelRatio(devicePixelRatioF());
    }
    SkinPaintInput in;
    in.buttonType = settings_.buttonType;
    in.colorScheme = settings_.colorScheme;
    in.state = lastState_;
    in.enabled = isEnabled();
    in.mouseOver = mouseOver_;
    in.hasFocus = focused_;
    in.showFocusRect = settings_.showFocusRect;
    // As desktop push buttons do, the focused button shows itself as the default one.
    in.displayAsDefault = displayAsDefault_ || focused_;
    in.specialEffect = settings_.specialEffect;
    in.picturePosition = settings_.picturePosition;
    in.useGreyscale = settings_.useGreyscale;
    in.useMaskColor = settings_.useMaskColor;
    in.caption = caption_;
    in.font = font();
    in.captionRect = captionRect_;
    in.focusRect = focusRect_;
    in.picturePos = picturePoint_;
    // The images are lent by pointer and stay owned by the button, which outlives the call below.
    in.pictureNormal = &preparedNormal_;
    in.pictureOver = &preparedOver_;
    in.background = &background_;
    // Scheme 2 paints a hovered button from BackOver.
    const SkinPalette& pal = (mouseOver_ && settings_.colorScheme == 2) ? paletteOver_ : palette_;
    paintSkinButton(buffer_, pal, in);
    hasPainted_ = true;
}

void SkinButton::paintEvent(QPaintEvent*) {
    if (capturing_) return;  // the parent is being copied from under us
    // A move to a screen of another density shows here first.
    if (buffer_.size() != deviceSize() || buffer_.devicePixelRatio() != devicePixelRatioF()) {
        // The copied background still has the old density, so it is taken again before render
        // draws on it.
        if (settings_.buttonType == 11 && background_.devicePixelRatio() != devicePixelRatioF()) captureBackground();
        // Called directly rather than through paintState, so the last state is redrawn even while
        // painting is disabled.
        render();
    }
    QPainter p(this);
    p.drawImage(0, 0, buffer_);
}

void SkinButton::captureBackground() {
    QWidget* host = parentWidget();
    // Without a parent or an area there is nothing to copy, and the previous background stays.
    if (!host || width() <= 0 || height() <= 0) return;
    // Painting nothing while the parent renders leaves its own pixels (and
    // those of the siblings below) where the button is.
    capturing_ = true;
    QImage copy(deviceSize(), QImage::Format_RGB32);
    copy.setDevicePixelRatio(devicePixelRatioF());
    copy.fill(host->palette().color(host->backgroundRole()));
    // The region is in the parent's coordinates, and its top left corner lands at (0, 0) of the
    // copy. DrawChildren brings in the siblings too.
    host->render(&copy, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    capturing_ = false;
    background_ = copy;
}

// ---- lifecycle --------------------------------------------------------------

void SkinButton::resizeEvent(QResizeEvent*) {
    if (capturing_) return;
    // Comes before painting, as render reads the caption, focus and picture positions computed
    // here.
    relayout();
    if (height() != 0) paintState(SkinState::Normal, true);
}

void SkinButton::showEvent(QShowEvent*) {
    // Taken before the first paint, since the parent may have changed while the button was hidden;
    // the palette is rebuilt below for the same reason.
    if (settings_.buttonType == 11) captureBackground();
    paintingEnabled_ = true;
    rebuildPalette();
    paintState(SkinState::Normal, true);
}

void SkinButton::hideEvent(QHideEvent*) {
    // The hover timer runs on: its next tick finds the pointer no longer
    // over a hidden button and raises MouseOut, so a handler that hid the
    // button under the pointer still hears that the mouse has left.
    paintingEnabled_ = false;
}

void SkinButton::changeEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::EnabledChange:
        changed("ENAB");
        // A disabled button gets no mouse events, so the hover flag and its
        // timer are left alone: re-enabled under a resting pointer it shows
        // its hot look again, and a pointer that left meanwhile raised
        // MouseOut from the timer.
        paintState(SkinState::Normal, true);
        break;
    case QEvent::FontChange:
        if (!fontQuiet_) changed("FONT");
        relayout();
        paintState(lastState_, true);
        break;
    case QEvent::PaletteChange:
    case QEvent::ParentChange:
        // rebuildPalette reads the parent's colours, so a new parent or palette asks for new
        // shades; scheme 2 sits this out.
        if (settings_.colorScheme != 2) {
            rebuildPalette();
            paintState(lastState_, true);
        }
        break;
    default: break;
    }
    QWidget::changeEvent(e);
}

// ---- access key and accessibility -------------------------------------------

void SkinButton::updateAccessKey() {
    // The old key is released first, or it would go on triggering the button beside the new one.
    // An id of 0 means none is held.
    if (shortcutId_) releaseShortcut(shortcutId_), shortcutId_ = 0;
    accessKey_.clear();
    std::u16string text = caption_.toStdU16String();
    if (auto i = accessKeyIndex(text)) {
        // If the index for "E&xit" is 2, the key is "x" and the shortcut Alt+x.
        accessKey_ = QString(QChar(text[*i])).toLower();
        shortcutId_ = grabShortcut(QKeySequence(QStringLiteral("Alt+") + accessKey_));
    }
}

bool SkinButton::event(QEvent* e) {
    if (e->type() == QEvent::Shortcut) {
        auto* se = static_cast<QShortcutEvent*>(e);
        // The test against 0 keeps a button without an access key from answering.
        if (se->shortcutId() == shortcutId_ && shortcutId_ != 0) {
            click();
            return true;
        }
    }
    return QWidget::event(e);
}

// ---- mouse ------------------------------------------------------------------

bool SkinButton::containsPoint(const QPoint& p) const {
    if (!rect().contains(p)) return false;
    QRegion m = mask();
    // An empty mask means that none is set, as after clearMask, so the whole rectangle counts as
    // the button.
    return m.isEmpty() || m.contains(p);
}

bool SkinButton::isPointerOver() const {
    if (!isVisible()) return false;
    // When a probe is set, its answer replaces the look-up of the real cursor.
    if (pointerProbe_) return pointerProbe_();
    QWidget* under = QApplication::widgetAt(QCursor::pos());
    // A child widget under the pointer counts as the button.
    return under == this || (under && isAncestorOf(under));
}

void SkinButton::mousePressEvent(QMouseEvent* e) {
    const int button = buttonCode(e->button());
    emit MouseDown(button, shiftCode(e->modifiers()), e->position().x(), e->position().y());
    // platformClick checks this later, so a right or middle press ends without Click.
    lastButton_ = button;
    pressedHere_ = true;
    // The right button raises its signals but leaves the look alone, here and on release.
    if (button != 2) paintState(SkinState::Pressed);
}

void SkinButton::mouseReleaseEvent(QMouseEvent* e) {
    const int button = buttonCode(e->button());
    emit MouseUp(button, shiftCode(e->modifiers()), e->position().x(), e->position().y());
    if (button != 2) paintState(SkinState::Normal);
    // The platform reports a click for a press and release over the button;
    // the release that ends a double click is not one.
    const bool click = pressedHere_ && containsPoint(e->position().toPoint());
    // Cleared before the click handlers run, so each press yields at most one click.
    pressedHere_ = false;
    if (click) platformClick();
}

void SkinButton::mouseMoveEvent(QMouseEvent* e) {
    const Qt::MouseButtons held = e->buttons();
    emit MouseMove(buttonCode(held), shiftCode(e->modifiers()), e->position().x(), e->position().y());
    // With a button other than the left one held, the move is reported but look and hover stay as
    // they are.
    if (held & ~Qt::MouseButtons(Qt::LeftButton)) return;
    if (!containsPoint(e->position().toPoint())) {
        // Dragged off with the button held: show it released, as users expect.
        paintState(SkinState::Normal);
        return;
    }
    // Hover begins on a move with no button held, so dragging in from elsewhere does not raise
    // MouseOver.
    if (held == Qt::NoButton && !mouseOver_) {
        hoverTimer_.start();
        mouseOver_ = true;
        // Forced because the state may already be Normal; what changed is mouseOver_, which
        // paintState does not compare.
        paintState(SkinState::Normal, true);
        emit MouseOver();
    }
    if (held & Qt::LeftButton) {
        // The flag is up just for this paint, so the pressed look is drawn as hovered; the next
        // move with no button held counts as a fresh entry.
        mouseOver_ = true;
        paintState(SkinState::Pressed);
        mouseOver_ = false;
    }
}

void SkinButton::mouseDoubleClickEvent(QMouseEvent*) {
    // pressedHere_ is not set on this path, which is why the release that follows raises MouseUp
    // without a click.
    if (lastButton_ != 1) return;
    // Treated as a left press at (0, 0); the implicit grab of the press
    // brings the release back here.
    emit MouseDown(1, 0, 0.0f, 0.0f);
    paintState(SkinState::Pressed);
}

void SkinButton::onHoverTick() {
    if (isPointerOver()) return;
    // Timer, flag and look are settled before MouseOut is raised, so its handler meets a button
    // already back to normal.
    hoverTimer_.stop();
    mouseOver_ = false;
    paintState(SkinState::Normal, true);
    emit MouseOut();
}

void SkinButton::click() {
    // Stands in for a left press, so an earlier right press cannot make platformClick drop the
    // call.
    lastButton_ = 1;
    platformClick();
}

void SkinButton::platformClick() {
    if (lastButton_ != 1 || !isEnabled()) return;
    activate();
}

void SkinButton::activate() {
    // The value flips before Click is emitted, so a handler reads the new one.
    if (settings_.checkBoxBehaviour) setValue(!settings_.value);
    paintState(SkinState::Normal);
    // Paints at once instead of waiting for the event loop, so the button looks released even if a
    // Click handler runs long.
    repaint();
    emit Click();
}

// ---- keyboard and focus --------------------------------------------------------

void SkinButton::keyPressEvent(QKeyEvent* e) {
    const int code = keyCode(e);
    emit KeyDown(code, shiftCode(e->modifiers()));
    lastKey_ = code;
    switch (code) {
    case 32: paintState(SkinState::Pressed); break;
    // Left and up move the focus back, right and down move it forward.
    case 37: case 38: focusNextPrevChild(false); break;
    case 39: case 40: focusNextPrevChild(true); break;
    default:
        // Keys the button has no use for go on to its window (Esc, Enter,
        // the window's own keys), as they would past a platform button.
        e->ignore();
        break;
    }
    const QString text = e->text();
    // Follows KeyDown, and just for keys that yield exactly one character; Shift or an arrow
    // raises no KeyPress.
    if (text.size() == 1) emit KeyPress(text[0].unicode());
}

void SkinButton::keyReleaseEvent(QKeyEvent* e) {
    // A held key repeats its key-down only; the release comes once.
    if (e->isAutoRepeat()) return;
    const int code = keyCode(e);
    emit KeyUp(code, shiftCode(e->modifiers()));
    if (code != 32) {
        e->ignore();
        return;
    }
    // Space down, A down, space up gives no click, since the last key pressed was A. A space
    // pressed on another widget and released here does not count by itself either.
    if (lastKey_ == 32) activate();
}

void SkinButton::focusInEvent(QFocusEvent* e) {
    focused_ = true;
    // focused_ is set first because relayout reads it to measure look 14 in bold.
    if (settings_.buttonType == 14) relayout();
    paintState(lastState_, true);
    QWidget::focusInEvent(e);
}

void SkinButton::focusOutEvent(QFocusEvent* e) {
    focused_ = false;
    // Back to the regular weight, unless the button is set as the default.
    if (settings_.buttonType == 14) relayout();
    paintState(lastState_, true);
    QWidget::focusOutEvent(e);
}

}  // namespace vv::controls
