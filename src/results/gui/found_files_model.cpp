#include "results/gui/found_files_model.h"

#include <QFile>

#include <algorithm>

namespace vv::results {

namespace {

// Shared by every list, so that an id never names a row of another list.
FoundFilesModel::RowId g_lastRowId = 0;

QString displayName(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }

}  // namespace

QString formatSize(std::uint64_t bytes, const QLocale& locale) { return locale.toString(qulonglong(bytes)); }

FoundFilesModel::FoundFilesModel(Layout layout, QObject* parent) : QAbstractTableModel(parent), layout_(layout) {
    if (layout_ == Layout::Live)
        headers_ = {QStringLiteral("File Name"), QStringLiteral("Size (b)"), QStringLiteral("Path"), QString()};
    else
        headers_ = {QStringLiteral("Size[b]"), QStringLiteral("File Name"), QStringLiteral("Path"),
                    QStringLiteral("Listed because")};
    batch_.setSingleShot(true);
    batch_.setInterval(100);
    connect(&batch_, &QTimer::timeout, this, &FoundFilesModel::flush);
}

FoundFilesModel::Field FoundFilesModel::fieldOf(int column) const {
    if (column == 2) return Field::Folder;
    if (column == 3) return Field::Reason;
    const bool first = column == 0;
    if (layout_ == Layout::Live) return first ? Field::Name : Field::Size;
    return first ? Field::Size : Field::Name;
}

FoundFilesModel::RowId FoundFilesModel::append(const scan::FoundFile& file) {
    rows_.push_back(Row{file, ++g_lastRowId, false});
    ++totals_.files;
    totals_.bytes += file.size;
    emit totalsChanged();
    if (!batch_.isActive()) batch_.start();
    return rows_.back().id;
}

void FoundFilesModel::flush() {
    batch_.stop();
    if (!pending()) return;
    beginInsertRows({}, int(shown_), int(rows_.size()) - 1);
    shown_ = rows_.size();
    endInsertRows();
}

QString FoundFilesModel::text(int row, int column) const {
    const scan::FoundFile& f = file(row);
    switch (fieldOf(column)) {
    case Field::Name: return displayName(f.name);
    case Field::Size: return formatSize(f.size, locale_);
    case Field::Folder: return displayName(f.folder);
    case Field::Reason: return QString::fromStdString(reason(row));
    }
    return {};
}

std::vector<FoundFilesModel::RowId> FoundFilesModel::ids() const {
    std::vector<RowId> out;
    out.reserve(rows_.size());
    for (const Row& r : rows_) out.push_back(r.id);
    return out;
}

int FoundFilesModel::rowOf(RowId id) const {
    const auto it = std::lower_bound(rows_.begin(), rows_.end(), id,
                                     [](const Row& r, RowId wanted) { return r.id < wanted; });
    return it != rows_.end() && it->id == id ? int(it - rows_.begin()) : -1;
}

void FoundFilesModel::setReasonSource(std::function<std::string(const scan::FoundFile&)> reasons) {
    reasons_ = std::move(reasons);
    if (rowCount() > 0) emit dataChanged(index(0, 3), index(rowCount() - 1, 3), {Qt::DisplayRole});
}

std::string FoundFilesModel::reason(int row) const { return reasons_ ? reasons_(file(row)) : std::string(); }

void FoundFilesModel::setChecked(int row, bool checked) {
    flush();  // a view must know the row before it hears that the row changed
    Row& r = rows_[size_t(row)];
    if (r.checked == checked) return;
    r.checked = checked;
    totals_.checkedFiles += checked ? 1 : -1;
    if (checked) totals_.checkedBytes += r.file.size;
    else totals_.checkedBytes -= r.file.size;
    emit totalsChanged();
    const QModelIndex cell = index(row, 0);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
}

void FoundFilesModel::setAllChecked(bool checked) {
    flush();
    if (rows_.empty()) return;
    for (Row& r : rows_) r.checked = checked;
    totals_.checkedFiles = checked ? totals_.files : 0;
    totals_.checkedBytes = checked ? totals_.bytes : 0;
    emit dataChanged(index(0, 0), index(count() - 1, 0), {Qt::CheckStateRole});
    emit totalsChanged();
}

bool FoundFilesModel::removeById(RowId id) {
    const int row = rowOf(id);
    if (row < 0) return false;
    flush();
    beginRemoveRows({}, row, row);
    const Row& r = rows_[size_t(row)];
    --totals_.files;
    totals_.bytes -= r.file.size;
    if (r.checked) {
        --totals_.checkedFiles;
        totals_.checkedBytes -= r.file.size;
    }
    rows_.erase(rows_.begin() + row);
    shown_ = rows_.size();
    endRemoveRows();
    emit totalsChanged();
    return true;
}

void FoundFilesModel::clear() {
    batch_.stop();
    beginResetModel();
    rows_.clear();
    shown_ = 0;
    totals_ = {};
    endResetModel();
    emit totalsChanged();
}

int FoundFilesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(shown_); }

int FoundFilesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : layout_ == Layout::Results ? 4 : 3;
}

QVariant FoundFilesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    switch (role) {
    case Qt::DisplayRole: return text(index.row(), index.column());
    case SortRole:
        if (fieldOf(index.column()) == Field::Size) return qulonglong(file(index.row()).size);
        return text(index.row(), index.column());
    case Qt::CheckStateRole:
        if (layout_ == Layout::Results && index.column() == 0)
            return isChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        if (layout_ == Layout::Live && index.column() == 0 && !icon_.isNull()) return icon_;
        return {};
    default: return {};
    }
}

bool FoundFilesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || layout_ != Layout::Results || !index.isValid() || index.column() != 0 ||
        index.row() >= rowCount())
        return false;
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags FoundFilesModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (layout_ == Layout::Results && index.column() == 0) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant FoundFilesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount()) return {};
    return headers_[size_t(section)];
}

bool FoundFilesModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0 ||
        section >= columnCount())
        return false;
    headers_[size_t(section)] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

}  // namespace vv::results
