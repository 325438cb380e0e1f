#include "controls/gui/skin_button.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <cmath>
#include <fstream>
#include <iterator>

namespace vv::controls {

namespace {

constexpr int kHoverIntervalMs = 3;
constexpr char kPngPrefix[] = "data:image/png;base64,";

// Mouse buttons as the events report them: 1 left, 2 right, 4 middle.
int buttonCode(Qt::MouseButtons b) {
    int code = 0;
    if (b & Qt::LeftButton) code |= 1;
    if (b & Qt::RightButton) code |= 2;
    if (b & Qt::MiddleButton) code |= 4;
    return code;
}

int shiftCode(Qt::KeyboardModifiers m) {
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
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z)) return k;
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

QImage pictureFromText(const std::string& text) {
    if (text.empty()) return {};
    QByteArray data;
    if (text.rfind(kPngPrefix, 0) == 0) {
        data = QByteArray::fromBase64(QByteArray::fromStdString(text.substr(sizeof kPngPrefix - 1)));
    } else {
        // A file path: read as bytes so that any file name works.
        std::ifstream in(text, std::ios::binary);
        if (!in) return {};
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        data = QByteArray::fromStdString(bytes);
    }
    return QImage::fromData(data);
}

std::string pictureToText(const QImage& img) {
    if (img.isNull()) return {};
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return kPngPrefix + png.toBase64().toStdString();
}

// Icons and pictures with transparency are first flattened onto the mask
// colour, so that their transparent parts are skipped like masked pixels.
QImage preparePicture(const QImage& src, Rgb mask) {
    if (src.isNull()) return {};
    if (!src.hasAlphaChannel()) return src.convertToFormat(QImage::Format_RGB32);
    QImage out(src.size(), QImage::Format_RGB32);
    out.fill(toQColor(mask));
    QPainter p(&out);
    p.drawImage(0, 0, src);
    return out;
}

class SkinButtonAccessible : public QAccessibleWidget {
public:
    explicit SkinButtonAccessible(SkinButton* b) : QAccessibleWidget(b, QAccessible::Button) {
        addControllingSignal(QStringLiteral("Click()"));
    }
    SkinButton* button() const { return static_cast<SkinButton*>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            QString name = button()->accessibleName();
            return name.isEmpty() ? stripMnemonic(button()->caption()) : name;
        }
        if (t == QAccessible::Accelerator && !button()->accessKey().isEmpty())
            return QStringLiteral("Alt+") + button()->accessKey().toUpper();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (button()->checkBoxBehaviour()) {
            s.checkable = true;
            s.checked = button()->value();
        }
        s.pressed = button()->isPressedPainted();
        return s;
    }
    QStringList actionNames() const override {
        return button()->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& action) override {
        if (action == pressAction() && button()->isEnabled())
            button()->click();
    }
};

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("vv::controls::SkinButton") && object && object->isWidgetType())
        return new SkinButtonAccessible(static_cast<SkinButton*>(object));
    return nullptr;
}

}  // namespace

QString stripMnemonic(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') out += u'&', ++i;
            continue;
        }
        out += caption[i];
    }
    return out;
}

SkinButton::SkinButton(QWidget* parent)
    : QWidget(parent),
      backColor_(systemColorRef(kSysButtonFace)),
      backOver_(systemColorRef(kSysButtonFace)),
      foreColor_(systemColorRef(kSysButtonText)),
      foreOver_(systemColorRef(kSysButtonText)) {
    static const bool factoryInstalled = (QAccessible::installFactory(accessibleFactory), true);
    (void)factoryInstalled;
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hoverTimer_.setInterval(kHoverIntervalMs);
    hoverTimer_.setTimerType(Qt::PreciseTimer);
    connect(&hoverTimer_, &QTimer::timeout, this, &SkinButton::onHoverTick);
    rebuildPalette();
    relayout();
}

SkinButton::~SkinButton() {
    paintingEnabled_ = false;
    hoverTimer_.stop();
}

void SkinButton::changed(const char* key) { emit propertyChanged(QString::fromLatin1(key)); }

// ---- property setters -------------------------------------------------------

void SkinButton::setBackColor(OleColor c) {
    backColor_ = c;
    if (designMode_) backOver_ = c;
    changed("BCOL");
    rebuildPalette();
    paintState(lastState_, true);
}
void SkinButton::setBackOver(OleColor c) {
    backOver_ = c;
    changed("BCOLO");
    rebuildPalette();
    paintState(lastState_, true);
}
void SkinButton::setForeColor(OleColor c) {
    foreColor_ = c;
    if (designMode_) foreOver_ = c;
    changed("FCOL");
    rebuildPalette();
    paintState(lastState_, true);
}
void SkinButton::setForeOver(OleColor c) {
    foreOver_ = c;
    changed("FCOLO");
    rebuildPalette();
    paintState(lastState_, true);
}
void SkinButton::setMaskColor(OleColor c) {
    maskColor_ = c;
    changed("MCOL");
    rebuildPalette();
    prepareImages();
    paintState(lastState_, true);
}

void SkinButton::setButtonType(int type) {
    if (type < 1 || type > 14) return;
    buttonType_ = type;
    changed("BTYPE");
    if (type == 5 && designMode_) setFontBold(true);
    if (type == 11 && isVisible()) captureBackground();
    rebuildPalette();  // the gradient face depends on the look
    relayout();
    paintState(lastState_, true);
}
void SkinButton::setColorScheme(int scheme) {
    colorScheme_ = scheme;
    changed("COLTYPE");
    rebuildPalette();
    paintState(SkinState::Normal, true);
}
void SkinButton::setSoftBevel(bool on) {
    softBevel_ = on;
    changed("SOFT");
    rebuildPalette();
    paintState(lastState_, true);
}
void SkinButton::setSpecialEffect(int effect) {
    specialEffect_ = effect;
    changed("FX");
    paintState(lastState_, true);
}
void SkinButton::setShowFocusRect(bool on) {
    showFocusRect_ = on;
    changed("FOCUSR");
    paintState(lastState_, true);
}
void SkinButton::setDisplayAsDefault(bool on) {
    displayAsDefault_ = on;
    if (buttonType_ == 14) relayout();
    paintState(lastState_, true);
}

void SkinButton::setCaption(const QString& caption) {
    caption_ = caption;
    changed("TX");
    updateAccessKey();
    relayout();
    paintState(SkinState::Normal);
    QAccessibleEvent ev(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&ev);
}

void SkinButton::setFontQuietly(const QFont& f) {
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
int SkinButton::fontSize() const {
    // Ties round to even, as the original runtime converts sizes.
    return static_cast<int>(std::nearbyint(font().pointSizeF()));
}
void SkinButton::setFontSize(double points) {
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
    mousePointer_ = pointer;
    changed("MPTR");
    applyCursor();
}
void SkinButton::setMouseIcon(const QImage& icon) {
    mouseIcon_ = icon;
    changed("MICON");
    applyCursor();
}
void SkinButton::setHandPointer(bool on) {
    handPointer_ = on;
    if (!on) mouseIcon_ = QImage();
    mousePointer_ = on ? 99 : 1;
    changed("HAND");
    applyCursor();
}
void SkinButton::applyCursor() {
    if (mousePointer_ == 0) {
        unsetCursor();
    } else if (mousePointer_ == 99) {
        if (handPointer_) setCursor(Qt::PointingHandCursor);
        else if (!mouseIcon_.isNull()) setCursor(QCursor(QPixmap::fromImage(mouseIcon_)));
        else unsetCursor();
    } else {
        setCursor(cursorShape(mousePointer_));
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
    if (mouseOver_) paintState(lastState_, true);
}
void SkinButton::setPicturePosition(int position) {
    if (position < 0 || position > 4) return;
    picturePosition_ = position;
    changed("PICPOS");
    relayout();
    paintState(lastState_, true);
}
void SkinButton::setUseMaskColor(bool on) {
    useMaskColor_ = on;
    changed("UMCOL");
    if (!pictureNormal_.isNull()) paintState(lastState_, true);
}
void SkinButton::setUseGreyscale(bool on) {
    useGreyscale_ = on;
    changed("NGREY");
    if (!pictureNormal_.isNull()) paintState(lastState_, true);
}
void SkinButton::setCheckBoxBehaviour(bool on) {
    checkBoxBehaviour_ = on;
    changed("CHECK");
    paintState(SkinState::Normal, true);
}
void SkinButton::setValue(bool on) {
    value_ = on;
    changed("VALUE");
    if (checkBoxBehaviour_) paintState(SkinState::Normal, true);
    QAccessible::State st;
    st.checked = true;
    QAccessibleStateChangeEvent ev(this, st);
    QAccessible::updateAccessibility(&ev);
}

void SkinButton::prepareImages() {
    Rgb mask = toRgb(maskColor_);
    preparedNormal_ = preparePicture(pictureNormal_, mask);
    preparedOver_ = preparePicture(pictureOver_, mask);
}

// ---- methods -------------------------------------------------------------

void SkinButton::Refresh() {
    if (buttonType_ == 11) captureBackground();
    rebuildPalette();
    relayout();
    paintingEnabled_ = true;
    paintState(lastState_, true);
}

void SkinButton::DisableRefresh() { paintingEnabled_ = false; }

// ---- stored keys ---------------------------------------------------------

SkinFontSpec SkinButton::fontSpec() const {
    return {fontName().toStdString(), font().pointSizeF(), fontBold(), fontItalic(), fontUnderline()};
}

SkinButtonSettings SkinButton::settings() const {
    SkinButtonSettings s;
    s.buttonType = buttonType_;
    s.caption = caption_.toStdString();
    s.enabled = isEnabled();
    s.font = fontSpec();
    s.colorScheme = colorScheme_;
    s.showFocusRect = showFocusRect_;
    s.backColor = backColor_;
    s.backOver = backOver_;
    s.foreColor = foreColor_;
    s.foreOver = foreOver_;
    s.maskColor = maskColor_;
    s.mousePointer = mousePointer_;
    s.mouseIcon = pictureToText(mouseIcon_);
    s.pictureNormal = pictureToText(pictureNormal_);
    s.pictureOver = pictureToText(pictureOver_);
    s.useMaskColor = useMaskColor_;
    s.softBevel = softBevel_;
    s.picturePosition = picturePosition_;
    s.useGreyscale = useGreyscale_;
    s.specialEffect = specialEffect_;
    s.handPointer = handPointer_;
    s.checkBoxBehaviour = checkBoxBehaviour_;
    s.value = value_;
    return s;
}

std::vector<std::pair<std::string, std::string>> SkinButton::saveSettings() const {
    return writeStoredSettings(settings());
}

void SkinButton::loadSettings(const std::map<std::string, std::string>& keys) {
    SkinButtonSettings current;
    current.font = fontSpec();
    SkinButtonSettings s = readStoredSettings(keys, current);
    // Assign directly: one palette, layout and paint at the end instead of one per key.
    buttonType_ = s.buttonType;
    caption_ = QString::fromStdString(s.caption);
    QFont f = font();
    f.setFamilies({QString::fromStdString(s.font.name)});
    f.setPointSizeF(s.font.size);
    f.setBold(s.font.bold);
    f.setItalic(s.font.italic);
    f.setUnderline(s.font.underline);
    setFontQuietly(f);
    colorScheme_ = s.colorScheme;
    showFocusRect_ = s.showFocusRect;
    backColor_ = s.backColor;
    backOver_ = s.backOver;
    foreColor_ = s.foreColor;
    foreOver_ = s.foreOver;
    maskColor_ = s.maskColor;
    mousePointer_ = s.mousePointer;
    mouseIcon_ = pictureFromText(s.mouseIcon);
    pictureNormal_ = pictureFromText(s.pictureNormal);
    pictureOver_ = pictureFromText(s.pictureOver);
    useMaskColor_ = s.useMaskColor;
    softBevel_ = s.softBevel;
    picturePosition_ = s.picturePosition;
    useGreyscale_ = s.useGreyscale;
    specialEffect_ = s.specialEffect;
    handPointer_ = s.handPointer;
    checkBoxBehaviour_ = s.checkBoxBehaviour;
    value_ = s.value;
    applyCursor();
    setEnabled(s.enabled);
    prepareImages();
    rebuildPalette();
    relayout();
    updateAccessKey();
    paintState(SkinState::Normal, true);
}

// ---- layout, palette, painting --------------------------------------------

void SkinButton::relayout() {
    if (capturing_) return;
    const int w = width(), h = height();
    focusRect_ = focusRect(buttonType_, w, h);
    const int pw = pictureNormal_.isNull() ? 0 : pictureNormal_.width();
    const int ph = pictureNormal_.isNull() ? 0 : pictureNormal_.height();
    SkinRect area = captionArea(picturePosition_, w, h, pw, ph);
    // Look 14 draws its caption bold while displayed as default: measure it so.
    QFont measureFont = font();
    if (buttonType_ == 14 && (displayAsDefault_ || focused_)) measureFont.setBold(true);
    QFontMetrics fm(measureFont);
    QRect measured = fm.boundingRect(QRect(area.left, area.top, std::max(0, area.width()), std::max(0, area.height())),
                                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic,
                                     caption_);
    if (caption_.isEmpty()) measured = QRect(area.left, area.top, 0, 0);
    SkinRect m{area.left, area.top, area.left + measured.width(), area.top + measured.height()};
    captionRect_ = placeCaption(m, picturePosition_, w, h, pw, ph);
    if (!pictureNormal_.isNull()) {
        bool blank = caption_.trimmed().isEmpty();
        picturePoint_ = vv::controls::picturePoint(picturePosition_, blank, captionRect_, w, h, pw, ph);
    }
    updateRegion();
}

void SkinButton::updateRegion() {
    const int w = width(), h = height();
    if (w <= 0 || h <= 0) return;
    if (isEllipseRegion(buttonType_)) {
        setMask(QRegion(0, 0, w, h, QRegion::Ellipse));
        return;
    }
    auto rows = regionRows(buttonType_, w, h);
    bool full = true;
    for (const RowSpan& r : *rows) full = full && r.left == 0 && r.right == w;
    if (full && static_cast<int>(rows->size()) == h) {
        clearMask();
        return;
    }
    QRegion region;
    for (const RowSpan& r : *rows) region += QRect(r.left, r.y, r.right - r.left, 1);
    setMask(region);
}

void SkinButton::rebuildPalette() {
    PaletteInput in;
    in.colorScheme = colorScheme_;
    in.backColor = backColor_;
    in.backOver = backOver_;
    in.foreColor = foreColor_;
    in.foreOver = foreOver_;
    in.maskColor = maskColor_;
    in.buttonType = buttonType_;
    in.softBevel = softBevel_;
    // The parent window's colours stand for the container's ambient colours.
    const QWidget* host = parentWidget() ? parentWidget() : this;
    QColor back = host->palette().color(host->backgroundRole());
    QColor text = host->palette().color(host->foregroundRole());
    in.parentBack = rgb(back.red(), back.green(), back.blue());
    in.parentText = rgb(text.red(), text.green(), text.blue());
    palette_ = buildPalette(in);
    in.backColor = backOver_;
    paletteOver_ = buildPalette(in);
}

void SkinButton::paintState(SkinState state, bool force) {
    if (checkBoxBehaviour_ && value_) state = SkinState::Pressed;
    if (!force && hasPainted_ && state == lastState_ && caption_ == lastCaption_) return;
    if (height() == 0 || !paintingEnabled_) return;
    lastState_ = state;
    lastCaption_ = caption_;
    render();
    update();
}

void SkinButton::render() {
    if (width() <= 0 || height() <= 0) return;
    if (buffer_.size() != size()) buffer_ = QImage(size(), QImage::Format_RGB32);
    SkinPaintInput in;
    in.buttonType = buttonType_;
    in.colorScheme = colorScheme_;
    in.state = lastState_;
    in.enabled = isEnabled();
    in.mouseOver = mouseOver_;
    in.hasFocus = focused_;
    in.showFocusRect = showFocusRect_;
    // As desktop push buttons do, the focused button shows itself as the default one.
    in.displayAsDefault = displayAsDefault_ || focused_;
    in.specialEffect = specialEffect_;
    in.picturePosition = picturePosition_;
    in.useGreyscale = useGreyscale_;
    in.useMaskColor = useMaskColor_;
    in.caption = caption_;
    in.font = font();
    in.captionRect = captionRect_;
    in.focusRect = focusRect_;
    in.picturePos = picturePoint_;
    in.pictureNormal = &preparedNormal_;
    in.pictureOver = &preparedOver_;
    in.background = &background_;
    // Scheme 2 paints a hovered button from BackOver.
    const SkinPalette& pal = (mouseOver_ && colorScheme_ == 2) ? paletteOver_ : palette_;
    paintSkinButton(buffer_, pal, in);
    hasPainted_ = true;
}

void SkinButton::paintEvent(QPaintEvent*) {
    if (capturing_) return;  // the parent is being copied from under us
    if (buffer_.size() != size()) render();
    QPainter p(this);
    p.drawImage(0, 0, buffer_);
}

void SkinButton::captureBackground() {
    QWidget* host = parentWidget();
    if (!host || width() <= 0 || height() <= 0) return;
    // Painting nothing while the parent renders leaves its own pixels (and
    // those of the siblings below) where the button is.
    capturing_ = true;
    QImage copy(size(), QImage::Format_RGB32);
    copy.fill(host->palette().color(host->backgroundRole()));
    host->render(&copy, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    capturing_ = false;
    background_ = copy;
}

// ---- lifecycle --------------------------------------------------------------

void SkinButton::resizeEvent(QResizeEvent*) {
    if (capturing_) return;
    relayout();
    if (height() != 0) paintState(SkinState::Normal, true);
}

void SkinButton::showEvent(QShowEvent*) {
    if (buttonType_ == 11) captureBackground();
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
        if (colorScheme_ != 2) {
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
    if (shortcutId_) releaseShortcut(shortcutId_), shortcutId_ = 0;
    accessKey_.clear();
    std::u16string text = caption_.toStdU16String();
    if (auto i = accessKeyIndex(text)) {
        accessKey_ = QString(QChar(text[*i])).toLower();
        shortcutId_ = grabShortcut(QKeySequence(QStringLiteral("Alt+") + accessKey_));
    }
}

bool SkinButton::event(QEvent* e) {
    if (e->type() == QEvent::Shortcut) {
        auto* se = static_cast<QShortcutEvent*>(e);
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
    return m.isEmpty() || m.contains(p);
}

bool SkinButton::isPointerOver() const {
    if (!isVisible()) return false;
    if (pointerProbe_) return pointerProbe_();
    QWidget* under = QApplication::widgetAt(QCursor::pos());
    return under == this || (under && isAncestorOf(under));
}

void SkinButton::mousePressEvent(QMouseEvent* e) {
    const int button = buttonCode(e->button());
    emit MouseDown(button, shiftCode(e->modifiers()), e->position().x(), e->position().y());
    lastButton_ = button;
    pressedHere_ = true;
    if (button != 2) paintState(SkinState::Pressed);
}

void SkinButton::mouseReleaseEvent(QMouseEvent* e) {
    const int button = buttonCode(e->button());
    emit MouseUp(button, shiftCode(e->modifiers()), e->position().x(), e->position().y());
    if (button != 2) paintState(SkinState::Normal);
    // The platform reports a click for a press and release over the button;
    // the release that ends a double click is not one.
    const bool click = pressedHere_ && containsPoint(e->position().toPoint());
    pressedHere_ = false;
    if (click) platformClick();
}

void SkinButton::mouseMoveEvent(QMouseEvent* e) {
    const Qt::MouseButtons held = e->buttons();
    emit MouseMove(buttonCode(held), shiftCode(e->modifiers()), e->position().x(), e->position().y());
    if (held & ~Qt::MouseButtons(Qt::LeftButton)) return;
    if (!containsPoint(e->position().toPoint())) {
        // Dragged off with the button held: show it released, as users expect.
        paintState(SkinState::Normal);
        return;
    }
    if (held == Qt::NoButton && !mouseOver_) {
        hoverTimer_.start();
        mouseOver_ = true;
        paintState(SkinState::Normal, true);
        emit MouseOver();
    }
    if (held & Qt::LeftButton) {
        mouseOver_ = true;
        paintState(SkinState::Pressed);
        mouseOver_ = false;
    }
}

void SkinButton::mouseDoubleClickEvent(QMouseEvent*) {
    if (lastButton_ != 1) return;
    // Treated as a left press at (0, 0); the implicit grab of the press
    // brings the release back here.
    emit MouseDown(1, 0, 0.0f, 0.0f);
    paintState(SkinState::Pressed);
}

void SkinButton::onHoverTick() {
    if (isPointerOver()) return;
    hoverTimer_.stop();
    mouseOver_ = false;
    paintState(SkinState::Normal, true);
    emit MouseOut();
}

void SkinButton::click() {
    lastButton_ = 1;
    platformClick();
}

void SkinButton::platformClick() {
    if (lastButton_ != 1 || !isEnabled()) return;
    activate();
}

void SkinButton::activate() {
    if (checkBoxBehaviour_) setValue(!value_);
    paintState(SkinState::Normal);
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
    case 37: case 38: focusNextPrevChild(false); break;
    case 39: case 40: focusNextPrevChild(true); break;
    default:
        // Keys the button has no use for go on to its window (Esc, Enter,
        // the window's own keys), as they would past a platform button.
        e->ignore();
        break;
    }
    const QString text = e->text();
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
    if (lastKey_ == 32) activate();
}

void SkinButton::focusInEvent(QFocusEvent* e) {
    focused_ = true;
    if (buttonType_ == 14) relayout();
    paintState(lastState_, true);
    QWidget::focusInEvent(e);
}

void SkinButton::focusOutEvent(QFocusEvent* e) {
    focused_ = false;
    if (buttonType_ == 14) relayout();
    paintState(lastState_, true);
    QWidget::focusOutEvent(e);
}

}  // namespace vv::controls
