// Small helpers the windows share to place controls in fixed pixel layouts.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

#include <map>
#include <string>

class QWidget;

namespace vv::controls {
class SkinButton;
}

namespace vv::app::ui {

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

// A horizontal separator line.
QWidget* hLine(QWidget* parent, int x, int y, int w, QColor color = QColor(160, 160, 160));

}  // namespace vv::app::ui
