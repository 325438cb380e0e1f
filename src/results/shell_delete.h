// ShellDelete: removes one file the way the shell's delete operation did,
// with the program's own confirmation and error message boxes.
#pragma once

#include "platform/shell.h"

#include <functional>
#include <string>

namespace vv::results {

struct ShellDeleteResult {
    int result = 0;        // 0 when the file was removed, else an errno value
    bool aborted = false;  // the user declined, or the file was no longer wanted
    int error = 0;         // a failure inside the routine itself (result is then 0)
    // `stillWanted` said no: the caller withdrew the file (aborted is set
    // too, for callers that only know the platform's out-values).
    bool withdrawn = false;
};

// Removes the one file at `path`: into the Trash when `recycle`, else for
// good; never follows a symbolic link (a link is removed, not its target)
// and never removes a folder. With `confirm` the user is asked Yes/No first.
// A failure is shown to the user in an error message box. Pending window
// events run once before and once after the delete. `stillWanted`, when
// given, is asked after those events ran and again right before the delete:
// false means the caller's reason to delete has gone (the row was unticked
// or removed meanwhile), and nothing is deleted (aborted and withdrawn). `progress` is
// accepted for the callers' sake; there is no progress window.
// `trashed`, when given, learns where a file moved into the Trash went.
// `expected`, when given, is the file the caller listed: anything else found
// at `path` stays (result platform::kChangedSinceListed, shown as
// deleteErrorText says).
ShellDeleteResult ShellDelete(const std::string& path, bool recycle, bool confirm, bool progress,
                              const std::function<bool()>& stillWanted = {},
                              platform::TrashedFile* trashed = nullptr,
                              const platform::FileIdentity* expected = nullptr);

// The texts of the two message boxes, for a file at `path`.
std::string confirmDeleteText(const std::string& path, bool recycle);
std::string deleteErrorText(const std::string& path, int errorNumber);
// Why deleteFile left a file, in the command line's words: "changed since
// the scan" for a file that is no longer the one listed, else the system's
// text for the error.
std::string notRemovedReason(int errorNumber);
// Their titles, in the loaded language.
std::string confirmDeleteTitle();
std::string deleteErrorTitle();

}  // namespace vv::results
