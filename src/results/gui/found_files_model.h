// The rows of the two result lists: the live list on the scanning page
// (ListView2) and the results list on the "Result" page (ListView1). A row is
// the finding itself (the original bytes of its name and folder, so a name
// that is not UTF-8 is shown readably and still deleted by its real bytes), a
// check mark and an id; the texts are made only when a view asks for them.
#pragma once

#include "scan/found_file.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QLocale>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace vv::results {

// Bytes in decimal with the locale's digit grouping, no decimals.
QString formatSize(std::uint64_t bytes, const QLocale& locale = QLocale::system());

class FoundFilesModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    // Live: "File Name", "Size (b)", "Path", a file icon, no check boxes.
    // Results: "Size[b]", "File Name", "Path", "Listed because", a check box
    // on every row.
    enum class Layout { Live, Results };
    using RowId = std::uint64_t;  // unique for the run, never 0
    // What a header click sorts by: the size as a number, texts as shown.
    static constexpr int SortRole = Qt::UserRole + 1;

    // Sums over every row, kept as rows come, go and are ticked.
    struct Totals {
        std::int64_t files = 0;
        std::uint64_t bytes = 0;
        std::int64_t checkedFiles = 0;
        std::uint64_t checkedBytes = 0;
    };

    explicit FoundFilesModel(Layout layout, QObject* parent = nullptr);

    Layout layout() const { return layout_; }
    void setRowIcon(const QIcon& icon) { icon_ = icon; }
    // Why a finding is listed, asked only for the rows a view shows.
    void setReasonSource(std::function<std::string(const scan::FoundFile&)> reasons);
    std::string reason(int row) const;
    const Totals& totals() const { return totals_; }

    // Appends the finding as the last row, unchecked. Views hear of new rows
    // in batches (at most every ~100 ms, or at flush()): telling a view of
    // every row makes it lay out the whole list per row, n^2 over a scan.
    RowId append(const scan::FoundFile& file);
    // Tells the views of the rows appended since the last batch now.
    void flush();
    bool pending() const { return rows_.size() > shown_; }

    // Every row, the ones not yet announced to views included. Rows are
    // numbered from 0 in list order.
    int count() const { return int(rows_.size()); }
    const scan::FoundFile& file(int row) const { return rows_[size_t(row)].file; }
    RowId id(int row) const { return rows_[size_t(row)].id; }
    bool isChecked(int row) const { return rows_[size_t(row)].checked; }
    // The text a view shows in that cell.
    QString text(int row, int column) const;
    std::vector<RowId> ids() const;
    // The row that has this id now; -1 when it is gone.
    int rowOf(RowId id) const;

    void setChecked(int row, bool checked);
    void setAllChecked(bool checked);
    // Takes the row out; false when it is gone already.
    bool removeById(RowId id);
    void clear();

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
    // Rows were added, removed or (un)ticked; totals() has changed.
    void totalsChanged();

private:
    struct Row {
        scan::FoundFile file;
        RowId id = 0;
        bool checked = false;
    };
    // Which record field a column shows.
    enum class Field { Name, Size, Folder, Reason };
    Field fieldOf(int column) const;

    Layout layout_;
    // A deque: the removal takes rows from the front, and ids rise in list
    // order, so a row is found by binary search and taken out cheaply.
    std::deque<Row> rows_;
    size_t shown_ = 0;  // rows_[0, shown_) are known to views
    std::array<QString, 4> headers_;
    std::function<std::string(const scan::FoundFile&)> reasons_;
    Totals totals_;
    QLocale locale_ = QLocale::system();
    QIcon icon_;
    QTimer batch_;
};

}  // namespace vv::results
