/*
 * Draws a result list in which each row has the same height, so a row's place is plain arithmetic
 * on its number and the scroll position, and no geometry is stored per row. rowsIn(),
 * visualRect(), indexAt() and scrollTo() share that arithmetic, while header_ supplies the
 * columns. There are two row numberings, the view's and that of rows_: they are equal until the
 * first header click puts proxy_ between them, after which rowAt() and viewIndexOf() translate.
 * Added and removed rows lead to updateGeometries(), which must set the scroll range before
 * anything scrolls. Ticks and menu actions work on rows_ directly.
 */
#include "results/gui/found_files_view.h"

#include "language/added_texts.h"
#include "results/gui/found_files_accessible.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "results/shell_open.h"
#include "scan/found_file_handling.h"
#include "scan/jstring.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace vv::results {

namespace {

QString qtext(const language::AddedText& t) { return QString::fromStdString(language::textOf(t)); }

// A folder is told apart by its beginning and its end (the drive and the
// folder the file sits in): a path too long for its column loses its middle.
class CellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() == FoundFilesModel::kPathColumn) option->textElideMode = Qt::ElideMiddle;
    }
};

}  // namespace

FoundFilesView::FoundFilesView(FoundFilesModel::Layout layout, QWidget* parent)
    : QAbstractItemView(parent), rows_(new FoundFilesModel(layout, this)),
      header_(new QHeaderView(Qt::Horizontal, this)) {
    installFoundFilesAccessibility();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header_->setSectionsMovable(false);
    header_->setSectionsClickable(true);
    header_->setStretchLastSection(true);
    header_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header_->setHighlightSections(false);
    header_->setSectionResizeMode(QHeaderView::Interactive);
    header_->setMinimumSectionSize(24);
    setItemDelegate(new CellDelegate(this));
    connect(header_, &QHeaderView::sectionResized, this, &FoundFilesView::rowsChanged);
    connect(header_, &QHeaderView::sectionMoved, this, &FoundFilesView::rowsChanged);
    connect(header_, &QHeaderView::sectionClicked, this, &FoundFilesView::sortByHeader);
    if (layout == FoundFilesModel::Layout::Live) rows_->setRowIcon(style()->standardIcon(QStyle::SP_FileIcon));
    setModel(rows_);
}

// The base class already calls rowsInserted() and dataChanged(), so only the other signals that
// change the scroll range are connected here. The old model's are cut because rows_ lives on
// behind the proxy and would otherwise keep driving the layout.
void FoundFilesView::setModel(QAbstractItemModel* model) {
    if (QAbstractItemModel* old = this->model()) {
        disconnect(old, &QAbstractItemModel::rowsRemoved, this, &FoundFilesView::rowsChanged);
        disconnect(old, &QAbstractItemModel::modelReset, this, &FoundFilesView::rowsChanged);
        disconnect(old, &QAbstractItemModel::layoutChanged, this, &FoundFilesView::rowsChanged);
    }
    QAbstractItemView::setModel(model);
    header_->setModel(model);
    if (model) {
        connect(model, &QAbstractItemModel::rowsRemoved, this, &FoundFilesView::rowsChanged);
        connect(model, &QAbstractItemModel::modelReset, this, &FoundFilesView::rowsChanged);
        connect(model, &QAbstractItemModel::layoutChanged, this, &FoundFilesView::rowsChanged);
    }
    rowsChanged();
}

void FoundFilesView::setColumnWidth(int column, int width) { header_->resizeSection(column, width); }

int FoundFilesView::columnWidth(int column) const { return header_->sectionSize(column); }

int FoundFilesView::rowCount() const { return model() ? model()->rowCount(rootIndex()) : 0; }

// Measured once and kept; 0 means not measured yet, and changeEvent() sets it back to that. The
// result is at least 1 because rowsIn(), indexAt() and moveCursor() divide by it.
int FoundFilesView::rowHeight() const {
    if (rowHeight_ == 0) {
        // One line of text beside a check box and a small icon: every row
        // of either list fits in it.
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration |
                          QStyleOptionViewItem::HasCheckIndicator;
        option.text = QStringLiteral("Xg");
        rowHeight_ = std::max(1, style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height());
    }
    return rowHeight_;
}

// Turns a viewport rectangle into the first and last view row it touches. With rows 20 high and
// the list scrolled by 50, y from 0 to 99 gives 50 / 20 = 2 and 149 / 20 = 7. An empty list gives
// a last row of -1, below the first, so the loop in paintEvent() and the test in setSelection()
// find nothing.
std::pair<int, int> FoundFilesView::rowsIn(const QRect& rect) const {
    const qint64 h = rowHeight();
    const qint64 top = (qint64(rect.top()) + verticalOffset()) / h;
    const qint64 bottom = (qint64(rect.bottom()) + verticalOffset()) / h;
    return {int(std::max<qint64>(0, top)), int(std::min<qint64>(rowCount() - 1, bottom))};
}

// The result is in viewport coordinates and may lie outside the viewport: row 1 at height 20 and
// offset 50 starts at -30. The product is 64-bit, since at height 20 it passes the range of int
// after some 107 million rows.
QRect FoundFilesView::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != model() || header_->isSectionHidden(index.column())) return {};
    const qint64 h = rowHeight();
    return QRect(header_->sectionViewportPosition(index.column()), int(index.row() * h - verticalOffset()),
                 header_->sectionSize(index.column()), int(h));
}

void FoundFilesView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid() || index.model() != model()) return;
    const qint64 h = rowHeight(), top = index.row() * h, height = viewport()->height();
    qint64 value = verticalScrollBar()->value();
    switch (hint) {
    case PositionAtTop: value = top; break;
    case PositionAtBottom: value = top + h - height; break;
    case PositionAtCenter: value = top - (height - h) / 2; break;
    // Moves as little as it can: with a viewport 100 high and rows of 20, row 7 ends at 160, so a
    // list at 0 scrolls to 60. A row already in full sight moves nothing.
    case EnsureVisible:
        if (top < value) value = top;
        else if (top + h > value + height) value = top + h - height;
        break;
    }
    // Centering a row near the top gives a negative value, hence max(); the upper end is held by
    // the scroll bar's own range.
    verticalScrollBar()->setValue(int(std::max<qint64>(0, value)));
    // A row is selected whole: following it leaves the horizontal scrolling
    // where the user put it.
    if (selectionBehavior() == SelectRows) return;
    const int x = header_->sectionPosition(index.column()), w = header_->sectionSize(index.column());
    const int left = horizontalScrollBar()->value(), width = viewport()->width();
    if (x < left || w > width) horizontalScrollBar()->setValue(x);
    else if (x + w > left + width) horizontalScrollBar()->setValue(x + w - width);
}

QModelIndex FoundFilesView::indexAt(const QPoint& point) const {
    // Division rounds towards zero, so without the test on y a point just above the rows, say y =
    // -5 at offset 0, would land in row 0.
    if (!model() || point.y() < 0) return {};
    const qint64 row = (qint64(point.y()) + verticalOffset()) / rowHeight();
    const int column = header_->logicalIndexAt(point.x());
    if (row >= rowCount() || column < 0) return {};
    return model()->index(int(row), column, rootIndex());
}

// Up, down and paging change the row and keep the column. clamp() stops them at the ends, so a
// page of 15 up from row 5 gives row 0. Left and right scroll sideways and leave the current cell
// alone.
QModelIndex FoundFilesView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    const int count = rowCount();
    if (count == 0) return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return model()->index(action == MoveEnd ? count - 1 : 0, 0, rootIndex());
    const int page = std::max(1, viewport()->height() / rowHeight());
    int row = current.row();
    switch (action) {
    case MoveUp:
    case MovePrevious: --row; break;
    case MoveDown:
    case MoveNext: ++row; break;
    case MovePageUp: row -= page; break;
    case MovePageDown: row += page; break;
    case MoveHome: row = 0; break;
    case MoveEnd: row = count - 1; break;
    case MoveLeft: horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub); return current;
    case MoveRight: horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); return current;
    }
    return model()->index(std::clamp(row, 0, count - 1), current.column(), rootIndex());
}

int FoundFilesView::horizontalOffset() const { return horizontalScrollBar()->value(); }

// In pixels, not rows: updateGeometries() sets the bar's range in pixels, and the row arithmetic
// depends on it.
int FoundFilesView::verticalOffset() const { return verticalScrollBar()->value(); }

bool FoundFilesView::isIndexHidden(const QModelIndex& index) const { return header_->isSectionHidden(index.column()); }

// Takes whole rows, whatever columns the rectangle touches. An empty selection is still handed on,
// so that a command with Clear in it takes effect below the last row too.
void FoundFilesView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    if (!selectionModel() || !model()) return;
    const auto [first, last] = rowsIn(rect.normalized());
    QItemSelection selection;
    if (first <= last)
        selection.select(model()->index(first, 0, rootIndex()),
                         model()->index(last, model()->columnCount(rootIndex()) - 1, rootIndex()));
    selectionModel()->select(selection, command);
}

QRegion FoundFilesView::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    const qint64 h = rowHeight(), offset = verticalOffset(), height = viewport()->height();
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid()) continue;
        // Cut to one pixel beyond the viewport before the narrowing to int: in an unscrolled
        // viewport 300 high, a million selected rows of 20 become 0 to 301, not 0 to 20000000.
        const qint64 top = std::max<qint64>(-1, range.top() * h - offset);
        const qint64 bottom = std::min<qint64>(height + 1, (range.bottom() + 1) * h - offset);
        if (bottom > top) region += QRect(0, int(top), viewport()->width(), int(bottom - top));
    }
    return region;
}

void FoundFilesView::updateGeometries() {
    const int headerHeight = header_->isHidden() ? 0 : header_->sizeHint().height();
    // The margin must be set first: it shrinks the viewport, and the header is then placed in the
    // strip that this frees above it.
    setViewportMargins(0, headerHeight, 0, 0);
    const QRect area = viewport()->geometry();
    header_->setGeometry(area.left(), area.top() - headerHeight, area.width(), headerHeight);
    const qint64 content = qint64(rowCount()) * rowHeight();
    const int height = viewport()->height(), width = viewport()->width();
    verticalScrollBar()->setSingleStep(rowHeight());
    verticalScrollBar()->setPageStep(height);
    // 1000 rows of 20 in a viewport 300 high give 0 to 19700; a list that fits gives 0 to 0. The
    // end stops at INT_MAX, as scroll bars hold an int.
    verticalScrollBar()->setRange(0, int(std::clamp<qint64>(content - height, 0, INT_MAX)));
    horizontalScrollBar()->setSingleStep(std::max(1, width / 20));
    horizontalScrollBar()->setPageStep(width);
    horizontalScrollBar()->setRange(0, std::max(0, header_->length() - width));
    header_->setOffset(horizontalScrollBar()->value());
    QAbstractItemView::updateGeometries();
}

void FoundFilesView::paintEvent(QPaintEvent* event) {
    if (!model() || rowCount() == 0) return;
    QPainter painter(viewport());
    const QRect area = event->rect();
    const auto [first, last] = rowsIn(area);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // State that differs by row or cell is taken out here and put back below. option is reused for
    // each cell and its state starts again from base, so a selected row or a disabled cell doesn't
    // colour the next one.
    QStyle::State base = option.state & ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    if (isActiveWindow()) base |= QStyle::State_Active;
    else base &= ~QStyle::State_Active;
    const QModelIndex current = currentIndex();
    const qint64 h = rowHeight(), offset = verticalOffset();
    const QModelIndex root = rootIndex();
    for (int row = first; row <= last; ++row) {
        const int y = int(row * h - offset);
        const bool selected = selectionModel() && selectionModel()->isRowSelected(row, root);
        for (int visual = 0; visual < header_->count(); ++visual) {
            const int column = header_->logicalIndex(visual);
            if (header_->isSectionHidden(column)) continue;
            const QRect cell(header_->sectionViewportPosition(column), y, header_->sectionSize(column), int(h));
            if (!cell.intersects(area)) continue;
            const QModelIndex index = model()->index(row, column, root);
            option.rect = cell;
            option.state = base;
            if (selected) option.state |= QStyle::State_Selected;
            if (!(model()->flags(index) & Qt::ItemIsEnabled)) option.state &= ~QStyle::State_Enabled;
            itemDelegateForIndex(index)->paint(&painter, option, index);
        }
        // Drawn after the row's cells so that they don't paint over it: one frame around the whole
        // row, ending at the last column or the viewport's edge, whichever comes first.
        if (hasFocus() && current.isValid() && current.row() == row) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.rect = QRect(0, y, std::min(viewport()->width(), header_->length() - horizontalOffset()), int(h));
            focus.state = base | QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
            focus.backgroundColor = palette().color(selected ? QPalette::Highlight : QPalette::Base);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }
}

void FoundFilesView::scrollContentsBy(int dx, int dy) {
    // The header is a widget of its own and doesn't scroll with the viewport.
    if (dx) header_->setOffset(horizontalScrollBar()->value());
    QAbstractItemView::scrollContentsBy(dx, dy);
}

void FoundFilesView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        // Makes rowHeight() measure again with the new font or style; updateGeometries() needs the
        // new height at once, as the scroll range follows from it.
        rowHeight_ = 0;
        updateGeometries();
    }
    QAbstractItemView::changeEvent(event);
}

void FoundFilesView::rowsInserted(const QModelIndex& parent, int first, int last) {
    QAbstractItemView::rowsInserted(parent, first, last);
    // Must come before followNewest(): scrollTo() can't go past the scroll bar's range, which
    // still ends at the old last row until this call.
    updateGeometries();
    viewport()->update();
    // Rows come in batches: following once per batch costs the same at any
    // length of the list.
    if (!parent.isValid()) followNewest(last);
}

void FoundFilesView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QAbstractItemView::currentChanged(current, previous);
    announceCurrentCell(this, current);
}

void FoundFilesView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QAbstractItemView::selectionChanged(selected, deselected);
    if (!selected.isEmpty()) announceSelection(this, selected.first().topLeft());
}

// The model's setChecked() names the same cell as both corners, which is what the test looks for.
// An empty role list means that any role may have changed.
void FoundFilesView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    // One tick changed: a screen reader says so. (Ticking every row at once
    // is announced by the totals, not row by row.)
    if (topLeft == bottomRight && (roles.isEmpty() || roles.contains(Qt::CheckStateRole)))
        announceCheckState(this, topLeft);
}

void FoundFilesView::rowsChanged() {
    updateGeometries();
    viewport()->update();
}

void FoundFilesView::followNewest(int last) {
    // A sorted view has no "newest at the bottom" to follow.
    if (proxy_ || last != rowCount() - 1) return;
    const QModelIndex newest = model()->index(last, 0, rootIndex());
    setCurrentIndex(newest);
    scrollTo(newest);
}

// Needed before a view row is handed to rows_: sorted by size, view row 0 may be row 41 of the
// model. Gives -1 when there is no cell, which callers test for.
int FoundFilesView::rowAt(const QModelIndex& viewIndex) const {
    if (!viewIndex.isValid()) return -1;
    return proxy_ ? proxy_->mapToSource(viewIndex).row() : viewIndex.row();
}

// The result is invalid for a row not yet announced, since index() checks against rowCount().
QModelIndex FoundFilesView::viewIndexOf(int row) const {
    const QModelIndex source = rows_->index(row, 0);
    return proxy_ ? proxy_->mapFromSource(source) : source;
}

void FoundFilesView::sortByHeader(int column) {
    // The sorting layer is made on the first click only: until then the view
    // shows the model directly and costs no mapping per row.
    if (!proxy_) {
        proxy_ = new QSortFilterProxyModel(this);
        proxy_->setSortRole(FoundFilesModel::SortRole);
        proxy_->setSortCaseSensitivity(Qt::CaseInsensitive);
        proxy_->setDynamicSortFilter(true);
        proxy_->setSourceModel(rows_);
        // The base class makes a new selection model for the new model, so an index taken before
        // this line belongs to rows_ and no longer to what the view shows.
        setModel(proxy_);
        header()->setSortIndicatorShown(true);
    }
    Qt::SortOrder order = Qt::AscendingOrder;
    // A first click on a column sorts ascending, a second descending, a third ascending again. A
    // new proxy has sort column -1, so the very first click is ascending too.
    if (proxy_->sortColumn() == column && proxy_->sortOrder() == Qt::AscendingOrder) order = Qt::DescendingOrder;
    proxy_->sort(column, order);
    header()->setSortIndicator(column, order);
}

void FoundFilesView::contextMenuEvent(QContextMenuEvent* event) {
    // From the keyboard (Menu key) the menu is for the current row: the
    // event's position is only a guess made in the view's own coordinates,
    // which lie a header's height above the rows'. From the mouse it is for
    // the row under the pointer.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        if (openRowMenuForCurrent()) event->accept();
        return;
    }
    const QModelIndex at = indexAt(viewport()->mapFromGlobal(event->globalPos()));
    if (rows_->layout() != FoundFilesModel::Layout::Results || rowAt(at) < 0) return;
    setCurrentIndex(at);
    openRowMenu(rowAt(at), event->globalPos());
    event->accept();
}

bool FoundFilesView::openRowMenuForCurrent() {
    const QModelIndex current = currentIndex();
    if (rows_->layout() != FoundFilesModel::Layout::Results || rowAt(current) < 0) return false;
    // Scrolling comes first, as visualRect() depends on the scroll position. A column whose left
    // edge is scrolled to -120 would put the menu outside the viewport; max() opens it at x = 8
    // instead.
    scrollTo(current);
    const QRect cell = visualRect(current);
    openRowMenu(rowAt(current), viewport()->mapToGlobal(QPoint(std::max(0, cell.left()) + 8, cell.bottom())));
    return true;
}

// The actions hold copies of the path and folder, not the row number: the list may lose rows while
// the menu is open, and the number would then name another file.
void FoundFilesView::openRowMenu(int row, const QPoint& globalPos) {
    const scan::FoundFile file = rows_->file(row);
    const std::string path = platform::joinPath(file.folder, file.name);
    // A folder is excluded by its own entry, which covers it and what lies
    // below it and no other folder of the same name.
    const std::string folderText = scan::FolderException(file.folder);

    // Deleting a menu that is still there runs the handler below at once, which clears menu_. The
    // handler also covers a menu that closes and deletes itself, so that the next call doesn't
    // delete it again.
    delete menu_;
    menu_ = new QMenu(this);
    menu_->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu_, &QObject::destroyed, this, [this, m = menu_] {
        if (menu_ == m) menu_ = nullptr;
    });
    menu_->addAction(qtext(language::kOpenFolderText), this, [folder = file.folder] { openForUser(folder); });
    menu_->addAction(qtext(language::kCopyPathText), this, [path] {
        QApplication::clipboard()->setText(QFile::decodeName(QByteArray::fromStdString(path)));
    });
    menu_->addAction(qtext(language::kUntickFolderText), this, [this, folder = file.folder] { untickFolder(folder); });
    menu_->addSeparator();
    // The exclude actions send the original bytes, not the decoded text that goes to the
    // clipboard, since decoding may not preserve them.
    menu_->addAction(qtext(language::kExcludeFileText), this,
                     [this, path] { emit excludeRequested(QByteArray::fromStdString(path)); });
    menu_->addAction(qtext(language::kExcludeFolderText), this,
                     [this, folderText] { emit excludeRequested(QByteArray::fromStdString(folderText)); });
    // Not exec(): a nested loop here would run under a removal's or a scan's
    // own event pumping.
    menu_->popup(globalPos);
}

void FoundFilesView::keyPressEvent(QKeyEvent* event) {
    // Space ticks the current row wherever the current cell is: a row has
    // one tick, and which column the cursor last rested in is not the
    // user's concern.
    const bool tickKey = (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) &&
                         !(event->modifiers() & ~Qt::KeypadModifier);
    // Shift+F10 is the other key for a menu; not every window system turns
    // it into a menu event of its own.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier && openRowMenuForCurrent()) {
        event->accept();
        return;
    }
    if (tickKey && rows_->layout() == FoundFilesModel::Layout::Results) {
        // Taken as a row of rows_, because setChecked() may announce waiting rows first and
        // followNewest() then moves the current cell; the number still names the row that was
        // current at the key press.
        const int row = rowAt(currentIndex());
        if (row >= 0) {
            rows_->setChecked(row, !rows_->isChecked(row));
            event->accept();
            return;
        }
    }
    QAbstractItemView::keyPressEvent(event);
}

// Compares folders byte for byte, so /a/b/c keeps its ticks when /a/b is unticked. Rows not yet
// announced are covered too, as count() includes them; setChecked() announces them at the first
// hit.
void FoundFilesView::untickFolder(const std::string& folder) {
    for (int row = 0; row < rows_->count(); ++row)
        if (rows_->isChecked(row) && rows_->folder(row) == folder) rows_->setChecked(row, false);
}

// The Live list goes first because its id is how the Results list refers to the same finding. If
// the store refused the finding, the stores are separate or the id is turned down, the Results
// list appends the file itself.
void addFoundFileRows(FoundFilesView* ListView2, FoundFilesView* ListView1, const scan::FoundFile& file) {
    FoundFilesModel& live = *ListView2->rows();
    FoundFilesModel& results = *ListView1->rows();
    const FoundFilesModel::RowId id = live.append(file);
    if (!(id != 0 && results.sharesFindingsWith(live) && results.appendShared(id))) results.append(file);
}

// Ids are collected first and removed afterwards. Removing row 3 turns row 4 into row 3, so
// removing inside the first loop would step over it, while an id keeps naming its finding. Rows
// waiting to be announced are looked at as well.
void removeExcludedRows(FoundFilesModel& rows, const std::string& exception) {
    std::vector<FoundFilesModel::RowId> out;
    for (int row = 0; row < rows.count(); ++row) {
        const scan::FoundFile& f = rows.file(row);
        if (scan::ExceptionCovers(exception, platform::joinPath(f.folder, f.name), scan::ExceptionSyntax::List))
            out.push_back(rows.id(row));
    }
    for (FoundFilesModel::RowId id : out) rows.removeById(id);
}

}  // namespace vv::results
