// The program's own push button: fourteen looks, four colour schemes, hover
// tracking, an optional picture, and an optional two-state (check-box)
// behaviour. Windows create it with `new SkinButton(parent)` and configure it
// property by property or from the stored keys of their layout.
#pragma once

#include "controls/gui/skin_painter.h"
#include "controls/skin_layout.h"
#include "controls/skin_palette.h"
#include "controls/skin_settings.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vv::controls {

class SkinButton : public QWidget {
    Q_OBJECT
public:
    explicit SkinButton(QWidget* parent = nullptr);
    ~SkinButton() override;

    // ---- colours (00BBGGRR or system-colour references) ----
    OleColor backColor() const { return settings_.backColor; }
    // At design time this sets BackOver too; at run time only BackColor.
    void setBackColor(OleColor c);
    OleColor backOver() const { return settings_.backOver; }
    void setBackOver(OleColor c);
    OleColor foreColor() const { return settings_.foreColor; }
    void setForeColor(OleColor c);
    OleColor foreOver() const { return settings_.foreOver; }
    void setForeOver(OleColor c);
    OleColor maskColor() const { return settings_.maskColor; }
    void setMaskColor(OleColor c);

    // ---- look ----
    int buttonType() const { return settings_.buttonType; }
    void setButtonType(int type);  // 1-14; other values are ignored
    int colorScheme() const { return settings_.colorScheme; }
    void setColorScheme(int scheme);
    bool softBevel() const { return settings_.softBevel; }
    void setSoftBevel(bool on);
    int specialEffect() const { return settings_.specialEffect; }
    void setSpecialEffect(int effect);
    bool showFocusRect() const { return settings_.showFocusRect; }
    void setShowFocusRect(bool on);

    // ---- caption and font ----
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    // The access key in lower case, or empty.
    QString accessKey() const { return accessKey_; }
    bool fontBold() const { return font().bold(); }
    void setFontBold(bool on);
    bool fontItalic() const { return font().italic(); }
    void setFontItalic(bool on);
    bool fontUnderline() const { return font().underline(); }
    void setFontUnderline(bool on);
    // The size rounded to a whole number (8.25 reads 8, 9.75 reads 10).
    int fontSize() const;
    void setFontSize(double points);
    QString fontName() const { return font().family(); }
    void setFontName(const QString& name);

    // ---- pointer ----
    int mousePointer() const { return settings_.mousePointer; }
    void setMousePointer(int pointer);  // 0 default, 1 arrow, ..., 99 custom
    QImage mouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const QImage& icon);
    bool handPointer() const { return settings_.handPointer; }
    void setHandPointer(bool on);

    // ---- pictures ----
    QImage pictureNormal() const { return pictureNormal_; }
    void setPictureNormal(const QImage& picture);
    QImage pictureOver() const { return pictureOver_; }
    void setPictureOver(const QImage& picture);
    int picturePosition() const { return settings_.picturePosition; }
    void setPicturePosition(int position);  // 0-4
    bool useMaskColor() const { return settings_.useMaskColor; }
    void setUseMaskColor(bool on);
    bool useGreyscale() const { return settings_.useGreyscale; }
    void setUseGreyscale(bool on);

    // ---- two-state behaviour ----
    bool checkBoxBehaviour() const { return settings_.checkBoxBehaviour; }
    void setCheckBoxBehaviour(bool on);
    bool value() const { return settings_.value; }
    void setValue(bool on);

    QString version() const { return QStringLiteral("2.0.6"); }
    // The native handle (makes the button a native window on first use).
    WId hWnd() { return winId(); }

    // Whether the window shows this button as its default button: the window
    // decides (typically the button Enter activates) and tells the button. A
    // button with the focus is displayed as default in any case.
    bool displayAsDefault() const { return displayAsDefault_; }
    void setDisplayAsDefault(bool on);
    // Design time: BackColor/ForeColor also set their "over" twins and look 5
    // turns the font bold. Off (run time) unless a designer turns it on.
    bool designMode() const { return designMode_; }
    void setDesignMode(bool on) { designMode_ = on; }

    // ---- methods ----
    // A left click as the user would make it (access key, screen readers).
    void click();
    void Refresh();
    void DisableRefresh();

    // ---- stored keys ----
    void loadSettings(const std::map<std::string, std::string>& keys);
    std::vector<std::pair<std::string, std::string>> saveSettings() const;
    SkinButtonSettings settings() const;

    // ---- what was laid out and painted (for windows and tests) ----
    SkinRect captionRect() const { return captionRect_; }
    SkinRect focusRectangle() const { return focusRect_; }
    SkinPoint picturePoint() const { return picturePoint_; }
    bool isMouseOver() const { return mouseOver_; }
    bool isPressedPainted() const { return lastState_ == SkinState::Pressed; }
    bool isHoverTimerActive() const { return hoverTimer_.isActive(); }
    // The image the button shows now (its face, before the window region).
    const QImage& renderedImage() const { return buffer_; }
    const SkinPalette& skinPalette() const { return palette_; }
    // Replaces the cursor test of the hover timer (tests, remote sessions).
    void setPointerProbe(std::function<bool()> probe) { pointerProbe_ = std::move(probe); }

    QSize sizeHint() const override { return {75, 25}; }

signals:
    void Click();
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void KeyPress(int keyAscii);
    void KeyDown(int keyCode, int shift);
    void KeyUp(int keyCode, int shift);
    void MouseOver();
    void MouseOut();
    // A property with a stored key changed ("BTYPE", "TX", ...; "PICO" for PictureOver).
    void propertyChanged(const QString& key);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void paintState(SkinState state, bool force = false);
    QSize deviceSize() const;
    void render();
    void relayout();
    void updateRegion();
    void rebuildPalette();
    void captureBackground();
    void updateAccessKey();
    void applyCursor();
    void prepareImages();
    void platformClick();
    void activate();
    void onHoverTick();
    bool isPointerOver() const;
    bool containsPoint(const QPoint& p) const;
    void changed(const char* key);
    void setFontQuietly(const QFont& f);
    SkinFontSpec fontSpec() const;

    // The stored properties that the widget keeps in their stored form. The
    // caption, font, enabled state and pictures live in their Qt form
    // (caption_, font(), isEnabled(), the images below): their fields here
    // stay at their defaults, and settings() fills them in.
    SkinButtonSettings settings_;
    bool displayAsDefault_ = false, designMode_ = false;
    QString caption_, accessKey_;
    QImage mouseIcon_, pictureNormal_, pictureOver_;
    QImage preparedNormal_, preparedOver_;  // RGB32, icons flattened onto the mask colour

    // inner state
    bool mouseOver_ = false, focused_ = false;
    int lastButton_ = 0, lastKey_ = 0;
    bool pressedHere_ = false;  // a press (not a double click) began here
    SkinState lastState_ = SkinState::Normal;
    QString lastCaption_;
    bool hasPainted_ = false;
    bool paintingEnabled_ = true, capturing_ = false, fontQuiet_ = false;
    int shortcutId_ = 0;
    SkinRect captionRect_, focusRect_;
    SkinPoint picturePoint_;
    SkinPalette palette_, paletteOver_;
    QImage buffer_, background_;
    QTimer hoverTimer_;
    std::function<bool()> pointerProbe_;
};

// The caption as a screen reader should say it: "&&" becomes "&" and a
// single "&" disappears.
QString stripMnemonic(const QString& caption);

}  // namespace vv::controls
