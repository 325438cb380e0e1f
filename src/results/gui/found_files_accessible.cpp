/*
 * Presents the list of findings to assistive technology as a table whose header and cell
 * interfaces are made when first asked for. A factory registered with Qt gives the view its table
 * interface, which caches the leaves it hands out: headers by column, cells by finding and column.
 * A cell stores no row; it looks up its present place for each query, so sorting or inserting rows
 * does not disturb it. Child numbers run through the headers first and then the cells row by row,
 * and the announcing functions at the end name a cell to Qt by that same number.
 */
#include "results/gui/found_files_accessible.h"

#include "results/gui/found_files_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPair>
#include <QPointer>

#include <algorithm>
#include <mutex>

namespace vv::results {

namespace {

// Declared ahead because a cell asks the table for its column header, while the table in turn
// creates the cells.
class TableAccessible;

TableAccessible* tableOf(FoundFilesView* view);

// What a header and a cell have in common: a leaf of the table, without an
// object of its own, whose text is read only.
class LeafInView : public QAccessibleInterface {
public:
    // Without an object of its own, a leaf cannot be the source of an event; events about it go
    // out for the view, with the leaf's child number set.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    // Qt keeps one interface per object, so this yields the very table that made the leaf, and
    // indexOfChild() can compare pointers. It is null once the view is gone.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    explicit LeafInView(FoundFilesView* view) : view_(view) {}

    // Becomes null when the view is destroyed. A client may still hold the leaf then, so the
    // validity checks test this pointer before they reach the model.
    QPointer<FoundFilesView> view_;
};

// One column header.
class HeaderCellAccessible final : public LeafInView, public QAccessibleActionInterface {
public:
    HeaderCellAccessible(FoundFilesView* view, int column) : LeafInView(view), column_(column) {}

    // Just the upper bound is checked here, since headerCell() refuses negative columns before it
    // makes a header.
    bool isValid() const override { return view_ && view_->model() && column_ < view_->model()->columnCount(); }

    QString text(QAccessible::Text t) const override {
        if (!isValid() || t != QAccessible::Name) return {};
        return view_->model()->headerData(column_, Qt::Horizontal).toString();
    }
    QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
    QAccessible::State state() const override {
        QAccessible::State s;
        // isHidden() tells whether the header itself was hidden, not whether its window happens to
        // be showing, which matches the test in headerRows().
        if (!isValid() || view_->header()->isHidden() || view_->header()->isSectionHidden(column_))
            s.invisible = true;
        return s;
    }
    QRect rect() const override {
        if (!isValid()) return {};
        QHeaderView* header = view_->header();
        // column_ is a logical index, so sections the user has moved are found where they now
        // stand; the viewport position also takes horizontal scrolling into account.
        const QRect section(header->sectionViewportPosition(column_), 0, header->sectionSize(column_),
                            header->height());
        return QRect(header->viewport()->mapToGlobal(section.topLeft()), section.size());
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast must come before the conversion to void*: the action interface is a second base
        // class and lies at another address than the object's first base.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    // A press sorts the list by this column, as a click on the header does.
    QStringList actionNames() const override {
        return isValid() && view_->header()->sectionsClickable() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        // The conditions are tested again because the header may have changed since the client
        // read the action names.
        if (name == pressAction() && isValid() && view_->header()->sectionsClickable()) view_->sortByHeader(column_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int column() const { return column_; }

private:
    int column_;
};

// One cell: a column of the row that shows one finding.
class CellAccessible final : public LeafInView,
                             public QAccessibleTableCellInterface,
                             public QAccessibleActionInterface {
public:
    // The finding's id, not its row, is kept, so the cell stays with its finding when the list is
    // sorted.
    CellAccessible(FoundFilesView* view, FoundFilesModel::RowId id, int column)
        : LeafInView(view), id_(id), column_(column) {}

    // The view index that shows this cell now (invalid once its row is gone).
    QModelIndex index() const {
        // The lookup goes from id to row in rows(), from that row to the view's index, and from
        // there to this cell's column. An invalid index at the end covers a lost view or model, a
        // finding that left, and a column that no longer exists.
        if (!view_ || !view_->model()) return {};
        const FoundFilesModel& rows = *view_->rows();
        const int row = rows.rowOf(id_);
        // Rows not yet announced to the view are not in the table either.
        if (row < 0 || row >= rows.rowCount()) return {};
        // The row in rows() is not taken for the row in the view; viewIndexOf() translates it, and
        // cellAt() goes the other way with rowAt().
        const QModelIndex first = view_->viewIndexOf(row);
        return first.isValid() ? first.siblingAtColumn(column_) : QModelIndex();
    }

    bool isValid() const override { return index().isValid(); }

    QString text(QAccessible::Text t) const override {
        const QModelIndex i = index();
        if (!i.isValid()) return {};
        switch (t) {
        case QAccessible::Name: {
            // The model can supply wording meant for speech. An empty string given for this role
            // still counts as an answer; the displayed text is used when the role yields no value.
            const QVariant spoken = i.data(Qt::AccessibleTextRole);
            return spoken.isValid() ? spoken.toString() : i.data(Qt::DisplayRole).toString();
        }
        case QAccessible::Description: return i.data(Qt::AccessibleDescriptionRole).toString();
        default: return {};
        }
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        const QModelIndex i = index();
        // Returns early, since what follows asks the view about an index that must exist.
        if (!i.isValid()) {
            s.invalid = true;
            return s;
        }
        const Qt::ItemFlags flags = i.flags();
        // A cell counts as disabled if its item is, or if the whole view is.
        if (!(flags & Qt::ItemIsEnabled) || !view_->isEnabled()) s.disabled = true;
        if (flags & Qt::ItemIsSelectable) {
            s.selectable = true;
            if (view_->selectionModel() && view_->selectionModel()->isSelected(i)) s.selected = true;
            if (view_->selectionMode() != QAbstractItemView::SingleSelection &&
                view_->selectionMode() != QAbstractItemView::NoSelection)
                s.multiSelectable = true;
        }
        // Set whatever the item's flags say, in line with actionNames(), which offers the focus
        // action for every valid cell.
        s.focusable = true;
        // The comparison includes the column, so one cell of the current row is focused, not the
        // whole row.
        if (view_->hasFocus() && view_->currentIndex() == i) s.focused = true;
        if (flags & Qt::ItemIsUserCheckable) {
            s.checkable = true;
            // A half-set tick is reported as mixed and not as checked, so the two states exclude
            // each other.
            const QVariant tick = i.data(Qt::CheckStateRole);
            if (tick.toInt() == Qt::Checked) s.checked = true;
            else if (tick.toInt() == Qt::PartiallyChecked) s.checkStateMixed = true;
        }
        const QRect cell = view_->visualRect(i);
        // Invisible means the view itself is not showing; offscreen means the view shows but this
        // cell is scrolled out of the viewport. An empty rectangle intersects nothing and so
        // counts as offscreen too.
        if (!view_->isVisible()) s.invisible = true;
        else if (!view_->viewport()->rect().intersects(cell)) s.offscreen = true;
        return s;
    }
    QRect rect() const override {
        const QModelIndex i = index();
        if (!i.isValid()) return {};
        // visualRect() is in viewport coordinates, so the viewport and not the view does the
        // mapping; the view's origin would be off by the header and frame. For a scrolled-out cell
        // the result lies outside the visible area.
        const QRect cell = view_->visualRect(i);
        return QRect(view_->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableCellInterface) return static_cast<QAccessibleTableCellInterface*>(this);
        if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override {
        const QModelIndex i = index();
        return i.isValid() && view_->selectionModel() && view_->selectionModel()->isSelected(i);
    }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // A cell whose row is gone reports -1 here and in rowIndex(), as an invalid QModelIndex does.
    int columnIndex() const override { return index().column(); }
    int rowIndex() const override { return index().row(); }
    QAccessibleInterface* table() const override { return parent(); }

    // QAccessibleActionInterface: a cell with a tick can be toggled; any
    // cell can be made the current one.
    QStringList actionNames() const override {
        const QModelIndex i = index();
        if (!i.isValid()) return {};
        QStringList names;
        if (i.flags() & Qt::ItemIsUserCheckable) names << toggleAction();
        names << setFocusAction();
        return names;
    }
    void doAction(const QString& name) override {
        const QModelIndex i = index();
        if (!i.isValid() || !view_->isEnabled()) return;
        if (name == toggleAction() && (i.flags() & Qt::ItemIsUserCheckable)) {
            // A partly checked cell is not "ticked" here, so toggling it gives Checked, and
            // toggling once more gives Unchecked.
            const bool ticked = i.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            view_->model()->setData(i, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        } else if (name == setFocusAction()) {
            // Focus is requested before the current cell moves, because
            // announceCellOfFocusedList() drops news about a view that lacks focus.
            view_->setFocus(Qt::OtherFocusReason);
            view_->setCurrentIndex(i);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    FoundFilesModel::RowId id_;
    int column_;
};

// Owns the header and cell interfaces it registers with Qt. The table functions and the child
// functions both end in cellAt() and headerCell(), so a client gets the same object whichever way
// it asks.
class TableAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TableAccessible(FoundFilesView* view) : QAccessibleWidget(view, QAccessible::Table) {}

    // The leaves have no object whose destruction would make Qt release them, so they must be
    // deleted by id together with the table.
    ~TableAccessible() override {
        for (QAccessible::Id id : std::as_const(cells_)) QAccessible::deleteAccessibleInterface(id);
        for (QAccessible::Id id : std::as_const(headers_)) QAccessible::deleteAccessibleInterface(id);
    }

    // The unchecked cast rests on makeInterface(), which creates this class for a FoundFilesView
    // and nothing else.
    FoundFilesView* view() const { return static_cast<FoundFilesView*>(object()); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // Children: the column headers, then the cells row by row. The view's
    // scroll bars and viewport are no children of their own.
    int childCount() const override {
        const int columns = columnCount();
        if (columns == 0) return 0;
        // Counted in 64 bits because rows times columns can exceed an int. With 5 columns, 10 rows
        // and a visible header the result is (10 + 1) * 5 = 55; larger totals are capped at
        // INT_MAX.
        const qint64 count = (qint64(rowCount()) + headerRows()) * columns;
        return int(std::min<qint64>(count, INT_MAX));
    }
    QAccessibleInterface* child(int n) const override {
        const int columns = columnCount();
        if (n < 0 || columns == 0 || n >= childCount()) return nullptr;
        // With 5 columns and a visible header, children 0 to 4 are headers, and child 12 is row 12
        // / 5 - 1 = 1, column 12 % 5 = 2. With the header hidden this test never holds, and child
        // 0 is the first cell.
        if (n < headerRows() * columns) return headerCell(n);
        return cellAt(n / columns - headerRows(), n % columns);
    }
    // The inverse of child(): row 1, column 2 of 5 columns under a visible header gives (1 + 1) *
    // 5 + 2 = 12. A cell whose finding has left, or whose number would not fit an int, gives -1.
    int indexOfChild(const QAccessibleInterface* iface) const override {
        if (!iface || iface->parent() != this) return -1;
        const int columns = columnCount();
        // Once the parent is known to be this table, the role tells which leaf class it is, and
        // the casts below depend on that. A new kind of leaf needs a role of its own here.
        if (iface->role() == QAccessible::ColumnHeader)
            return headerRows() ? static_cast<const HeaderCellAccessible*>(iface)->column() : -1;
        if (iface->role() != QAccessible::Cell) return -1;
        const auto* cell = static_cast<const CellAccessible*>(iface);
        const QModelIndex i = cell->index();
        if (!i.isValid()) return -1;
        const qint64 n = (qint64(i.row()) + headerRows()) * columns + i.column();
        return n > INT_MAX ? -1 : int(n);
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        FoundFilesView* v = view();
        if (!v->isVisible()) return nullptr;
        const QPoint global(x, y);
        QHeaderView* header = v->header();
        // The point arrives in screen coordinates and is tried against the header first, then
        // against the rows, each in its own viewport's coordinates.
        const QPoint inHeader = header->viewport()->mapFromGlobal(global);
        if (header->isVisible() && header->viewport()->rect().contains(inHeader)) {
            // Yields a logical column, which is what headerCell() expects, and a negative number
            // beyond the last section.
            const int column = header->logicalIndexAt(inHeader.x());
            return column < 0 ? nullptr : headerCell(column);
        }
        const QModelIndex i = v->indexAt(v->viewport()->mapFromGlobal(global));
        return i.isValid() ? cellAt(i.row(), i.column()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        FoundFilesView* v = view();
        const QModelIndex current = v->currentIndex();
        if (!v->hasFocus() || !current.isValid()) return nullptr;
        return cellAt(current.row(), current.column());
    }

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int column) const override {
        const QAbstractItemModel* model = view()->model();
        return model ? model->headerData(column, Qt::Horizontal).toString() : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return view()->model() ? view()->model()->columnCount(view()->rootIndex()) : 0; }
    // Without a model the table has zero rows and columns, so the range checks in the other
    // methods turn down whatever number they are given.
    int rowCount() const override { return view()->model() ? view()->model()->rowCount(view()->rootIndex()) : 0; }

    // Single source of cells: translates a view position into a finding, then returns the cached
    // interface for that finding and column or registers a new one. Null for a position outside
    // the table or one that shows no finding.
    QAccessibleInterface* cellAt(int row, int column) const override {
        FoundFilesView* v = view();
        if (!v->model() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return nullptr;
        const int found = v->rowAt(v->model()->index(row, column, v->rootIndex()));
        if (found < 0) return nullptr;
        // Keyed by finding, so after a sort that moves a finding from row 3 to row 7, asking for
        // row 7 returns the object a client already holds for it.
        const Key key(v->rows()->id(found), column);
        // The cached id may no longer stand for a live interface; the lookup is then null, and the
        // insert below replaces the entry.
        if (const auto it = cells_.constFind(key); it != cells_.cend())
            if (QAccessibleInterface* cell = QAccessible::accessibleInterface(*it)) return cell;
        auto* cell = new CellAccessible(v, key.first, column);
        cells_.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    // Works like cellAt() with the column as key. Cached headers stay until columns are inserted
    // or removed, when modelChange() discards them.
    QAccessibleInterface* headerCell(int column) const {
        if (column < 0 || column >= columnCount()) return nullptr;
        if (const auto it = headers_.constFind(column); it != headers_.cend())
            if (QAccessibleInterface* header = QAccessible::accessibleInterface(*it)) return header;
        auto* header = new HeaderCellAccessible(view(), column);
        headers_.insert(column, QAccessible::registerAccessibleInterface(header));
        return header;
    }

    // Counts cells, not rows: three whole rows of five columns make 15. The selection's ranges are
    // expanded to single indexes, so the cost grows with the selection.
    int selectedCellCount() const override { return int(selection().indexes().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> out;
        for (const QModelIndex& i : selection().indexes())
            if (QAccessibleInterface* cell = cellAt(i.row(), i.column())) out.push_back(cell);
        return out;
    }
    int selectedColumnCount() const override { return int(selectedColumns().size()); }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    QList<int> selectedColumns() const override {
        QList<int> out;
        if (!view()->selectionModel()) return out;
        for (const QModelIndex& i : view()->selectionModel()->selectedColumns(rowCount())) out.push_back(i.column());
        return out;
    }
    QList<int> selectedRows() const override {
        QList<int> out;
        if (!view()->selectionModel()) return out;
        // selectedRows() reports rows selected across their full width, so a row with just some
        // cells selected is not listed.
        for (const QModelIndex& i : view()->selectionModel()->selectedRows()) out.push_back(i.row());
        return out;
    }
    bool isColumnSelected(int column) const override {
        return view()->selectionModel() && view()->selectionModel()->isColumnSelected(column, view()->rootIndex());
    }
    bool isRowSelected(int row) const override {
        return view()->selectionModel() && view()->selectionModel()->isRowSelected(row, view()->rootIndex());
    }
    // Rows are selected whole, as a click selects them; columns never are.
    bool selectRow(int row) override {
        FoundFilesView* v = view();
        if (!v->selectionModel() || row < 0 || row >= rowCount() ||
            v->selectionMode() == QAbstractItemView::NoSelection)
            return false;
        // Select adds to what is already selected. In single-selection mode Clear is needed as
        // well, because the selection model does not itself enforce the view's mode.
        QItemSelectionModel::SelectionFlags how = QItemSelectionModel::Select | QItemSelectionModel::Rows;
        if (v->selectionMode() == QAbstractItemView::SingleSelection) how |= QItemSelectionModel::Clear;
        // Column 0 merely stands for the row; the Rows flag widens the selection to its full
        // width.
        v->selectionModel()->select(v->model()->index(row, 0, v->rootIndex()), how);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override {
        FoundFilesView* v = view();
        if (!v->selectionModel() || row < 0 || row >= rowCount()) return false;
        v->selectionModel()->select(v->model()->index(row, 0, v->rootIndex()),
                                    QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        return true;
    }
    bool unselectColumn(int) override { return false; }

    // Cells follow their findings, so rows coming, moving or being sorted
    // need nothing; the cells of rows that left the list are let go. A
    // removal takes rows out one at a time, so the cells are looked over
    // once as many rows have gone as there are cells (a cell of a gone row
    // is never handed out again meanwhile: its finding's id is not reused).
    void modelChange(QAccessibleTableModelChangeEvent* event) override {
        switch (event->modelChangeType()) {
        case QAccessibleTableModelChangeEvent::ModelReset:
            dropStaleCells();
            break;
        case QAccessibleTableModelChangeEvent::RowsRemoved:
            // An event without a usable range still counts as one row. With 200 cached cells the
            // sweep comes after 200 removed rows, and with 10 cells after 64, so its cost is
            // spread over the removals instead of being paid at each one.
            rowsGone_ += std::max(1, event->lastRow() - event->firstRow() + 1);
            if (rowsGone_ >= std::max<qsizetype>(64, cells_.size())) dropStaleCells();
            break;
        case QAccessibleTableModelChangeEvent::ColumnsInserted:
        case QAccessibleTableModelChangeEvent::ColumnsRemoved:
            // Cells whose column still exists remain. Headers are discarded without a check and
            // made again on demand, as their column numbers may now mean other columns.
            dropStaleCells();
            for (QAccessible::Id id : std::as_const(headers_)) QAccessible::deleteAccessibleInterface(id);
            headers_.clear();
            break;
        default: break;
        }
    }

private:
    using Key = QPair<FoundFilesModel::RowId, int>;

    // The number of header rows that precede the cells in the child numbering. childCount(),
    // child() and indexOfChild() must all use it, or their numbers would no longer agree.
    int headerRows() const { return view()->header()->isHidden() ? 0 : 1; }
    QItemSelection selection() const {
        return view()->selectionModel() ? view()->selectionModel()->selection() : QItemSelection();
    }
    // Lets go of cells that no longer resolve to an index. Callers run it after the model has
    // changed, since isValid() judges by the model's present content.
    void dropStaleCells() {
        rowsGone_ = 0;
        for (auto it = cells_.begin(); it != cells_.end();) {
            QAccessibleInterface* cell = QAccessible::accessibleInterface(*it);
            if (cell && cell->isValid()) {
                ++it;
                continue;
            }
            // A null cell is already gone from Qt and loses just its entry here. The interface is
            // deleted before the erase, while the iterator still gives its id.
            if (cell) QAccessible::deleteAccessibleInterface(*it);
            it = cells_.erase(it);
        }
    }

    // Mutable because const queries fill these caches. They hold ids and not pointers, so that an
    // interface deleted elsewhere shows up as a null lookup instead of a dangling pointer.
    mutable QHash<Key, QAccessible::Id> cells_;
    mutable QHash<int, QAccessible::Id> headers_;
    qsizetype rowsGone_ = 0;  // rows removed since the cells were last looked over
};

// Defined down here because it calls into TableAccessible, which must be complete by then.
QList<QAccessibleInterface*> CellAccessible::columnHeaderCells() const {
    TableAccessible* t = tableOf(view_.data());
    if (!t) return {};
    if (QAccessibleInterface* header = t->headerCell(column_)) return {header};
    return {};
}

// The query creates the table if the view has none yet. The role is checked before the cast
// because Qt can also hand back an interface that another factory made.
TableAccessible* tableOf(FoundFilesView* view) {
    if (!view) return nullptr;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view);
    return iface && iface->role() == QAccessible::Table ? static_cast<TableAccessible*>(iface) : nullptr;
}

// Qt tries the object's class name and then those of its base classes, so a subclass of the view
// gets here too. Null leaves the object to other factories; a returned interface belongs to Qt.
QAccessibleInterface* makeInterface(const QString& className, QObject* object) {
    if (className != QLatin1String(FoundFilesView::staticMetaObject.className())) return nullptr;
    auto* view = qobject_cast<FoundFilesView*>(object);
    return view ? new TableAccessible(view) : nullptr;
}

int childIndexOf(FoundFilesView* view, const QModelIndex& index) {
    TableAccessible* t = tableOf(view);
    if (!t || !index.isValid()) return -1;
    // May register a new cell as a side effect. If cellAt() finds nothing, indexOfChild() receives
    // null and answers -1.
    return t->indexOfChild(t->cellAt(index.row(), index.column()));
}

}  // namespace

// Can be called repeatedly, also from several threads. It has to run before a view is first
// queried, because Qt keeps the interface it made for an object.
void installFoundFilesAccessibility() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(makeInterface); });
}

namespace {

// Focus and selection are news only to someone working in the list: the
// lists select the newest row as a scan goes.
void announceCellOfFocusedList(FoundFilesView* view, const QModelIndex& index, QAccessible::Event type) {
    // Checked before the child number is worked out, so that no cells are created while nobody is
    // listening.
    if (!QAccessible::isActive() || !view->hasFocus()) return;
    const int child = childIndexOf(view, index);
    if (child < 0) return;
    QAccessibleEvent event(view, type);
    // Qt resolves this number through the table's child(), so it must be computed from the same
    // layout that child() will see when the event is handled.
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

void announceCurrentCell(FoundFilesView* view, const QModelIndex& current) {
    announceCellOfFocusedList(view, current, QAccessible::Focus);
}

void announceSelection(FoundFilesView* view, const QModelIndex& selected) {
    announceCellOfFocusedList(view, selected, QAccessible::Selection);
}

// Unlike focus and selection, a changed tick is announced even when the view lacks focus. An
// invalid index has no flags and is dropped by the first test.
void announceCheckState(FoundFilesView* view, const QModelIndex& index) {
    if (!QAccessible::isActive() || !(index.flags() & Qt::ItemIsUserCheckable)) return;
    const int child = childIndexOf(view, index);
    if (child < 0) return;
    QAccessible::State changed;
    // The state in this event marks which property changed, not its new value. Listeners read the
    // value from the cell's state(), so the model must already hold the new tick when this is
    // called.
    changed.checked = true;
    QAccessibleStateChangeEvent event(view, changed);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

}  // namespace vv::results
