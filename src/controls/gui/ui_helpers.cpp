/*
 * Builds and styles widgets placed at fixed pixel positions, and tests mouse events for clicks on
 * them. The functions that create a widget give it to the passed parent, which deletes it under
 * Qt's ownership rules. Colours are set by copying a palette, changing one role and assigning the
 * copy back.
 */
#include "controls/gui/ui_helpers.h"

#include "controls/gui/skin_button.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPalette>
#include <QWidget>

namespace vv::controls::ui {

QFont arial(double points, bool bold) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QFont tahoma(double points, bool bold) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QLabel* label(QWidget* parent, const QString& text, int x, int y, int w, int h, QColor color, bool bold) {
    auto* l = new QLabel(parent);
    // Labels show names, stored values and translations: never as markup.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setGeometry(x, y, w, h);
    QFont f = l->font();
    f.setBold(bold);
    l->setFont(f);
    if (color.isValid()) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, color);
        l->setPalette(p);
    }
    return l;
}

void gradientBackground(QWidget* widget, QColor top, QColor bottom) {
    // The gradient's end is fixed from the height at this moment, so set the geometry first; a
    // later resize does not stretch it. A height of 0 falls back to 100.
    QLinearGradient g(0, 0, 0, widget->height() > 0 ? widget->height() : 100);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    QPalette p = widget->palette();
    p.setBrush(QPalette::Window, QBrush(g));
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

void whiteBackground(QWidget* widget) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, Qt::white);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

controls::SkinButton* skinButton(QWidget* parent, int buttonType, const QString& caption, int x, int y, int w,
                                 int h, std::map<std::string, std::string> keys) {
    auto* b = new controls::SkinButton(parent);
    b->setGeometry(x, y, w, h);
    // try_emplace leaves an existing key alone, so a caller's own "btype" or "tx" wins over the
    // two arguments.
    keys.try_emplace("btype", std::to_string(buttonType));
    keys.try_emplace("tx", caption.toStdString());
    b->loadSettings(keys);
    return b;
}


QWidget* hLine(QWidget* parent, int x, int y, int w, QColor color) {
    auto* line = new QWidget(parent);
    line->setGeometry(x, y, w, 1);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, color);
    line->setPalette(p);
    line->setAutoFillBackground(true);
    return line;
}

bool isLeftClick(const QWidget* target, const QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease) return false;
    // The cast is valid only after the type check above. The position is local to the receiving
    // widget, so dragging off before releasing yields false.
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    return mouse->button() == Qt::LeftButton && target->rect().contains(mouse->position().toPoint());
}

}  // namespace vv::controls::ui
