/*
 * Decides by a finding's type whether it is removed for good or held back. For an old Trash entry
 * it also supplies the log note and, once the file is gone, deletes the matching .trashinfo.
 */
#include "results/platform_removal.h"

#include "catalogue/platform_types.h"
#include "language/added_messages.h"
#include "platform/shell.h"

#include <cerrno>

namespace vv::results {

namespace {

std::string trashInfoOf(const scan::FoundFile& file) {
    std::string trash = file.folder;
    while (trash.size() > 1 && trash.back() == '/') trash.pop_back();
    // "/t/files/" with name "a" gives "/t/info/a.trashinfo"; a folder not ending in "/files" gives
    // an empty path, and nothing more is deleted.
    const std::size_t slash = trash.rfind('/');
    if (slash == std::string::npos || trash.compare(slash, std::string::npos, "/files") != 0) return {};
    trash.resize(slash);
    return trash + "/info/" + file.name + ".trashinfo";
}

}  // namespace

bool removedForGood(const scan::FoundFile& file) { return file.type == catalogue::kOldTrashType; }

std::string removalNote(const scan::FoundFile& file) {
    if (!removedForGood(file)) return {};
    return " - " + language::textOf(language::kTrashEntryRemovedNote);
}

int removeCompanions(const scan::FoundFile& file) {
    if (!removedForGood(file)) return 0;
    const std::string info = trashInfoOf(file);
    if (info.empty()) return 0;
    const int rc = platform::deleteFile(info, false);
    // An info file already absent counts as success.
    return rc == ENOENT ? 0 : rc;
}

bool heldByPackageManager(const scan::FoundFile& file, const platform::PackageLocks& locks) {
    // The locks are queried only for package files.
    return file.type == catalogue::kPackageFilesType && platform::packageManagerBusy(locks);
}

}  // namespace vv::results
