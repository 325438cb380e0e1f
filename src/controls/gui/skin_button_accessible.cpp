/*
 * Answers the toolkit's accessibility queries from the button's current state; nothing is copied,
 * so no update step exists. Once installed, the factory wraps a matching widget in an adaptor. The
 * adaptor reads caption, key and value on demand and turns the press action into click().
 */
#include "controls/gui/skin_button_accessible.h"

#include "controls/gui/skin_button.h"

namespace vv::controls {

namespace {

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object) {
    // The class is matched by its full text, namespace included, so renaming SkinButton means
    // changing this string. The match is what justifies the static_cast.
    if (className == QLatin1String("vv::controls::SkinButton") && object && object->isWidgetType())
        return new SkinButtonAccessible(static_cast<SkinButton*>(object));
    return nullptr;
}

}  // namespace

SkinButtonAccessible::SkinButtonAccessible(SkinButton* button) : QAccessibleWidget(button, QAccessible::Button) {
    addControllingSignal(QStringLiteral("Click()"));
}

SkinButton* SkinButtonAccessible::button() const { return static_cast<SkinButton*>(widget()); }

QString SkinButtonAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) {
        QString name = button()->accessibleName();
        return name.isEmpty() ? stripMnemonic(button()->caption()) : name;
    }
    // Without an access key the query falls through to the base class.
    if (t == QAccessible::Accelerator && !button()->accessKey().isEmpty())
        return QStringLiteral("Alt+") + button()->accessKey().toUpper();
    return QAccessibleWidget::text(t);
}

QAccessible::State SkinButtonAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    if (button()->checkBoxBehaviour()) {
        s.checkable = true;
        s.checked = button()->value();
    }
    s.pressed = button()->isPressedPainted();
    return s;
}

QStringList SkinButtonAccessible::actionNames() const {
    return button()->isEnabled() ? QStringList{pressAction()} : QStringList{};
}

void SkinButtonAccessible::doAction(const QString& action) {
    // Enabled is tested again because an action can arrive by name without asking actionNames()
    // first.
    if (action == pressAction() && button()->isEnabled()) button()->click();
}

void installSkinButtonAccessibility() {
    static const bool installed = (QAccessible::installFactory(accessibleFactory), true);
    (void)installed;
}

}  // namespace vv::controls
