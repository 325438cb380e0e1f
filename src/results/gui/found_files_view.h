// A result list as the user sees it: a report view over its own
// FoundFilesModel that keeps the newest row selected and in view.
//
// A click on a column header sorts the view by that column (a second click
// on the same header reverses it). Sorting is a view of the rows only: the
// model keeps the order in which the scan found the files, ids and row
// records never change, and a removal walks that found order, not the
// order shown.
#pragma once

#include "results/gui/found_files_model.h"

#include <QByteArray>
#include <QTreeView>

class QMenu;
class QSortFilterProxyModel;

namespace vv::results {

class FoundFilesView final : public QTreeView {
    Q_OBJECT
public:
    FoundFilesView(FoundFilesModel::Layout layout, QWidget* parent);

    FoundFilesModel* rows() const { return rows_; }
    // Appends a finding; the view follows it with the next batch.
    FoundFilesModel::RowId addRow(const scan::FoundFile& file) { return rows_->append(file); }

    // The model row a view index shows (-1 for none).
    int rowAt(const QModelIndex& viewIndex) const;
    // The view index of a model row's first cell.
    QModelIndex viewIndexOf(int row) const;
    // Sorts as a click on header `column` does.
    void sortByHeader(int column);
    bool sorted() const { return proxy_ != nullptr; }

    // The results list's row menu, while it is open (nullptr otherwise).
    QMenu* rowMenu() const { return menu_; }

signals:
    // "Exclude this file" / "Exclude this folder": the text to add to the
    // exceptions (a full path, or a folder with its trailing "/").
    void excludeRequested(const QByteArray& text);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void followNewest(int last);
    void untickFolder(const std::string& folder);
    FoundFilesModel* rows_;
    QSortFilterProxyModel* proxy_ = nullptr;
    QMenu* menu_ = nullptr;
};

// Both rows of one finding: the live list first, then the results list.
void addFoundFileRows(FoundFilesView* ListView2, FoundFilesView* ListView1, const scan::FoundFile& file);

// The rows whose full path contains `exception` (the exceptions rule) are
// taken out of the list.
void removeExcludedRows(FoundFilesModel& rows, const std::string& exception);

}  // namespace vv::results
