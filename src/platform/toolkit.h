// Window-toolkit services the core needs without knowing the toolkit: the
// event pump for long work on the UI thread, message boxes, the folder
// picker, environment values and the per-user settings store. The Qt side
// installs the real services (gui/toolkit_qt.cpp); tests install scripted ones.
#pragma once

#include "platform/clock.h"

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vv::platform {

// ---- event pump ------------------------------------------------------------

// Lets waiting window events run. Long work on the UI thread (the walk, the
// removal) calls pumpIfDue() once per step: one coarse clock read when nothing is
// due, one pass of the event loop every ~5 ms otherwise, which keeps a 10 ms
// timer, painting and input alive. Steps much shorter than the clock's read
// (a walk's entries) call pumpIfDueOnCheapStep() instead.
class EventPump {
public:
    virtual ~EventPump() = default;
    // One pass: handles every event waiting at this moment.
    virtual void pumpOnce() = 0;
    // Blocks briefly for events to arrive, then handles them (used while a
    // walk is paused so the pause loop does not spin a core).
    virtual void waitAndPump() { pumpOnce(); }

    // The tick of the coarse clock is a few milliseconds: a pass comes at
    // most one tick later than the interval asks, never earlier.
    void pumpIfDue() {
        const auto now = coarseNow();
        if (!started_ || now - last_ >= interval_) {
            started_ = true;
            last_ = now;
            pumpOnce();
        }
    }
    // For steps of a microsecond or so, such as a walk's entries: the clock
    // is read at every few steps only, which delays a pass by those few.
    // With an interval of 0 every step still passes.
    void pumpIfDueOnCheapStep() {
        if (--cheapStepsLeft_ > 0 && interval_.count() > 0) return;
        cheapStepsLeft_ = kCheapStepsPerLook;
        pumpIfDue();
    }
    static constexpr int kCheapStepsPerLook = 8;
    void setInterval(std::chrono::microseconds interval) { interval_ = interval; }
    std::chrono::microseconds interval() const { return interval_; }

private:
    std::chrono::nanoseconds last_{};
    bool started_ = false;
    std::chrono::microseconds interval_{5000};
    int cheapStepsLeft_ = 1;
};

// A pump that does nothing, for headless use.
class NullEventPump final : public EventPump {
public:
    void pumpOnce() override {}
};

EventPump& eventPump();
void setEventPump(EventPump* pump);  // nullptr restores the null pump

// Lengthens the installed pump's interval for the life of the object. An
// interval of 0 (a pass at every step, which tests use to drive nested
// events deterministically) is left as it is.
class ScopedPumpInterval {
public:
    explicit ScopedPumpInterval(std::chrono::microseconds interval)
        : pump_(eventPump()), saved_(pump_.interval()) {
        if (saved_.count() > 0 && interval > saved_) pump_.setInterval(interval);
    }
    ~ScopedPumpInterval() { pump_.setInterval(saved_); }
    ScopedPumpInterval(const ScopedPumpInterval&) = delete;
    ScopedPumpInterval& operator=(const ScopedPumpInterval&) = delete;

private:
    EventPump& pump_;
    std::chrono::microseconds saved_;
};

// ---- message boxes ---------------------------------------------------------

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgResult { Ok, Cancel, Yes, No, Retry };

// The application title every message box without a title of its own shows.
inline constexpr const char* kApplicationTitle = "Voze Vornix 2007";

struct MessageRequest {
    std::string text;
    std::string title;  // already defaulted to kApplicationTitle
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual MsgResult show(const MessageRequest& request) = 0;
};

// Shows a message box; an empty title becomes the application title.
MsgResult messageBox(const std::string& text, MsgIcon icon = MsgIcon::None,
                     MsgButtons buttons = MsgButtons::Ok, const std::string& title = {});
void setMessageBoxService(MessageBoxService* service);  // nullptr: answers "Ok"/"Cancel"

// Records every request and answers from a queue; with the queue empty it
// answers with `fallback`. For tests and headless runs.
class ScriptedMessageBoxes final : public MessageBoxService {
public:
    MsgResult show(const MessageRequest& request) override;
    std::deque<MsgResult> answers;
    MsgResult fallback = MsgResult::Cancel;
    std::vector<MessageRequest> shown;
};

// ---- folder picker ---------------------------------------------------------

class FolderPicker {
public:
    virtual ~FolderPicker() = default;
    // The chosen folder as bytes, or nullopt when the user cancelled.
    virtual std::optional<std::string> pickFolder(const std::string& title) = 0;
    // A file name to save to ("Save as"), as bytes; nullopt when cancelled.
    virtual std::optional<std::string> pickSaveFile(const std::string& /*title*/, const std::string& /*suggested*/,
                                                    const std::string& /*filter*/) {
        return std::nullopt;
    }
};
std::optional<std::string> pickFolder(const std::string& title);
std::optional<std::string> pickSaveFile(const std::string& title, const std::string& suggested,
                                        const std::string& filter);
void setFolderPicker(FolderPicker* picker);  // nullptr: always cancelled

// ---- environment values ----------------------------------------------------

// The Windows environment names the system-information panel reads
// ("COMPUTERNAME", "PROCESSOR_ARCHITECTURE", "PROCESSOR_IDENTIFIER", "OS",
// "USERNAME"): the variable when set, otherwise the Linux value (host name,
// uname machine, cpuinfo model name, os-release PRETTY_NAME, login name).
// Any other name: the variable or empty.
std::string environmentValue(const std::string& name);

// ---- settings store --------------------------------------------------------

// Per-user texts addressed by application, section and key. A value never
// written reads as `fallback`.
std::string readSetting(const std::string& application, const std::string& section,
                        const std::string& key, const std::string& fallback = {});
// Returns false when the store could not be written.
bool writeSetting(const std::string& application, const std::string& section,
                  const std::string& key, const std::string& value);
struct SettingValue {
    std::string section, key, value;
};
// Several values of one application written together: the store is saved
// (and flushed to disk) once rather than once a value.
bool writeSettings(const std::string& application, const std::vector<SettingValue>& values);

}  // namespace vv::platform
