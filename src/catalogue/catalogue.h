// The built-in junk-file catalogue: 55 rows of pattern and type name, in the
// order the type list shows them and the saved selection stores them.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vv::catalogue {

struct CatalogueRow {
    int row;                  // 1-based position; other code addresses rows by it
    std::string_view pattern; // wildcard pattern, matched case-insensitively
    std::string_view typeName;
};

inline constexpr int kCatalogueRows = 55;

extern const std::array<CatalogueRow, kCatalogueRows> kCatalogue;

// The rows left unchecked when no saved selection exists, in the order the
// start-up unchecks them.
inline constexpr std::array<int, 3> kDefaultUncheckedRows = {44, 5, 17};

// The filter string of the default selection: the patterns of every row but
// the default-unchecked ones, in row order, joined with "|".
std::string defaultSelectionFilter();

}  // namespace vv::catalogue
