// What a screen reader reads of a result list: a table with column headers,
// one cell per column of each row, the tick of the results list as the
// check state of its first cell.
//
// The list can hold a million rows, so no object is made per row up front:
// a cell's interface is made when an assistive tool first asks for it and
// kept (under Qt's accessible id) only while its row is in the list. A cell
// is tied to its finding (the row id), not to a row number, so it stays the
// same cell while the list is sorted or other rows come and go.
//
// Child numbering, as Qt's own tables do it: the column headers first (when
// the header is shown), then the cells row by row.
#pragma once

#include <QModelIndex>

namespace vv::results {

class FoundFilesView;

// Lets Qt make the table interface for every FoundFilesView; done once.
void installFoundFilesAccessibility();

// Tells assistive tools that the current cell of `view` is now `current`
// (when the view has the focus) and that its selection changed.
void announceCurrentCell(FoundFilesView* view, const QModelIndex& current);
void announceSelection(FoundFilesView* view, const QModelIndex& selected);
// Tells them that the tick of the cell `index` changed.
void announceCheckState(FoundFilesView* view, const QModelIndex& index);

}  // namespace vv::results
