// What screen readers see of a SkinButton: a push button named by its
// caption without the access-key marks, with a press action, the access key
// as accelerator, and a checked state while it behaves as a check box.
#pragma once

#include <QAccessibleWidget>

namespace vv::controls {

class SkinButton;

class SkinButtonAccessible : public QAccessibleWidget {
public:
    explicit SkinButtonAccessible(SkinButton* button);
    SkinButton* button() const;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;
};

// Registers the interface with the toolkit; safe to call any number of times.
void installSkinButtonAccessibility();

}  // namespace vv::controls
