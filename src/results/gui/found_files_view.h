// A result list as the user sees it: a report view over its own
// FoundFilesModel that keeps the newest row selected and in view.
#pragma once

#include "results/gui/found_files_model.h"

#include <QTreeView>

namespace vv::results {

class FoundFilesView final : public QTreeView {
    Q_OBJECT
public:
    FoundFilesView(FoundFilesModel::Layout layout, QWidget* parent);

    FoundFilesModel* rows() const { return rows_; }
    // Appends a finding; the view follows it with the next batch.
    FoundFilesModel::RowId addRow(const scan::FoundFile& file) { return rows_->append(file); }

private:
    void followNewest(int last);
    FoundFilesModel* rows_;
};

// Both rows of one finding: the live list first, then the results list.
void addFoundFileRows(FoundFilesView* ListView2, FoundFilesView* ListView1, const scan::FoundFile& file);

}  // namespace vv::results
