// modLanguage: the run's language table and its loader. Windows read their
// texts from here; message texts (entries 41, 42, 43, 45) are read at the
// moment a message is shown, so they follow the language loaded last.
//
// How the windows plug in: before the chooser loads, the application
// installs its LanguageTargets with modLanguage().setTargets(); its
// window(Window::Form1) creates and loads the main window on first use.
// Each window's CaptionSink maps CaptionTarget::control (plus element,
// property and index) to its widget and sets QString::fromUtf8(displayText(text)).
// Form5 owns a LanguageChooser and implements ChooserHost.
#pragma once

#include "language/caption_targets.h"
#include "language/language_table.h"

#include <cstdint>
#include <string>

namespace vv::language {

inline constexpr std::int16_t kLoadOk = 0;
inline constexpr std::int16_t kLoadFailed = 1;

class LanguageModule {
public:
    // Reads the language file at `path` (a full path) into the table, then
    // applies the table to the installed targets when the file is good.
    // kLoadOk when the file was read, carries the banner and every line was
    // numbered 0-999; kLoadFailed otherwise. A failed load still keeps every
    // good line it read, changes no caption and shows no message (the
    // chooser tells the user).
    std::int16_t LoadLanguage(const std::string& path);

    // Sets every caption target from the table; nothing when no targets are
    // installed.
    void ApplyLanguage();

    // Entry `entry`; empty when no file has defined it (or out of 0-999).
    const std::string& LangText(int entry) const { return table_.text(entry); }
    const LanguageTable& table() const { return table_; }

    // The windows the loader applies texts to; not owned. nullptr: none.
    void setTargets(LanguageTargets* targets) { targets_ = targets; }

private:
    LanguageTable table_;  // only LoadLanguage writes it, and nothing clears it
    LanguageTargets* targets_ = nullptr;
};

// The module of the run: one table for the whole program.
LanguageModule& modLanguage();

// Shorthands for the run's module.
inline const std::string& LangText(int entry) { return modLanguage().LangText(entry); }
inline std::int16_t LoadLanguage(const std::string& path) { return modLanguage().LoadLanguage(path); }

}  // namespace vv::language
