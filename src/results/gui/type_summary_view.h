// The "Result" page's summary of what each type frees: one row per type
// that listed files, with how many, their size, and how much of it is
// ticked. It follows the list's per-type totals; a header click sorts it.
#pragma once

#include "results/totals.h"

#include <QTreeWidget>

#include <functional>
#include <string>

namespace vv::results {

class TypeSummaryView : public QTreeWidget {
public:
    enum Column { TypeColumn, FilesColumn, SizeColumn, TickedColumn };
    // Each cell keeps the number it shows here, for sorting.
    static constexpr int kNumberRole = Qt::UserRole + 1;

    explicit TypeSummaryView(QWidget* parent = nullptr);

    // The name shown for a type row (FoundFile::type).
    void setTypeNames(std::function<std::string(int)> names) { names_ = std::move(names); }
    // Shows `totals`; the sort order the user chose stays.
    void showTotals(const TypeTotals& totals);
    // The language's texts for the four headers.
    void retranslate();

private:
    std::function<std::string(int)> names_;
};

}  // namespace vv::results
