// The type list `lstvew`: the catalogue rows with their check boxes, the
// built-in filter `tt` rebuilt from the checked rows, and the selection
// buffer `List1` through which the check states go to and from
// "deftype.ini". Plain C++; the window's list control mirrors it.
//
// Rows 1-55 are the catalogue's; the types of this platform's own junk
// follow from row 56 (platform_types.h). Only the catalogue rows make `tt`:
// a platform type is bound to places and checks that a name filter cannot
// say, so the ticked ones are handed to the finding rule as typeRules().
// "deftype.ini" holds one line per row in row order; a file written before
// the platform rows existed leaves them as the start-up set them.
#pragma once

#include "scan/type_rules.h"

#include <functional>
#include <string>
#include <vector>

namespace vv::catalogue {

struct TypeRow {
    std::string pattern;   // column 1
    std::string typeName;  // column 2
    bool checked = false;
    int number = 0;        // the row number, from 1
    bool platform = false; // a type of this platform's junk (row 56 on)
};

class TypeList {
public:
    // chkx: empties the list, appends the catalogue rows in row order and
    // checks every one. Neither rebuilds the filter nor saves.
    void chkx();

    int rowCount() const { return int(rows_.size()); }
    // Rows are counted from 1, as the saved selection counts them.
    const TypeRow& row(int n) const { return rows_.at(std::size_t(n - 1)); }
    bool isChecked(int n) const { return inRange(n) && rows_[std::size_t(n - 1)].checked; }

    // Sets a row's check box from code: no filter rebuild, no save (that is
    // the caller's business). Rows outside the list are ignored.
    void setChecked(int n, bool on);

    // The body of the list's Click: `tt` = the checked catalogue rows'
    // patterns in row order joined with "|", empty when none is checked.
    void rebuildFilter();
    const std::string& tt() const { return tt_; }

    // The ticked platform types' row numbers and their rules, in row order.
    std::vector<int> checkedPlatformRows() const;
    std::vector<scan::TypeRule> typeRules() const;
    // Whether any row, catalogue or platform, is ticked: a scan needs one.
    bool anyChecked() const;

    // Command15: the check states into the selection buffer, the buffer into
    // "deftype.ini". A failed write is not reported; the states hold anyway.
    void Command15_Click();

    // The selection buffer as last saved or loaded.
    const std::vector<std::string>& List1() const { return List1_; }
    // Reads "deftype.ini" into the selection buffer, then checks the rows
    // whose line is exactly "True" and clears those exactly "False"; any
    // other line, and lines beyond the list, leave their rows alone.
    void loadSelection();

    // ---- what the user does in the list ----
    // A click anywhere in the list, or on a row: the filter follows the list.
    void Click() { rebuildFilter(); }
    void ItemClick(int /*row*/) { rebuildFilter(); }
    // The user ticked or cleared row n: rebuild, then save.
    void ItemCheck(int n, bool checked);
    // SkinButton28: every row checked again (the rows refilled), rebuilt, saved.
    void selectAll();
    // SkinButton29: every row cleared, rebuilt (empty), saved.
    void selectNone();

    // Raised after the rows were refilled (chkx) and after check states were
    // set by code, so that a view can follow without reacting itself.
    std::function<void()> rowsRefilled;
    std::function<void()> checksChanged;

private:
    bool inRange(int n) const { return n >= 1 && n <= rowCount(); }
    void notifyChecks() const {
        if (checksChanged) checksChanged();
    }

    std::vector<TypeRow> rows_;
    std::string tt_;
    std::vector<std::string> List1_;
};

}  // namespace vv::catalogue
