#include "app/gui/result_page.h"

#include "app/gui/ui_helpers.h"
#include "controls/gui/skin_button.h"

#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>

namespace vv::app {

ResultPage::ResultPage(QWidget* parent) : QWidget(parent) {
    ui::whiteBackground(this);
    ListView1 = ui::reportList(this, 8, 40, 489, 320,
                           {QString(), QStringLiteral("File Name"), QStringLiteral("Folder"), QStringLiteral("Size")});
    SkinButton6 = ui::skinButton(this, 3, QStringLiteral("All"), 8, 416, 73, 29);
    SkinButton7 = ui::skinButton(this, 3, QStringLiteral("All"), 88, 416, 73, 29);
    SkinButton8 = ui::skinButton(this, 3, QStringLiteral("Delete Selected Files"), 216, 416, 177, 29);
    SkinButton5 = ui::skinButton(this, 3, QStringLiteral("Finish"), 400, 416, 97, 29);
}

}  // namespace vv::app
