/*
 * Keeps the user's custom types and exceptions in memory and writes the whole list file again
 * after each successful edit. Custom types are also joined into the filter text ttt_, which cac()
 * must rebuild before changed() announces the edit; exceptions have no such text.
 */
#include "catalogue/user_lists.h"

#include "catalogue/list_file.h"

namespace vv::catalogue {

namespace {

// Removes entry `selected` and rewrites the file; false when nothing is selected.
bool removeAndSave(std::vector<std::string>& list, int selected, std::string_view file) {
    // The sign is tested first because -1, the "nothing selected" value, would become a huge
    // number in the cast.
    if (selected < 0 || std::size_t(selected) >= list.size()) return false;
    list.erase(list.begin() + selected);
    mdlList::SaveListFile(mdlList::listFilePath(file), list);
    return true;
}

bool addAndSave(std::vector<std::string>& list, const std::string& text, std::string_view file) {
    // Only empty text is refused; duplicates and blanks are stored as typed.
    if (text.empty()) return false;
    list.push_back(text);
    mdlList::SaveListFile(mdlList::listFilePath(file), list);
    return true;
}

}  // namespace

// Entries "*.a" and "*.b" become "*.a|*.b"; an empty list gives an empty text.
void UserLists::cac() {
    ttt_.clear();
    for (const std::string& entry : lc_) {
        if (!ttt_.empty()) ttt_ += '|';
        ttt_ += entry;
    }
}

bool UserLists::addCustomType(const std::string& text) {
    const bool added = addAndSave(lc_, text, mdlList::kCustomTypesFile);
    cac();
    if (added) changed();
    return added;
}

void UserLists::removeCustomType(int selected) {
    if (!removeAndSave(lc_, selected, mdlList::kCustomTypesFile)) return;
    cac();
    changed();
}

bool UserLists::addException(const std::string& text) {
    const bool added = addAndSave(List2_, text, mdlList::kExceptionsFile);
    if (added) changed();
    return added;
}

void UserLists::removeException(int selected) {
    if (removeAndSave(List2_, selected, mdlList::kExceptionsFile)) changed();
}

void UserLists::loadCustomTypes() {
    mdlList::LoadListFile(mdlList::listFilePath(mdlList::kCustomTypesFile), lc_);
    cac();
    // Raised even when the file was missing, since loading has emptied the list by then.
    changed();
}

void UserLists::loadExceptions() {
    mdlList::LoadListFile(mdlList::listFilePath(mdlList::kExceptionsFile), List2_);
    changed();
}

}  // namespace vv::catalogue
