/*
 * Turns a QLabel into a link that mouse, keyboard and assistive technology can open. All three
 * routes end in the activated() signal; what opens is up to the slots connected to it. The first
 * label built registers the factory through which Qt obtains the accessible interface.
 */
#include "app/gui/link_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <mutex>

namespace vv::app {

namespace {

class LinkAccessible final : public QAccessibleWidget {
public:
    explicit LinkAccessible(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        QString own = QAccessibleWidget::text(t);
        // The base class does not read a label's text, so the text stands in when the name comes
        // back empty.
        if (t == QAccessible::Name && own.isEmpty()) own = static_cast<LinkLabel*>(widget())->text();
        return own;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        // A disabled link emits nothing here; the request goes to the base class.
        if (name == pressAction() && widget()->isEnabled()) emit static_cast<LinkLabel*>(widget())->activated();
        else QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface* makeInterface(const QString& className, QObject* object) {
    // Qt asks with the class names along an object's inheritance chain; null lets it try further.
    if (className != QLatin1String(LinkLabel::staticMetaObject.className())) return nullptr;
    auto* link = qobject_cast<LinkLabel*>(object);
    return link ? new LinkAccessible(link) : nullptr;
}

}  // namespace

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(makeInterface); });
    setTextFormat(Qt::PlainText);
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Enter on the number pad arrives with KeypadModifier, so that is let through; Ctrl+Return
    // goes to QLabel.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier)
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Select) {
            event->accept();
            emit activated();
            return;
        }
    QLabel::keyPressEvent(event);
}

// The press is left to the window (a press on a label never starts a drag);
// the release over the text opens it.
void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A release after the pointer has left the label opens nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        emit activated();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

QRect LinkLabel::textRect() const {
    if (const QPixmap picture = pixmap(); !picture.isNull()) {
        // Logical size, not pixels: a 64x64 picture at ratio 2 gives 32x32, and the 2 px border
        // makes it 36x36.
        QRect at(QPoint(), picture.deviceIndependentSize().toSize());
        at.moveCenter(contentsRect().center());
        return at.adjusted(-2, -2, 2, 2) & rect();
    }
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int flags = int(alignment());
    if (wordWrap()) flags |= Qt::TextWordWrap;
    // Measured with the label's own alignment and wrapping, so the frame follows the text; the
    // clip keeps its edges inside the label.
    return fontMetrics().boundingRect(area, flags, text()).adjusted(-2, -1, 2, 1) & rect();
}

void LinkLabel::paintEvent(QPaintEvent* event) {
    // The label is painted first so that the focus frame lies on top.
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QStylePainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = textRect();
    focus.backgroundColor = palette().color(backgroundRole());
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}

}  // namespace vv::app
