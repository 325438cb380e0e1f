#include "app/gui/settings_page.h"

#include "app/gui/ui_helpers.h"
#include "controls/gui/skin_button.h"

#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>

namespace vv::app {

SettingsPage::SettingsPage(QWidget* parent) : QWidget(parent) {
    ui::whiteBackground(this);
    SSTab2 = new QTabWidget(this);
    SSTab2->setGeometry(8, 16, 489, 384);
    for (const char* caption : {"File Type", "Custom Types", "Exceptions ", "Other Options", "LANGUAGE "}) {
        auto* tab = new QWidget;
        ui::whiteBackground(tab);
        SSTab2->addTab(tab, QString::fromLatin1(caption));
    }
    SkinButton22 = ui::skinButton(SSTab2->widget(4), 2, QStringLiteral("Change language"), 16, 24, 153, 29);
    SkinButton14 = ui::skinButton(this, 3, QStringLiteral("Back"), 400, 416, 97, 29);
}

}  // namespace vv::app
