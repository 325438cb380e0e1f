/*
 * Keeps the rows of one result list as finding numbers into a FindingsStore that lists can share,
 * and makes cell texts from them on request. append() and appendShared() put a row into rows_ and
 * the sums at once, but views learn of it later: the timer, a tick or a removal calls flush(),
 * which moves shown_ up to the end of rows_. Until then rowCount() lags behind count(). Row
 * numbers shift when rows go, while ids, made of the store's generation and the finding number,
 * don't. clear() empties the store only when every list in shared_ is empty.
 */
#include "results/gui/found_files_model.h"

#include "platform/files.h"

#include <QFile>

#include <algorithm>

namespace vv::results {

namespace {

// Wraps the bytes without copying them, so they must stay alive during the call; the returned text
// has its own storage. It is for display: decoding may not preserve a name's bytes.
QString displayName(std::string_view bytes) {
    return QFile::decodeName(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
}

}  // namespace

QString formatSize(std::uint64_t bytes, const QLocale& locale) { return locale.toString(qulonglong(bytes)); }

FoundFilesModel::FoundFilesModel(Layout layout, QObject* parent)
    : QAbstractTableModel(parent), layout_(layout), shared_(std::make_shared<SharedFindings>()) {
    shared_->lists.push_back(this);
    if (layout_ == Layout::Live)
        headers_ = {QStringLiteral("File Name"), QStringLiteral("Size (b)"), QStringLiteral("Path"), QString()};
    else
        headers_ = {QStringLiteral("Size[b]"), QStringLiteral("File Name"), QStringLiteral("Path"),
                    QStringLiteral("Listed because")};
    // One shot per batch: the first row after a flush starts it, so with a row arriving every
    // millisecond the views get one insert of about 100 rows rather than 100 inserts.
    batch_.setSingleShot(true);
    batch_.setInterval(100);
    connect(&batch_, &QTimer::timeout, this, &FoundFilesModel::flush);
}

FoundFilesModel::~FoundFilesModel() { leaveShared(); }

// Must run before shared_ changes or this list dies: releaseStoreIfUnused() follows the pointers
// in lists, and one left behind would point to a destroyed model.
void FoundFilesModel::leaveShared() {
    auto& lists = shared_->lists;
    lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
}

// Rows are numbers into one particular store, so both lists are emptied before this one changes
// store. Lists that already share return first and keep their rows.
void FoundFilesModel::shareFindings(FoundFilesModel& other) {
    if (shared_ == other.shared_) return;
    clear();
    other.clear();
    leaveShared();
    shared_ = other.shared_;
    shared_->lists.push_back(this);
}

// Column 0 is the name in the Live list and the size in the Results list, and column 1 the other
// way round; columns 2 and 3 don't depend on the layout.
FoundFilesModel::Field FoundFilesModel::fieldOf(int column) const {
    if (column == 2) return Field::Folder;
    if (column == 3) return Field::Reason;
    const bool first = column == 0;
    if (layout_ == Layout::Live) return first ? Field::Name : Field::Size;
    return first ? Field::Size : Field::Name;
}

void FoundFilesModel::startBatch() {
    // Asked for every row: a flag of our own rather than the timer's state.
    if (batchStarted_) return;
    batchStarted_ = true;
    batch_.start();
}

FoundFilesModel::RowId FoundFilesModel::append(const scan::FoundFile& file) {
    FindingsStore& store = shared_->store;
    if (!store.append(file.folder, file.name, file.size, file.identity, file.type, file.onlyCopy)) return 0;
    const auto finding = FindingsStore::Index(store.size() - 1);
    rows_.append(finding);
    totals_.add(file.size, false);
    typeTotals_.of(file.type).add(file.size, false);
    startBatch();
    return idOf(finding);
}

// A refused id changes nothing. If the last row shows finding 7, the ids of 5 and 7 are refused
// and that of 8 is accepted, which also keeps a finding from getting a second row.
bool FoundFilesModel::appendShared(RowId id) {
    const std::int64_t finding = findingOf(id);
    // Rows follow store order: a finding older than the last row would break it.
    if (finding < 0 || (!rows_.empty() && rows_.finding(rows_.size() - 1) >= FindingsStore::Index(finding)))
        return false;
    rows_.append(FindingsStore::Index(finding));
    const std::uint64_t size = store().fileSize(FindingsStore::Index(finding));
    totals_.add(size, false);
    typeTotals_.of(store().type(FindingsStore::Index(finding))).add(size, false);
    startBatch();
    return true;
}

void FoundFilesModel::flush() {
    batch_.stop();
    batchStarted_ = false;
    if (!pending()) return;
    // With 10 rows shown and 25 held, rows 10 to 24 are announced. shown_ moves between the two
    // calls because rowCount() returns it, and Qt expects the old count before and the new one
    // after.
    beginInsertRows({}, int(shown_), int(rows_.size()) - 1);
    shown_ = rows_.size();
    endInsertRows();
    emit totalsChanged();
}

QString FoundFilesModel::text(int row, int column) const {
    const FindingsStore::Index finding = rows_.finding(size_t(row));
    switch (fieldOf(column)) {
    case Field::Name: return displayName(store().name(finding));
    case Field::Size: return formatSize(store().fileSize(finding), locale_);
    case Field::Folder: return displayName(store().folder(finding));
    case Field::Reason: return QString::fromStdString(reason(row));
    }
    return {};
}

std::vector<FoundFilesModel::RowId> FoundFilesModel::ids() const {
    std::vector<RowId> out;
    out.reserve(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) out.push_back(idOf(rows_.finding(i)));
    return out;
}

std::int64_t FoundFilesModel::findingOf(RowId id) const {
    // The upper 32 bits hold the generation, the lower 32 the finding: generation 3 and finding 5
    // make 12884901893. An id of another generation is refused even when its lower half is a valid
    // number in the present store.
    if ((id >> 32) != store().generation()) return -1;
    const RowId finding = id & 0xffffffffu;
    return finding < store().size() ? std::int64_t(finding) : -1;
}

int FoundFilesModel::rowOf(RowId id) const {
    const std::int64_t finding = findingOf(id);
    return finding < 0 ? -1 : int(rows_.rowOf(FindingsStore::Index(finding)));
}

void FoundFilesModel::setReasonSource(std::function<std::string(const scan::FoundFile&)> reasons) {
    reasons_ = std::move(reasons);
    if (rowCount() > 0 && columnCount() > 3)
        emit dataChanged(index(0, 3), index(rowCount() - 1, 3), {Qt::DisplayRole});
}

std::string FoundFilesModel::reason(int row) const { return reasons_ ? reasons_(file(row)) : std::string(); }

void FoundFilesModel::setChecked(int row, bool checked) {
    flush();  // a view must know the row before it hears that the row changed
    // A tick that changes nothing stops here; counted again, it would put the ticked sums out of
    // step with the rows.
    if (rows_.checked(size_t(row)) == checked) return;
    rows_.setChecked(size_t(row), checked);
    const std::uint64_t size = fileSize(row);
    totals_.tick(size, checked);
    typeTotals_.of(typeOf(row)).tick(size, checked);
    emit totalsChanged();
    const QModelIndex cell = index(row, 0);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
}

void FoundFilesModel::setAllChecked(bool checked) {
    flush();
    if (rows_.empty()) return;
    rows_.setAllChecked(checked);
    totals_.tickAll(checked);
    typeTotals_.tickAll(checked);
    emit dataChanged(index(0, 0), index(count() - 1, 0), {Qt::CheckStateRole});
    emit totalsChanged();
}

bool FoundFilesModel::removeById(RowId id) {
    const int row = rowOf(id);
    if (row < 0) return false;
    // flush() only adds at the end, so row still names the same finding. Without it the views
    // could be told of the removal of a row they had never heard of.
    flush();
    beginRemoveRows({}, row, row);
    // Size, tick and type are read before erase(); afterwards the same number names the next row.
    const std::uint64_t size = fileSize(row);
    const bool checked = rows_.checked(size_t(row));
    totals_.remove(size, checked);
    typeTotals_.of(typeOf(row)).remove(size, checked);
    rows_.erase(size_t(row));
    shown_ = rows_.size();
    endRemoveRows();
    emit totalsChanged();
    return true;
}

void FoundFilesModel::clear() {
    batch_.stop();
    batchStarted_ = false;
    beginResetModel();
    rows_.clear();
    shown_ = 0;
    totals_ = {};
    typeTotals_.clear();
    endResetModel();
    // Comes after rows_.clear(), since this list is counted too. Rows of another list that are not
    // yet announced also hold the store, because count() includes them.
    releaseStoreIfUnused();
    emit totalsChanged();
}

void FoundFilesModel::releaseStoreIfUnused() {
    for (const FoundFilesModel* list : shared_->lists)
        if (list->count() != 0) return;
    shared_->store.clear();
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
        // As a number, 9 sorts before 10; as text, "10" would come first.
        if (fieldOf(index.column()) == Field::Size) return qulonglong(fileSize(index.row()));
        return text(index.row(), index.column());
    case Qt::CheckStateRole:
        if (layout_ == Layout::Results && index.column() == 0)
            return isChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::DecorationRole:
        if (layout_ == Layout::Live && index.column() == 0 && !icon_.isNull()) return icon_;
        return {};
    case Qt::ToolTipRole: {
        // A name or a folder cut short in its column is read whole here.
        const Field field = fieldOf(index.column());
        if (field != Field::Name && field != Field::Folder) return {};
        const scan::FoundFile f = file(index.row());
        // A tooltip takes markup for rich text: names are shown as they are.
        return QStringLiteral("<p style='white-space:pre'>%1</p>")
            .arg(displayName(platform::joinPath(f.folder, f.name)).toHtmlEscaped());
    }
    case FileSizeRole: return qulonglong(fileSize(index.row()));
    case RowIdRole: return qulonglong(id(index.row()));
    default: return {};
    }
}

bool FoundFilesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || layout_ != Layout::Results || !index.isValid() || index.column() != 0 ||
        index.row() >= rowCount())
        return false;
    // Qt::PartiallyChecked counts as unticked.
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
