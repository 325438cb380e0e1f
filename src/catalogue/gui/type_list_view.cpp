/*
 * Mirrors a TypeList in a two-column tree and reports the user's actions back to it. Model changes
 * arrive through two callbacks and are painted with this widget's signals blocked; user changes
 * travel the other way through itemChanged, itemClicked and the mouse release. Rows and items are
 * matched by position alone, so the items must stay in the model's order.
 */
#include "catalogue/gui/type_list_view.h"

#include "catalogue/type_list.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QSignalBlocker>

namespace vv::catalogue::gui {

TypeListView::TypeListView(TypeList& model, QWidget* parent) : QTreeWidget(parent), model_(model) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setHeaderLabels({QStringLiteral("File Name"), QStringLiteral("Type")});
    setColumnWidth(0, 150);
    header()->setStretchLastSection(true);

    // Each callback holds one function, so a second view on the same model would displace this
    // one.
    model_.rowsRefilled = [this] { refill(); };
    model_.checksChanged = [this] { showChecks(); };

    // Only the user reaches these: code changes run with signals blocked.
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0) model_.ItemCheck(rowOf(item), item->checkState(0) == Qt::Checked);
    });
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { model_.ItemClick(rowOf(item)); });
    // The model may have been filled before the view existed, when no callback was set.
    refill();
}

void TypeListView::mouseReleaseEvent(QMouseEvent* event) {
    // The base class goes first, so a tick is already in the model when Click() rebuilds the
    // filter.
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) model_.Click();  // on empty space too
}

void TypeListView::refill() {
    // Without this, each check state set below could come back as a user's tick and save the file.
    const QSignalBlocker quiet(this);
    clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(model_.rowCount());
    for (int n = 1; n <= model_.rowCount(); ++n) {
        const TypeRow& row = model_.row(n);
        auto* item = new QTreeWidgetItem({QString::fromStdString(row.pattern), QString::fromStdString(row.typeName)});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, row.checked ? Qt::Checked : Qt::Unchecked);
        items.append(item);
    }
    addTopLevelItems(items);
}

void TypeListView::showChecks() {
    const QSignalBlocker quiet(this);
    // The smaller count keeps both lookups in range should the view and the model differ in
    // length.
    const int n = std::min(topLevelItemCount(), model_.rowCount());
    for (int i = 0; i < n; ++i)
        topLevelItem(i)->setCheckState(0, model_.isChecked(i + 1) ? Qt::Checked : Qt::Unchecked);
}

}  // namespace vv::catalogue::gui
