// The rows of one result list over a FindingsStore: which findings the list
// shows, in store order, and whether each is ticked.
//
// A removal walks the list from the top and takes rows out as it goes, with
// unticked rows left in between; a plain array would move everything below
// for each row taken, which is quadratic over a million rows. The rows are a
// gap buffer instead: the free space sits where the last row was taken out,
// so taking out the next one further down costs the distance walked since,
// and a whole top-to-bottom removal costs one pass.
//
// The slots live in small fixed chunks (a deque), not one array: an array
// that doubles copies every row at 2^n rows, which at half a million rows of
// two lists holds the window up for tens of milliseconds during a scan, and
// longer the more rows there are. A chunk once filled never moves.
#pragma once

#include <cstdint>
#include <deque>

namespace vv::results {

class ListRows {
public:
    using Finding = std::uint32_t;  // below 2^31

    std::size_t size() const { return rows_.size() - gapLength(); }
    bool empty() const { return size() == 0; }
    Finding finding(std::size_t row) const { return at(row) & kFindingMask; }
    bool checked(std::size_t row) const { return (at(row) & kChecked) != 0; }

    // New rows come at the end, unticked; their findings must rise.
    void append(Finding finding) { rows_.push_back(finding); }
    void setChecked(std::size_t row, bool on);
    void setAllChecked(bool on);
    void erase(std::size_t row);
    void clear();
    // The row that shows `finding`, or -1.
    std::int64_t rowOf(Finding finding) const;

private:
    static constexpr std::uint32_t kChecked = 0x80000000u;
    static constexpr std::uint32_t kFindingMask = 0x7fffffffu;
    std::size_t gapLength() const { return gapEnd_ - gapBegin_; }
    std::size_t slot(std::size_t row) const { return row < gapBegin_ ? row : row + gapLength(); }
    std::uint32_t at(std::size_t row) const { return rows_[slot(row)]; }
    void moveGapTo(std::size_t row);

    std::deque<std::uint32_t> rows_;  // rows_[gapBegin_, gapEnd_) hold no row
    std::size_t gapBegin_ = 0, gapEnd_ = 0;
};

}  // namespace vv::results
