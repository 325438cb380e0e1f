// Everything the "Settings" page keeps for the next scan: the type list with
// the built-in filter `tt`, the user's lists with the custom filter `ttt`,
// and `ld`, which brings the three list files in. The main window owns one,
// through its "Settings" page; the scan controller reads the filters from it
// when a scan starts.
#pragma once

#include "catalogue/type_list.h"
#include "catalogue/user_lists.h"

#include <string>

namespace vv::catalogue {

class CatalogueOptions {
public:
    TypeList& typeList() { return lstvew_; }
    const TypeList& typeList() const { return lstvew_; }
    UserLists& userLists() { return lists_; }
    const UserLists& userLists() const { return lists_; }

    const std::string& tt() const { return lstvew_.tt(); }
    // The rules of the ticked platform types, which the finding rule asks
    // beside the filter.
    std::vector<scan::TypeRule> typeRules() const { return lstvew_.typeRules(); }
    const std::string& ttt() const { return lists_.ttt(); }
    // The exceptions, compared with the full path of every found file.
    const std::vector<std::string>& exceptions() const { return lists_.List2(); }

    // Refresh the type choice: `tt` rebuilt from the checked rows.
    void refreshTypeChoice() { lstvew_.rebuildFilter(); }

    // ld: the custom types (then `ttt`), the saved selection, the exceptions;
    // the saved selection applied; `tt` rebuilt. Missing files leave their
    // lists empty and the check states as they were.
    void ld();

    // The start-up of the main window: every row checked, the filter built,
    // the default selection (rows 44, 5 and 17 cleared, and the platform
    // types that are off by default), then `ld`.
    void startUp();

private:
    TypeList lstvew_;
    UserLists lists_;
};

}  // namespace vv::catalogue
