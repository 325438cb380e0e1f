#include "results/gui/type_summary_view.h"

#include "language/added_messages.h"

#include <QHeaderView>

namespace vv::results {

namespace {

// Sorts the counts and sizes as numbers, the names as shown.
class SummaryItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == TypeSummaryView::TypeColumn) return QTreeWidgetItem::operator<(other);
        return data(column, TypeSummaryView::kNumberRole).toULongLong() <
               other.data(column, TypeSummaryView::kNumberRole).toULongLong();
    }
};

QString qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TypeSummaryView::TypeSummaryView(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setColumnCount(4);
    retranslate();
    // Largest first: what frees the most is what the user looks for.
    setSortingEnabled(true);
    sortByColumn(SizeColumn, Qt::DescendingOrder);
}

void TypeSummaryView::retranslate() {
    using namespace language;
    setHeaderLabels({qs(textOf(kSummaryTypeHeader)), qs(textOf(kSummaryFilesHeader)),
                     qs(textOf(kSummarySizeHeader)), qs(textOf(kSummaryTickedHeader))});
    setAccessibleName(qs(textOf(kTypeSummaryText)));
}

void TypeSummaryView::showTotals(const TypeTotals& totals) {
    using namespace language;
    // Rebuilt whole: at most one row per type, far fewer than a repaint costs.
    setUpdatesEnabled(false);
    clear();
    for (const auto& [type, t] : totals.listed()) {
        auto* item = new SummaryItem;
        item->setText(TypeColumn, qs(names_ ? names_(type) : std::to_string(type)));
        item->setData(TypeColumn, kNumberRole, type);
        item->setText(FilesColumn, QString::number(t.files));
        item->setData(FilesColumn, kNumberRole, qulonglong(t.files));
        item->setText(SizeColumn, qs(sizeText(t.bytes)));
        item->setData(SizeColumn, kNumberRole, qulonglong(t.bytes));
        item->setText(TickedColumn, qs(filesText(t.checkedFiles) + ", " + sizeText(t.checkedBytes)));
        item->setData(TickedColumn, kNumberRole, qulonglong(t.checkedBytes));
        for (int column : {FilesColumn, SizeColumn}) item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        addTopLevelItem(item);
    }
    // Rows added after a header click are placed by that click's order.
    sortItems(sortColumn(), header()->sortIndicatorOrder());
    setUpdatesEnabled(true);
}

}  // namespace vv::results
