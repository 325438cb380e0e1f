#include "results/gui/results_list_rows.h"

#include "results/gui/result_rows.h"

#include <QTreeWidget>

namespace vv::results {

std::vector<RemovalRows::RowId> ResultsListRows::rowIds() const {
    std::vector<RowId> ids;
    const int count = list_->topLevelItemCount();
    ids.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        if (RowId id = rowId(list_->topLevelItem(i))) ids.push_back(id);
    return ids;
}

int ResultsListRows::indexOf(RowId id) const {
    if (id == 0) return -1;
    const int count = list_->topLevelItemCount();
    if (hint_ > count) hint_ = count;
    // Rows handled so far were taken out, so the next one is at or after the
    // last place; the second pass covers any other change to the list.
    for (int i = hint_; i < count; ++i)
        if (rowId(list_->topLevelItem(i)) == id) return hint_ = i;
    for (int i = 0; i < hint_ && i < count; ++i)
        if (rowId(list_->topLevelItem(i)) == id) return hint_ = i;
    return -1;
}

std::optional<scan::FoundFile> ResultsListRows::checkedFile(RowId id) const {
    const int index = indexOf(id);
    if (index < 0) return std::nullopt;
    const QTreeWidgetItem* row = list_->topLevelItem(index);
    if (row->checkState(0) != Qt::Checked) return std::nullopt;
    return rowFile(row);
}

void ResultsListRows::removeRow(RowId id) {
    const int index = indexOf(id);
    if (index >= 0) delete list_->takeTopLevelItem(index);
}

}  // namespace vv::results
