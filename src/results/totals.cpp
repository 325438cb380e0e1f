/*
 * Keeps running sums in step with a list by applying each row's change as it happens. The rows are
 * not reread, so a row must leave with the size and tick state it is counted under, or the sums
 * drift.
 */
#include "results/totals.h"

namespace vv::results {

void Totals::add(std::uint64_t size, bool checked) {
    ++files;
    bytes += size;
    if (checked) {
        ++checkedFiles;
        checkedBytes += size;
    }
}

void Totals::remove(std::uint64_t size, bool checked) {
    --files;
    bytes -= size;
    if (checked) {
        --checkedFiles;
        checkedBytes -= size;
    }
}

// For a row already added, and only when its tick really changes: ticking it twice would count it
// twice.
void Totals::tick(std::uint64_t size, bool checked) {
    checkedFiles += checked ? 1 : -1;
    if (checked) checkedBytes += size;
    else checkedBytes -= size;
}

void Totals::tickAll(bool checked) {
    checkedFiles = checked ? files : 0;
    checkedBytes = checked ? bytes : 0;
}

void TypeTotals::tickAll(bool checked) {
    for (Totals& t : totals_) t.tickAll(checked);
}

std::vector<std::pair<int, Totals>> TypeTotals::listed() const {
    std::vector<std::pair<int, Totals>> out;
    for (int type = 0; type < kTypes; ++type)
        if (totals_[std::size_t(type)].files > 0) out.emplace_back(type, totals_[std::size_t(type)]);
    return out;
}

}  // namespace vv::results
