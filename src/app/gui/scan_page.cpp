#include "app/gui/scan_page.h"

#include "app/gui/ui_helpers.h"
#include "controls/gui/skin_button.h"

#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>

namespace vv::app {

ScanPage::ScanPage(QWidget* parent) : QWidget(parent) {
    ui::whiteBackground(this);
    ListView2 = ui::reportList(this, 8, 40, 489, 320,
                           {QStringLiteral("File Name"), QStringLiteral("Size"), QStringLiteral("Folder")});
    Label41 = ui::label(this, QString(), 8, 368, 489, 17);
    Label53 = ui::label(this, QString(), 8, 388, 489, 17);
    Label53->setTextFormat(Qt::PlainText);
    SkinButton2 = ui::skinButton(this, 3, QStringLiteral("Scan"), 8, 416, 97, 29);
    SkinButton3 = ui::skinButton(this, 3, QStringLiteral("Exit"), 296, 416, 97, 29);
    SkinButton4 = ui::skinButton(this, 3, QStringLiteral("Next"), 400, 416, 97, 29);
}

}  // namespace vv::app
