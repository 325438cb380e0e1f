/*
 * Words the message boxes of a removal and shows them. removeOne drives the three overrides: pump
 * runs before the question and again after the delete attempt, confirmed is reached only under a
 * confirming policy, and failed gets the code a failed delete returned. Both boxes take their body
 * and title from the text functions here.
 */
#include "results/shell_delete.h"

#include "language/added_messages.h"
#include "language/added_texts.h"
#include "platform/shell.h"
#include "platform/toolkit.h"

#include <system_error>

namespace vv::results {

std::string confirmDeleteText(const std::string& path, bool recycle) {
    using namespace language;
    return fillIn(textOf(recycle ? kConfirmTrashText : kConfirmPermanentText), path);
}

std::string deleteErrorText(const std::string& path, int errorNumber) {
    // This code is the platform's own and not an errno value, so it is caught before the system is
    // asked for a message.
    if (errorNumber == platform::kChangedSinceListed)
        return language::fillIn(language::textOf(language::kChangedSinceScanText), "'" + path + "'");
    using namespace language;
    return fillIn(textOf(kDeleteErrorText), path, std::generic_category().message(errorNumber));
}

std::string notRemovedReason(int errorNumber) {
    if (errorNumber == platform::kChangedSinceListed) return "changed since the scan";
    return std::generic_category().message(errorNumber);
}

std::string confirmDeleteTitle() { return language::textOf(language::kConfirmDeleteTitle); }
std::string deleteErrorTitle() { return language::textOf(language::kDeleteErrorTitle); }

void ShellDeletePrompts::pump() { platform::eventPump().pumpIfDue(); }

bool ShellDeletePrompts::confirmed(const std::string& path, bool toTrash) {
    // Any result but Yes counts as a refusal, and removeOne then leaves the file in place.
    return platform::messageBox(confirmDeleteText(path, toTrash), platform::MsgIcon::Question,
                                platform::MsgButtons::YesNo, confirmDeleteTitle()) == platform::MsgResult::Yes;
}

void ShellDeletePrompts::failed(const std::string& path, int error) {
    platform::messageBox(deleteErrorText(path, error), platform::MsgIcon::Critical, platform::MsgButtons::Ok,
                         deleteErrorTitle());
}

}  // namespace vv::results
