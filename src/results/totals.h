// Sums over the rows of a results list, whole and per type: how many files,
// how many bytes, and how many of them are ticked. Kept as rows come, go and
// are ticked, so that a list of a million rows never has to be walked to
// show them.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace vv::results {

struct Totals {
    std::int64_t files = 0;
    std::uint64_t bytes = 0;
    std::int64_t checkedFiles = 0;
    std::uint64_t checkedBytes = 0;

    void add(std::uint64_t size, bool checked);
    void remove(std::uint64_t size, bool checked);
    void tick(std::uint64_t size, bool checked);
    void tickAll(bool checked);
};

// The totals of each type that listed files (scan::FoundFile::type: a type
// row, 0 for the user's own types).
class TypeTotals {
public:
    static constexpr int kTypes = 256;
    // Types outside 0-255 are counted with the user's own (0).
    Totals& of(int type) { return totals_[slot(type)]; }
    const Totals& of(int type) const { return totals_[slot(type)]; }
    void tickAll(bool checked);
    void clear() { totals_ = {}; }
    // The types that hold at least one row, in type order.
    std::vector<std::pair<int, Totals>> listed() const;

private:
    static std::size_t slot(int type) { return type >= 0 && type < kTypes ? std::size_t(type) : 0; }
    std::array<Totals, kTypes> totals_{};
};

}  // namespace vv::results
