/*
 * Keeps rows in slots around one movable gap, so row numbers are turned into slots before storage
 * is touched. An erase brings the gap to the row and widens it over that slot. Lookup by finding
 * relies on findings rising down the list.
 */
#include "results/list_rows.h"

#include <algorithm>

namespace vv::results {

void ListRows::setChecked(std::size_t row, bool on) {
    std::uint32_t& value = rows_[slot(row)];
    value = on ? (value | kChecked) : (value & kFindingMask);
}

void ListRows::setAllChecked(bool on) {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // Slots in the gap hold no row; an empty gap makes this jump a no-op.
        if (i == gapBegin_) i = gapEnd_;
        if (i >= rows_.size()) break;
        rows_[i] = on ? (rows_[i] | kChecked) : (rows_[i] & kFindingMask);
    }
}

void ListRows::moveGapTo(std::size_t row) {
    if (row < gapBegin_) {
        // Rows [row, gapBegin_) go to just below the gap.
        const std::size_t n = gapBegin_ - row;
        // Copies from the far end, as the ranges may overlap. Gap [5,7) moved to row 2 shifts
        // slots 2-4 to 4-6, leaving gap [2,4).
        std::move_backward(rows_.begin() + std::ptrdiff_t(row), rows_.begin() + std::ptrdiff_t(gapBegin_),
                           rows_.begin() + std::ptrdiff_t(gapEnd_));
        gapBegin_ -= n;
        gapEnd_ -= n;
    } else if (row > gapBegin_) {
        const std::size_t n = row - gapBegin_;
        std::move(rows_.begin() + std::ptrdiff_t(gapEnd_), rows_.begin() + std::ptrdiff_t(gapEnd_ + n),
                  rows_.begin() + std::ptrdiff_t(gapBegin_));
        gapBegin_ += n;
        gapEnd_ += n;
    }
}

void ListRows::erase(std::size_t row) {
    moveGapTo(row);
    // The erased row now sits at gapEnd_, so row must be below size().
    ++gapEnd_;
    if (gapEnd_ == rows_.size()) {
        // Nothing below the gap: give the space back to the end.
        rows_.resize(gapBegin_);
        gapEnd_ = gapBegin_;
    }
}

void ListRows::clear() {
    rows_.clear();
    rows_.shrink_to_fit();
    gapBegin_ = gapEnd_ = 0;
}

std::int64_t ListRows::rowOf(Finding finding) const {
    std::size_t low = 0, high = size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (this->finding(mid) < finding) low = mid + 1;
        else high = mid;
    }
    return low < size() && this->finding(low) == finding ? std::int64_t(low) : -1;
}

}  // namespace vv::results
