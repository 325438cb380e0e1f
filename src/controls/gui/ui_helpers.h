// Small helpers the windows share to place controls in fixed pixel layouts.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

#include <map>
#include <string>

class QEvent;
class QWidget;

namespace vv::controls {
class SkinButton;
}

namespace vv::controls::ui {

// The main window is 728 x 535 from frame edge to frame edge. The window
// manager's title bar and borders take about 30 of those pixels, so the
// client area is 505 high: the bottom banner (y 488) shows to the edge and
// the controls placed lower stay out of view. The client keeps the full
// design width, since the frame's side borders differ between desktops.
inline constexpr int kClientWidth = 728;
inline constexpr int kClientHeight = 505;

// Arial metrics come from Liberation Sans, Tahoma's from DejaVu Sans.
QFont arial(double points, bool bold = false);
QFont tahoma(double points, bool bold = false);

// A label at a fixed place; `color` invalid keeps the palette's text colour.
QLabel* label(QWidget* parent, const QString& text, int x, int y, int w, int h,
              QColor color = QColor(), bool bold = false);

// Paints `widget`'s background with a vertical gradient (the banners and
// panels are pictures of our own choosing).
void gradientBackground(QWidget* widget, QColor top, QColor bottom);
void whiteBackground(QWidget* widget);

// A skinnable push button at a fixed place, made as the windows' stored
// layouts make them: from short keys ("btype", "tx", ...) read with their
// fallbacks. `keys` adds to or overrides the look and the caption.
controls::SkinButton* skinButton(QWidget* parent, int buttonType, const QString& caption, int x, int y,
                                 int w, int h, std::map<std::string, std::string> keys = {});

// Whether `event`, sent to `target`, completes a left-button click on it:
// the left button released over the control. Clickable pictures and links
// react to nothing else.
bool isLeftClick(const QWidget* target, const QEvent* event);

// A horizontal separator line.
QWidget* hLine(QWidget* parent, int x, int y, int w, QColor color = QColor(160, 160, 160));

}  // namespace vv::controls::ui
