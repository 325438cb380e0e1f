// The rows of the two result lists: the live list on the scanning page
// (ListView2) and the results list on the "Result" page (ListView1). Every
// row keeps the original bytes of its name and folder, so a name that is not
// UTF-8 is shown readably and still deleted by its real bytes.
#pragma once

#include "scan/found_file.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

class QTreeWidget;
class QTreeWidgetItem;

namespace vv::results {

// Item data of column 0 that carries the record (QByteArray, QByteArray,
// qulonglong) and the row's id (qulonglong, unique for the run, never 0).
inline constexpr int kNameRole = 0x0100 + 1;
inline constexpr int kFolderRole = 0x0100 + 2;
inline constexpr int kSizeRole = 0x0100 + 3;
inline constexpr int kRowIdRole = 0x0100 + 4;

// Bytes in decimal with the system locale's digit grouping, no decimals.
QString formatSize(std::uint64_t bytes, const QLocale& locale = QLocale::system());

// Column headers: "File Name", "Size (b)", "Path" for the live list;
// "Size[b]", "File Name", "Path" for the results list.
void setUpLiveList(QTreeWidget* ListView2);
void setUpResultsList(QTreeWidget* ListView1);

// Appends the record as the list's last row; a results row gets an unchecked
// check box. The newest row becomes the selected row and is scrolled into
// view within ~30 ms (at the next pass of the event loop after that): each
// selection or scroll makes the view lay out every row, so doing it per row
// would make a scan of n findings cost n^2.
QTreeWidgetItem* addLiveRow(QTreeWidget* ListView2, const scan::FoundFile& file);
QTreeWidgetItem* addResultRow(QTreeWidget* ListView1, const scan::FoundFile& file);
// Both rows of one finding: the live list first, then the results list.
void addFoundFileRows(QTreeWidget* ListView2, QTreeWidget* ListView1, const scan::FoundFile& file);

// Selects and scrolls to the newest row now when that is still pending.
void flushRowFollowing(QTreeWidget* list);

// The record a row was made from; nullopt for a row that did not come from
// addResultRow/addLiveRow.
std::optional<scan::FoundFile> rowFile(const QTreeWidgetItem* row);
// The row's id; 0 for a row that did not come from addResultRow.
std::uint64_t rowId(const QTreeWidgetItem* row);

}  // namespace vv::results
