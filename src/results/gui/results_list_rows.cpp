/*
 * Answers a removal's calls from the list model by row id; a row that is gone or unticked gives
 * nullopt, so no file is returned.
 */
#include "results/gui/results_list_rows.h"

#include "results/gui/found_files_model.h"

namespace vv::results {

std::vector<RemovalRows::RowId> ResultsListRows::rowIds() const { return list_.ids(); }

std::optional<scan::FoundFile> ResultsListRows::checkedFile(RowId id) const {
    const int row = list_.rowOf(id);
    if (row < 0 || !list_.isChecked(row)) return std::nullopt;
    return list_.file(row);
}

void ResultsListRows::removeRow(RowId id) { list_.removeById(id); }

}  // namespace vv::results
