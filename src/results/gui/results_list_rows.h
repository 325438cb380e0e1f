// The results list (ListView1) as a removal walks it.
#pragma once

#include "results/removal.h"

namespace vv::results {

class FoundFilesModel;

// Finds rows by their id, never by a remembered position: window events that
// run during a removal may clear the list or add rows.
class ResultsListRows final : public RemovalRows {
public:
    explicit ResultsListRows(FoundFilesModel& list) : list_(list) {}
    std::vector<RowId> rowIds() const override;
    std::optional<scan::FoundFile> checkedFile(RowId id) const override;
    void removeRow(RowId id) override;

private:
    FoundFilesModel& list_;
};

}  // namespace vv::results
