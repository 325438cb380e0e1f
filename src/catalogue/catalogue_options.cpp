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

std::string composeScanFilter(const std::string& tt, const std::string& ttt) {
    if (tt.empty()) return ttt;
    if (ttt.empty()) return tt;
    return tt + "|" + ttt;
}

}  // namespace vv::catalogue
