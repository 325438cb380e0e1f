// The window's part in removing one file, as the shell's delete operation
// did it: the program's own confirmation and error message boxes, and the
// window's events run before and after the delete.
#pragma once

#include "results/removal_step.h"

#include <string>

namespace vv::results {

// RemovalPrompts with the window's message boxes: with a confirming policy
// the user is asked Yes/No for each file, a failure is shown in an error
// message box, and pending window events run once before and once after the
// delete. The caller adds what it wants to know of the file's progress and
// whether it still wants the file gone.
class ShellDeletePrompts : public RemovalPrompts {
public:
    void pump() override;
    bool confirmed(const std::string& path, bool toTrash) override;
    void failed(const std::string& path, int error) override;
};

// The texts of the two message boxes, for a file at `path`.
std::string confirmDeleteText(const std::string& path, bool recycle);
std::string deleteErrorText(const std::string& path, int errorNumber);
// Why a file was left, in the command line's words: "changed since the scan"
// for a file that is no longer the one listed, else the system's text for
// the error.
std::string notRemovedReason(int errorNumber);
// Their titles, in the loaded language.
std::string confirmDeleteTitle();
std::string deleteErrorTitle();

}  // namespace vv::results
