#include "results/gui/type_summary_view.h"

#include "language/added_messages.h"

#include <QHeaderView>

#include <algorithm>
#include <vector>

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
    const auto listed = totals.listed();
    setUpdatesEnabled(false);
    // While a scan runs the same types come back again and again with larger
    // sums: their rows are filled in where they stand rather than made anew.
    std::vector<QTreeWidgetItem*> rows(listed.size(), nullptr);
    if (topLevelItemCount() == int(listed.size())) {
        for (int i = 0; i < topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = topLevelItem(i);
            const int type = item->data(TypeColumn, kNumberRole).toInt();
            const auto at = std::find_if(listed.begin(), listed.end(), [type](const auto& l) { return l.first == type; });
            if (at != listed.end()) rows[std::size_t(at - listed.begin())] = item;
        }
    }
    if (std::find(rows.begin(), rows.end(), nullptr) != rows.end()) {
        clear();
        for (QTreeWidgetItem*& row : rows) {
            row = new SummaryItem;
            for (int column : {FilesColumn, SizeColumn}) row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
            addTopLevelItem(row);
        }
    }
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const auto& [type, t] = listed[i];
        QTreeWidgetItem* item = rows[i];
        item->setText(TypeColumn, qs(names_ ? names_(type) : std::to_string(type)));
        item->setData(TypeColumn, kNumberRole, type);
        item->setText(FilesColumn, QString::number(t.files));
        item->setData(FilesColumn, kNumberRole, qulonglong(t.files));
        item->setText(SizeColumn, qs(sizeText(t.bytes)));
        item->setData(SizeColumn, kNumberRole, qulonglong(t.bytes));
        item->setText(TickedColumn, qs(filesText(t.checkedFiles) + ", " + sizeText(t.checkedBytes)));
        item->setData(TickedColumn, kNumberRole, qulonglong(t.checkedBytes));
    }
    // Rows added after a header click are placed by that click's order.
    sortItems(sortColumn(), header()->sortIndicatorOrder());
    setUpdatesEnabled(true);
}

}  // namespace vv::results
