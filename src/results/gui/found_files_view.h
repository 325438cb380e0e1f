// A result list as the user sees it: a report view with a column header over
// its own FoundFilesModel, which keeps the newest row selected and in view.
//
// Every row has the same height, so the view places rows by arithmetic and
// keeps nothing per row: a list of a million rows costs the view no more
// memory than a list of ten, and adding or taking out a row costs it the
// same at any length. (A tree or table view keeps an item or a header section
// per row and lays all of them out again whenever rows come or go.)
//
// A click on a column header sorts the view by that column (a second click
// on the same header reverses it). Sorting is a view of the rows only: the
// model keeps the order in which the scan found the files, ids and row
// records never change, and a removal walks that found order, not the
// order shown. The sorting layer (one index per row) exists only once the
// user has asked for a sort.
#pragma once

#include "results/gui/found_files_model.h"

#include <QAbstractItemView>
#include <QByteArray>

class QHeaderView;
class QMenu;
class QSortFilterProxyModel;

namespace vv::results {

class FoundFilesView final : public QAbstractItemView {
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

    QHeaderView* header() const { return header_; }
    void setColumnWidth(int column, int width);
    int columnWidth(int column) const;
    int rowHeight() const;

    void setModel(QAbstractItemModel* model) override;
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

signals:
    // "Exclude this file" / "Exclude this folder": the entry to add to the
    // exceptions (a full path, or the folder's entry "/folder/*").
    void excludeRequested(const QByteArray& text);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int first, int last) override;
    // Assistive tools hear of the current cell, the selection and the ticks.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The row menu for model row `row` at `globalPos`; for the current row
    // below its cell (false when there is no current row).
    void openRowMenu(int row, const QPoint& globalPos);
    bool openRowMenuForCurrent();
    void followNewest(int last);
    void untickFolder(const std::string& folder);
    void rowsChanged();
    int rowCount() const;
    // The rows [first, last] that intersect the viewport's `rect`.
    std::pair<int, int> rowsIn(const QRect& rect) const;

    FoundFilesModel* rows_;
    QHeaderView* header_;
    QSortFilterProxyModel* proxy_ = nullptr;
    QMenu* menu_ = nullptr;
    mutable int rowHeight_ = 0;  // 0: measure again
};

// Both rows of one finding: the live list first, then the results list. When
// the two lists share their findings, the finding is stored once.
void addFoundFileRows(FoundFilesView* ListView2, FoundFilesView* ListView1, const scan::FoundFile& file);

// The rows that the exceptions-list entry `exception` covers are taken out
// of the list.
void removeExcludedRows(FoundFilesModel& rows, const std::string& exception);

}  // namespace vv::results
