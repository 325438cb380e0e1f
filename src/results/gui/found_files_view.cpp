#include "results/gui/found_files_view.h"

#include "language/added_texts.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "scan/jstring.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QSortFilterProxyModel>
#include <QStyle>

namespace vv::results {

namespace {

QString qtext(const language::AddedText& t) { return QString::fromStdString(language::textOf(t)); }

}  // namespace

FoundFilesView::FoundFilesView(FoundFilesModel::Layout layout, QWidget* parent)
    : QTreeView(parent), rows_(new FoundFilesModel(layout, this)) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);  // rows are placed by arithmetic, not measured one by one
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    if (layout == FoundFilesModel::Layout::Live) rows_->setRowIcon(style()->standardIcon(QStyle::SP_FileIcon));
    setModel(rows_);
    // Rows come in batches: following once per batch keeps a scan of n
    // findings linear, where following every row made it quadratic.
    connect(rows_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int, int last) { followNewest(last); });
    connect(header(), &QHeaderView::sectionClicked, this, &FoundFilesView::sortByHeader);
}

void FoundFilesView::followNewest(int last) {
    // A sorted view has no "newest at the bottom" to follow.
    if (proxy_ || last != rows_->rowCount() - 1) return;
    setCurrentIndex(rows_->index(last, 0));
    scrollToBottom();
}

int FoundFilesView::rowAt(const QModelIndex& viewIndex) const {
    if (!viewIndex.isValid()) return -1;
    return proxy_ ? proxy_->mapToSource(viewIndex).row() : viewIndex.row();
}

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
        setModel(proxy_);
        header()->setSortIndicatorShown(true);
    }
    Qt::SortOrder order = Qt::AscendingOrder;
    if (proxy_->sortColumn() == column && proxy_->sortOrder() == Qt::AscendingOrder) order = Qt::DescendingOrder;
    proxy_->sort(column, order);
    header()->setSortIndicator(column, order);
}

void FoundFilesView::contextMenuEvent(QContextMenuEvent* event) {
    const int row = rowAt(indexAt(viewport()->mapFromGlobal(event->globalPos())));
    if (rows_->layout() != FoundFilesModel::Layout::Results || row < 0) return;
    setCurrentIndex(viewIndexOf(row));
    const scan::FoundFile file = rows_->file(row);
    const std::string path = platform::joinPath(file.folder, file.name);
    std::string folderText = file.folder;
    if (folderText.empty() || folderText.back() != '/') folderText += '/';

    delete menu_;
    menu_ = new QMenu(this);
    menu_->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu_, &QObject::destroyed, this, [this, m = menu_] {
        if (menu_ == m) menu_ = nullptr;
    });
    menu_->addAction(qtext(language::kOpenFolderText), this, [folder = file.folder] { platform::openDocument(folder); });
    menu_->addAction(qtext(language::kCopyPathText), this, [path] {
        QApplication::clipboard()->setText(QFile::decodeName(QByteArray::fromStdString(path)));
    });
    menu_->addAction(qtext(language::kUntickFolderText), this, [this, folder = file.folder] { untickFolder(folder); });
    menu_->addSeparator();
    menu_->addAction(qtext(language::kExcludeFileText), this,
                     [this, path] { emit excludeRequested(QByteArray::fromStdString(path)); });
    menu_->addAction(qtext(language::kExcludeFolderText), this,
                     [this, folderText] { emit excludeRequested(QByteArray::fromStdString(folderText)); });
    // Not exec(): a nested loop here would run under a removal's or a scan's
    // own event pumping.
    menu_->popup(event->globalPos());
    event->accept();
}

void FoundFilesView::untickFolder(const std::string& folder) {
    for (int row = 0; row < rows_->count(); ++row)
        if (rows_->isChecked(row) && rows_->file(row).folder == folder) rows_->setChecked(row, false);
}

void addFoundFileRows(FoundFilesView* ListView2, FoundFilesView* ListView1, const scan::FoundFile& file) {
    ListView2->addRow(file);
    ListView1->addRow(file);
}

void removeExcludedRows(FoundFilesModel& rows, const std::string& exception) {
    std::vector<FoundFilesModel::RowId> out;
    for (int row = 0; row < rows.count(); ++row) {
        const scan::FoundFile& f = rows.file(row);
        if (scan::JString::ContainsText(exception, platform::joinPath(f.folder, f.name), 0)) out.push_back(rows.id(row));
    }
    for (FoundFilesModel::RowId id : out) rows.removeById(id);
}

}  // namespace vv::results
