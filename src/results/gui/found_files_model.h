// The rows of the two result lists: the live list on the scanning page
// (ListView2) and the results list on the "Result" page (ListView1).
//
// Both lists show the same findings, so the findings themselves live once in
// a FindingsStore that the two models share (shareFindings); each model only
// keeps which findings it shows, in order, and its own check marks. A list
// keeps its rows when the other one is emptied or loses rows; the store is
// emptied once no list shows anything. Names and folders keep their original
// bytes (a name that is not UTF-8 is shown readably and still deleted by its
// real bytes); texts are made only when a view asks for them.
//
// Model interface, for views, proxies and menus:
//   columns  Live:    0 "File Name", 1 "Size (b)", 2 "Path"
//            Results: 0 "Size[b]",   1 "File Name", 2 "Path", 3 "Listed because"
//   Qt::DisplayRole     the cell's text (sizes with the locale's grouping)
//   Qt::CheckStateRole  Results, column 0: the row's tick (settable)
//   Qt::DecorationRole  Live, column 0: the file icon
//   Qt::ToolTipRole     name and path columns: the file's full path
//   FileSizeRole        any column: the size in bytes (qulonglong)
//   RowIdRole           any column: the row's id (qulonglong, see RowId)
//   SortRole            what a header click sorts by: the size as a number,
//                       texts as shown
// The header texts can be replaced with setHeaderData (language texts).
#pragma once

#include "results/findings_store.h"
#include "results/list_rows.h"
#include "results/totals.h"
#include "scan/found_file.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QLocale>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vv::results {

// Bytes in decimal with the locale's digit grouping, no decimals.
QString formatSize(std::uint64_t bytes, const QLocale& locale = QLocale::system());

class FoundFilesModel;

// The store and the lists that show its findings.
struct SharedFindings {
    FindingsStore store;
    std::vector<FoundFilesModel*> lists;
};

class FoundFilesModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // Live: "File Name", "Size (b)", "Path", a file icon, no check boxes.
    // Results: "Size[b]", "File Name", "Path", "Listed because", a check box
    // on every row.
    enum class Layout { Live, Results };
    enum Role { FileSizeRole = Qt::UserRole + 1, RowIdRole, SortRole };
    // The folder's column, in either layout.
    static constexpr int kPathColumn = 2;
    // Names one finding for the run: the store's generation and the
    // finding's number, never 0. Both lists give a finding the same id; an
    // id from before a clear never names a row again.
    using RowId = std::uint64_t;

    // Sums over every row of this list, kept as rows come, go and are ticked.
    using Totals = results::Totals;

    explicit FoundFilesModel(Layout layout, QObject* parent = nullptr);
    ~FoundFilesModel() override;

    Layout layout() const { return layout_; }
    void setRowIcon(const QIcon& icon) { icon_ = icon; }
    // Why a finding is listed, asked only for the rows a view shows: nothing
    // is kept per row.
    void setReasonSource(std::function<std::string(const scan::FoundFile&)> reasons);
    std::string reason(int row) const;
    const Totals& totals() const { return totals_; }
    // The same sums for each type that listed rows (FoundFile::type).
    const TypeTotals& typeTotals() const { return typeTotals_; }

    // Lets this list read the findings of `other`'s store (both must be
    // empty): a finding added to one of them through addFoundFileRows is
    // then held once.
    void shareFindings(FoundFilesModel& other);
    bool sharesFindingsWith(const FoundFilesModel& other) const { return shared_ == other.shared_; }

    // Appends the finding as the last row, unchecked. Views hear of new rows
    // in batches (at most every ~100 ms, or at flush()): telling a view of
    // every row costs a repaint per row.
    RowId append(const scan::FoundFile& file);
    // Appends a row for a finding already in the shared store (the id that
    // the other list's append returned); false when the id is stale.
    bool appendShared(RowId id);
    // Tells the views of the rows appended since the last batch now.
    void flush();
    bool pending() const { return rows_.size() > shown_; }

    // Every row, the ones not yet announced to views included. Rows are
    // numbered from 0 in list order.
    int count() const { return int(rows_.size()); }
    scan::FoundFile file(int row) const { return store().file(rows_.finding(size_t(row))); }
    std::string_view name(int row) const { return store().name(rows_.finding(size_t(row))); }
    std::string_view folder(int row) const { return store().folder(rows_.finding(size_t(row))); }
    std::uint64_t fileSize(int row) const { return store().fileSize(rows_.finding(size_t(row))); }
    int typeOf(int row) const { return store().type(rows_.finding(size_t(row))); }
    RowId id(int row) const { return idOf(rows_.finding(size_t(row))); }
    bool isChecked(int row) const { return rows_.checked(size_t(row)); }
    // The text a view shows in that cell.
    QString text(int row, int column) const;
    std::vector<RowId> ids() const;
    // The row that has this id now; -1 when it is gone.
    int rowOf(RowId id) const;

    void setChecked(int row, bool checked);
    void setAllChecked(bool checked);
    // Takes the row out; false when it is gone already.
    bool removeById(RowId id);
    // Empties this list; the other list keeps its rows.
    void clear();

    const FindingsStore& store() const { return shared_->store; }

    // QAbstractTableModel: the rows views have been told of.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Column headers can be replaced (language texts).
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

signals:
    // Rows were removed or (un)ticked, or a batch of new rows was announced
    // to views; totals() has changed. totals() counts every row at once, the
    // ones not yet announced included: a scan adds rows by the hundred
    // thousand, and a signal for each one costs more than the row.
    void totalsChanged();

private:
    // Which record field a column shows.
    enum class Field { Name, Size, Folder, Reason };
    Field fieldOf(int column) const;
    RowId idOf(FindingsStore::Index finding) const {
        return (RowId(store().generation()) << 32) | RowId(finding);
    }
    // The finding an id names in the current store, or -1.
    std::int64_t findingOf(RowId id) const;
    void startBatch();
    void leaveShared();
    void releaseStoreIfUnused();

    Layout layout_;
    std::shared_ptr<SharedFindings> shared_;
    ListRows rows_;
    size_t shown_ = 0;  // rows [0, shown_) are known to views
    std::array<QString, 4> headers_;
    std::function<std::string(const scan::FoundFile&)> reasons_;
    Totals totals_;
    TypeTotals typeTotals_;
    QLocale locale_ = QLocale::system();
    QIcon icon_;
    QTimer batch_;
    bool batchStarted_ = false;  // batch_ runs until the next flush() or clear()
};

}  // namespace vv::results
