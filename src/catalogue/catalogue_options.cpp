/*
 * Lays the saved lists over the default ticks and rebuilds the filter from the result.
 */
#include "catalogue/catalogue_options.h"

#include "catalogue/catalogue.h"
#include "catalogue/platform_types.h"

namespace vv::catalogue {

void CatalogueOptions::ld() {
    lists_.loadCustomTypes();
    lstvew_.loadSelection();
    lists_.loadExceptions();
    lstvew_.rebuildFilter();
}

void CatalogueOptions::startUp() {
    lstvew_.chkx();
    lstvew_.rebuildFilter();
    // Cleared before `ld`, so a saved selection can still override them; its closing rebuild
    // updates `tt`.
    for (int row : kDefaultUncheckedRows) lstvew_.setChecked(row, false);
    for (const PlatformType& t : kPlatformTypes)
        if (!t.defaultOn) lstvew_.setChecked(t.row, false);
    ld();
}

}  // namespace vv::catalogue
