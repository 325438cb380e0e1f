#include "cli/user_choices.h"

#include "catalogue/catalogue.h"
#include "catalogue/catalogue_options.h"
#include "catalogue/list_file.h"
#include "platform/files.h"
#include "scan/found_file_handling.h"

namespace vv::cli {

namespace {

// Notes the list file when it is there to be read.
void noteList(std::string_view file, const char* what, std::vector<std::string>& read) {
    const std::string path = mdlList::listFilePath(file);
    if (platform::statPath(path)) read.push_back(path + " (" + what + ")");
}

}  // namespace

ScanChoices choicesFor(const Options& options) {
    ScanChoices c;
    if (!options.userLists) {
        c.filter = options.filter ? *options.filter : catalogue::defaultSelectionFilter();
        c.filterSource = options.filter ? "--filter" : "the default type selection";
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
        if (stored.tt().empty()) {
            c.error = "no file types are selected in " + mdlList::listFilePath(mdlList::kTypeSelectionFile) +
                      "; tick some in the window, or give --filter or --no-user-lists";
            return c;
        }
        c.filter = scan::ComposeFilter(stored.tt(), stored.ttt(), std::string());
        c.filterSource = "the stored type selection and custom types";
    }
    c.exceptions = stored.exceptions();
    return c;
}

}  // namespace vv::cli
