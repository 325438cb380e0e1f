#include "results/gui/found_files_view.h"

#include <QHeaderView>
#include <QStyle>

namespace vv::results {

FoundFilesView::FoundFilesView(FoundFilesModel::Layout layout, QWidget* parent)
    : QTreeView(parent), rows_(new FoundFilesModel(layout, this)) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);  // rows are placed by arithmetic, not measured one by one
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsMovable(false);
    if (layout == FoundFilesModel::Layout::Live) rows_->setRowIcon(style()->standardIcon(QStyle::SP_FileIcon));
    setModel(rows_);
    // Rows come in batches: following once per batch keeps a scan of n
    // findings linear, where following every row made it quadratic.
    connect(rows_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int, int last) { followNewest(last); });
}

void FoundFilesView::followNewest(int last) {
    if (last != rows_->rowCount() - 1) return;
    setCurrentIndex(rows_->index(last, 0));
    scrollToBottom();
}

void addFoundFileRows(FoundFilesView* ListView2, FoundFilesView* ListView1, const scan::FoundFile& file) {
    ListView2->addRow(file);
    ListView1->addRow(file);
}

}  // namespace vv::results
