/*
 * Works out what a scan looks for by merging the command line options with the lists the window
 * stores. Control takes one of three routes: named types, options without stored lists, or the
 * stored lists, where a given filter replaces the stored selection. Each list is noted for the
 * messages before a local CatalogueOptions loads it, and the results end up in the returned
 * ScanChoices.
 */
#include "cli/user_choices.h"

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_options.h"
#include "catalogue/list_file.h"
#include "catalogue/platform_types.h"
#include "platform/files.h"
#include "scan/found_file_handling.h"

#include <algorithm>

namespace vv::cli {

namespace {

// Notes the list file when it is there to be read.
void noteList(std::string_view file, const char* what, std::vector<std::string>& read) {
    const std::string path = mdlList::listFilePath(file);
    // Nothing is loaded here, so a call has to be paired with the load of the same list.
    if (platform::statPath(path)) read.push_back(path + " (" + what + ")");
}

// The catalogue patterns of the chosen rows, in row order, joined with "|".
std::string catalogueFilterOf(const std::vector<int>& rows) {
    std::string filter;
    // Walking the catalogue instead of `rows` makes order and repeats irrelevant: rows 5, 2, 5
    // give the same filter as 2, 5. A number the catalogue lacks adds nothing.
    for (const catalogue::CatalogueRow& r : catalogue::kCatalogue) {
        if (std::find(rows.begin(), rows.end(), r.row) == rows.end()) continue;
        if (!filter.empty()) filter += '|';
        filter += r.pattern;
    }
    return filter;
}

// A scan for platform types alone still needs a filter, one that takes no name.
void finish(ScanChoices& c) {
    // Needs both fields set beforehand. With no rules either, an empty filter stays empty.
    if (c.filter.empty() && !c.typeRules.empty()) c.filter = std::string(scan::kNoName);
}

}  // namespace

ScanChoices choicesFor(const Options& options) {
    ScanChoices c;
    if (options.types) {
        const std::vector<int>& rows = *options.types;
        c.typeRules = catalogue::rulesOf(rows);
        const std::string tt = catalogueFilterOf(rows);
        std::string ttt;
        // A given filter takes the place of the custom types, so that list is then neither loaded
        // nor noted.
        if (options.filter) {
            ttt = *options.filter;
        } else if (options.userLists) {
            noteList(mdlList::kCustomTypesFile, "custom types", c.listsRead);
            catalogue::CatalogueOptions stored;
            stored.userLists().loadCustomTypes();
            ttt = stored.ttt();
        }
        if (options.userLists) {
            noteList(mdlList::kExceptionsFile, "exceptions", c.listsRead);
            catalogue::CatalogueOptions stored;
            stored.userLists().loadExceptions();
            c.exceptions = stored.exceptions();
        }
        c.filter = scan::ComposeFilter(tt, ttt, std::string());
        c.filterSource = options.filter ? "--types and --filter" : "--types";
        finish(c);
        return c;
    }
    // Nothing stored is consulted on this route: exceptions and listsRead stay empty.
    if (!options.userLists) {
        c.filter = options.filter ? *options.filter : catalogue::defaultSelectionFilter();
        c.filterSource = options.filter ? "--filter" : "the default type selection";
        if (!options.filter) c.typeRules = catalogue::rulesOf(catalogue::defaultPlatformRows());
        return c;
    }
    catalogue::CatalogueOptions stored;
    if (options.filter) {
        noteList(mdlList::kExceptionsFile, "exceptions", c.listsRead);
        stored.userLists().loadExceptions();
        c.filter = *options.filter;
        c.filterSource = "--filter";
    } else {
        noteList(mdlList::kTypeSelectionFile, "type selection", c.listsRead);
        noteList(mdlList::kCustomTypesFile, "custom types", c.listsRead);
        noteList(mdlList::kExceptionsFile, "exceptions", c.listsRead);
        // The window's own start: every row, the default selection, then the lists.
        stored.startUp();
        // As the window, which refuses to scan with no type ticked.
        c.typeRules = stored.typeRules();
        // Platform types alone are enough to start, but custom types alone are not, since ttt() is
        // not looked at. The early return leaves the filter and exceptions empty, so the caller
        // must test `error` first.
        if (stored.tt().empty() && c.typeRules.empty()) {
            c.error = "no file types are selected in " + mdlList::listFilePath(mdlList::kTypeSelectionFile) +
                      "; tick some in the window, or give --filter or --no-user-lists";
            return c;
        }
        c.filter = scan::ComposeFilter(stored.tt(), stored.ttt(), std::string());
        c.filterSource = "the stored type selection and custom types";
    }
    c.exceptions = stored.exceptions();
    finish(c);
    return c;
}

}  // namespace vv::cli
