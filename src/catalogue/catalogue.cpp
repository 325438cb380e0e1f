/*
 * Holds the built-in table of junk-file patterns and joins the default ones into a filter string.
 * FindingReasons later splits such a string at "|" and looks each pattern up in the table again,
 * so no pattern may contain that character.
 */
#include "catalogue/catalogue.h"

#include <algorithm>

namespace vv::catalogue {

const std::array<CatalogueRow, kCatalogueRows> kCatalogue = {{
    {1, "*.~*", "Temporary Files"},
    {2, "~*.*", "Temporary Files"},
    {3, "*.??~", "Temporary Files"},
    {4, "*.---", "Temporary Files"},
    {5, "*.tmp", "Temporary Files"},
    {6, "*._mp", "Temporary Files"},
    {7, "*~tmp.*", "Temporary Files"},
    {8, "*.??$", "Temporary Files"},
    {9, "*.shd", "Temporary Files"},
    {10, "*.fic", "Temporary Files"},
    {11, "*.$sa", "Temporary Files"},
    {12, "*._detmp", "Temporary Files"},
    {13, "*.^", "Temporary Files"},
    {14, "*.db$", "Temporary dBase files"},
    {15, "*.$$$", "MS-DOS Temporary Files"},
    {16, "*.old", "Backup Files"},
    {17, "*.bak", "Backup Files"},
    {18, "*.bac", "Backup Files"},
    {19, "*.bup", "Backup Files"},
    {20, "*.cpy", "Backup Files"},
    {21, "*.prv", "Backup Files"},
    {22, "*.syd", "Backup Files"},
    {23, "*.pf", "Preftech Files"},
    {24, "*.MS", "Microsoft Backup File"},
    {25, "*.chk", "Error Data From Scandisk"},
    {26, "t3v?????.*", "Error Data From Scandisk"},
    {27, "*.gid", "Temporary Help Data"},
    {28, "thumbs.db", "Cashe File"},
    {29, "dxva_sig.txt", "Video Error File"},
    {30, "mscreate.dir", "Temporary Dir Info"},
    {31, "chklist.*", "Chklists files"},
    {32, "0???????.nch", "Temporary Cached Data"},
    {33, "*.dmp", "Temporary Dump Data"},
    {34, "_istmp*.*", "Temporary Install Files"},
    {35, "*.fnd", "Find Result File"},
    {36, "*_ofidx.*", "Microsoft Find Fast Indexer"},
    {37, "0*.nch", "Outlook Express Temporary Files"},
    {38, "scandisk.log", "Scandisk Log File"},
    {39, "SchedLgU.txt", "Windows Log File"},
    {40, "*.err", "Error log files"},
    {41, "*.errorlog", "Error log files"},
    {42, "*.xlk", "Exsel backup files"},
    {43, "*.mch", "Macromedia Xtra cache files"},
    {44, "*.temp", "Temporary Files"},
    {45, "*.@@@", "Temporary Files"},
    {46, "*.$db", "Temporary dBase files"},
    {47, "*.?$?", "Temporary Files"},
    {48, "*.??$", "Temporary Files"},
    {49, "*.??~", "Temporary Files"},
    {50, "*.?~?", "Temporary Files"},
    {51, "*.diz", "Temporary Files"},
    {52, "*.ftg", "Word List File of *.hlp"},
    {53, "*.fts", "Word List File of *.hlp"},
    {54, "*.sdi", "Archive Content File"},
    {55, "*.spc", "Temporary Files"},
}};

std::string defaultSelectionFilter() {
    std::string filter;
    for (const auto& r : kCatalogue) {
        if (std::find(kDefaultUncheckedRows.begin(), kDefaultUncheckedRows.end(), r.row) != kDefaultUncheckedRows.end())
            continue;
        // Testing the filter rather than the row number keeps a leading "|" away even if row 1
        // were among the skipped ones.
        if (!filter.empty()) filter += '|';
        filter += r.pattern;
    }
    return filter;
}

}  // namespace vv::catalogue
