// The results list (ListView1) as a removal walks it.
#pragma once

#include "results/removal.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace vv::results {

// Finds rows by their id, never by a remembered position or item pointer:
// window events that run during a removal may clear the list or add rows.
class ResultsListRows final : public RemovalRows {
public:
    explicit ResultsListRows(QTreeWidget* list) : list_(list) {}
    std::vector<RowId> rowIds() const override;
    std::optional<scan::FoundFile> checkedFile(RowId id) const override;
    void removeRow(RowId id) override;

private:
    int indexOf(RowId id) const;
    QTreeWidget* list_;
    mutable int hint_ = 0;  // where the last row was found: the walk goes forward
};

}  // namespace vv::results
