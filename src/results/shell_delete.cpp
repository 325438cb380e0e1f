#include "results/shell_delete.h"

#include "language/added_messages.h"
#include "language/added_texts.h"
#include "platform/shell.h"
#include "platform/toolkit.h"

#include <cerrno>
#include <exception>
#include <system_error>

namespace vv::results {

std::string confirmDeleteText(const std::string& path, bool recycle) {
    using namespace language;
    return fillIn(textOf(recycle ? kConfirmTrashText : kConfirmPermanentText), path);
}

std::string deleteErrorText(const std::string& path, int errorNumber) {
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

ShellDeleteResult ShellDelete(const std::string& path, bool recycle, bool confirm, bool /*progress*/,
                              const std::function<bool()>& stillWanted, platform::TrashedFile* trashed,
                              const platform::FileIdentity* expected) {
    ShellDeleteResult out;
    auto wanted = [&] { return !stillWanted || stillWanted(); };
    try {
        platform::eventPump().pumpIfDue();
        const bool declined =
            wanted() && confirm &&
            platform::messageBox(confirmDeleteText(path, recycle), platform::MsgIcon::Question,
                                 platform::MsgButtons::YesNo, confirmDeleteTitle()) != platform::MsgResult::Yes;
        // Asked again after the question, which ran its own event loop: the
        // row may have been unticked or taken out meanwhile, whatever the answer.
        if (!wanted()) {
            out.aborted = out.withdrawn = true;
        } else if (declined) {
            out.aborted = true;
        } else {
            out.result = platform::deleteFile(path, recycle, trashed, expected);
            if (out.result != 0)
                platform::messageBox(deleteErrorText(path, out.result), platform::MsgIcon::Critical,
                                     platform::MsgButtons::Ok, deleteErrorTitle());
        }
        platform::eventPump().pumpIfDue();
    } catch (const std::exception&) {
        // Only an allocation can throw here; the file counts as not removed.
        return {0, true, ENOMEM};
    }
    return out;
}

}  // namespace vv::results
