/*
 * Routes the core's pump, message box and file dialog calls to whichever service is installed,
 * through plain unlocked pointers that own nothing, so an installed object must outlive its use
 * here.
 */
#include "platform/toolkit.h"

namespace vv::platform {

namespace {
NullEventPump g_nullPump;
// Never null, since setEventPump() swaps nullptr for the null pump; eventPump() therefore
// dereferences it unchecked.
EventPump* g_pump = &g_nullPump;
MessageBoxService* g_messageBoxes = nullptr;
FolderPicker* g_folderPicker = nullptr;
}  // namespace

EventPump& eventPump() { return *g_pump; }
void setEventPump(EventPump* pump) { g_pump = pump ? pump : &g_nullPump; }

// With no service, YesNo yields No, while YesNoCancel and RetryCancel yield Cancel.
MsgResult messageBox(const std::string& text, MsgIcon icon, MsgButtons buttons, const std::string& title) {
    MessageRequest request{text, title.empty() ? std::string(kApplicationTitle) : title, icon, buttons};
    if (g_messageBoxes) return g_messageBoxes->show(request);
    // No service: the least harmful answer, never a "Yes".
    return buttons == MsgButtons::Ok ? MsgResult::Ok : (buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Cancel);
}

void setMessageBoxService(MessageBoxService* service) { g_messageBoxes = service; }

MsgResult ScriptedMessageBoxes::show(const MessageRequest& request) {
    shown.push_back(request);
    // front() on an empty deque is undefined, hence this test; with one queued Yes, a second call
    // gets the fallback.
    if (answers.empty()) return fallback;
    MsgResult answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<std::string> pickFolder(const std::string& title) {
    // Callers cannot tell a missing picker from a cancelled one.
    if (!g_folderPicker) return std::nullopt;
    return g_folderPicker->pickFolder(title);
}
std::optional<std::string> pickSaveFile(const std::string& title, const std::string& suggested,
                                        const std::string& filter) {
    if (!g_folderPicker) return std::nullopt;
    return g_folderPicker->pickSaveFile(title, suggested, filter);
}

void setFolderPicker(FolderPicker* picker) { g_folderPicker = picker; }

}  // namespace vv::platform
