/*
 * Keeps the rows with their check states and derives two things from them: the filter text for
 * catalogue rows and the rules for platform rows. The filter is a stored copy that goes stale on
 * every check change until rebuildFilter() runs, whereas the platform rules are computed afresh at
 * each call. User actions change the states, rebuild and save in one go; chkx(), setChecked() and
 * loadSelection() leave the rebuild to their caller.
 */
#include "catalogue/type_list.h"

#include "catalogue/catalogue.h"
#include "catalogue/list_file.h"
#include "catalogue/platform_types.h"

#include <algorithm>

namespace vv::catalogue {

namespace {

constexpr std::string_view kTrue = "True";
constexpr std::string_view kFalse = "False";

}  // namespace

void TypeList::chkx() {
    rows_.clear();
    rows_.reserve(std::size_t(kTypeRows));
    for (const CatalogueRow& r : kCatalogue)
        rows_.push_back({std::string(r.pattern), std::string(r.typeName), false, r.row, false});
    for (const PlatformType& t : kPlatformTypes)
        rows_.push_back({std::string(t.names), platformTypeName(t), false, t.row, true});
    // The rows are all ticked before the callback runs, so a view that refills from it sees the
    // final states.
    for (TypeRow& r : rows_) r.checked = true;
    if (rowsRefilled) rowsRefilled();
}

void TypeList::setChecked(int n, bool on) {
    if (!inRange(n)) return;
    rows_[std::size_t(n - 1)].checked = on;
    notifyChecks();
}

void TypeList::rebuildFilter() {
    tt_.clear();
    for (const TypeRow& r : rows_) {
        // Platform rows are skipped, so ticking only those leaves the filter empty although
        // anyChecked() is true.
        if (!r.checked || r.platform) continue;
        if (!tt_.empty()) tt_ += '|';
        tt_ += r.pattern;
    }
}

std::vector<int> TypeList::checkedPlatformRows() const {
    std::vector<int> out;
    for (const TypeRow& r : rows_)
        if (r.platform && r.checked) out.push_back(r.number);
    return out;
}

std::vector<scan::TypeRule> TypeList::typeRules() const { return rulesOf(checkedPlatformRows()); }

bool TypeList::anyChecked() const {
    return std::any_of(rows_.begin(), rows_.end(), [](const TypeRow& r) { return r.checked; });
}

void TypeList::Command15_Click() {
    List1_.clear();
    for (const TypeRow& r : rows_) List1_.emplace_back(r.checked ? kTrue : kFalse);
    mdlList::SaveListFile(mdlList::listFilePath(mdlList::kTypeSelectionFile), List1_);
}

void TypeList::loadSelection() {
    mdlList::LoadListFile(mdlList::listFilePath(mdlList::kTypeSelectionFile), List1_);
    // A file of 55 lines sets rows 1 to 55 and leaves 56 on untouched.
    const std::size_t n = std::min(List1_.size(), rows_.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Exact comparison: "true" or "True " is no answer and changes nothing.
        if (List1_[i] == kTrue) rows_[i].checked = true;
        else if (List1_[i] == kFalse) rows_[i].checked = false;
    }
    notifyChecks();
}

void TypeList::ItemCheck(int n, bool checked) {
    if (!inRange(n)) return;
    // No checksChanged here: the view that reported the tick already shows it.
    rows_[std::size_t(n - 1)].checked = checked;
    rebuildFilter();
    Command15_Click();
}

void TypeList::selectAll() {
    chkx();
    rebuildFilter();
    Command15_Click();
}

void TypeList::selectNone() {
    for (TypeRow& r : rows_) r.checked = false;
    // Raised before the filter is rebuilt, so a callback reading tt() would still get the old
    // text.
    notifyChecks();
    rebuildFilter();
    Command15_Click();
}

}  // namespace vv::catalogue
