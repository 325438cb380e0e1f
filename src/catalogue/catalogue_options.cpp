#include "catalogue/catalogue_options.h"

#include "catalogue/catalogue.h"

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
    for (int row : kDefaultUncheckedRows) lstvew_.setChecked(row, false);
    ld();
}

}  // namespace vv::catalogue
