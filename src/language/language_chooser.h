// The language chooser's behaviour, without its window: the list of language
// files, the selection, loading the picked file and storing the default
// language. Form5 shows files() in its list, forwards its clicks here and
// implements ChooserHost for what must happen to the windows.
#pragma once

#include "language/mod_language.h"

#include <string>
#include <string_view>
#include <vector>

namespace vv::language {

inline constexpr const char* kFailedLoadingMessage = "Failed loading new language.";

// The application folder's "Lang" folder.
std::string languageFolder();
// The full path of a language file named `fileName` in the language folder.
std::string languageFilePath(std::string_view fileName);

// The names of the regular files of `folder` whose names end in ".lng" (in
// any letter case, as the pattern "*.lng" matches on Windows), sorted
// alphabetically without regard to case. Hidden files (a leading ".") are
// not listed, as a file list does not show them. Empty when the folder
// cannot be read.
std::vector<std::string> listLanguageFiles(const std::string& folder);

class ChooserHost {
public:
    virtual ~ChooserHost() = default;
    // Make the splash window visible (it hands over to the main window).
    virtual void showSplash() = 0;
    // Hide the chooser; ends its modal display when the main window opened it.
    virtual void hideChooser() = 0;
    // The list of files or the selection changed; the window redraws its list.
    virtual void listChanged() {}
    // The start-up found no default language (the settings store could not
    // keep one): show the chooser so the user can pick, and go on to the
    // splash window when it is hidden, by its save button or its close box.
    // Without this the program would run with no window at all.
    virtual void offerChoiceAtStart() {}
};

class LanguageChooser {
public:
    explicit LanguageChooser(ChooserHost& host, LanguageModule& module = modLanguage());

    // The chooser's load at start-up: applies the stored default language and
    // hands over to the splash window; with no default stored, lists the
    // files, selects (and applies) the first one and offers the choice.
    void Form_Load();
    // The user clicked entry `index` of the list; out-of-range indexes are
    // ignored.
    void File1_Click(int index);
    // The save button: loads the selected file, hides the chooser, shows the
    // splash window and stores the selected file name as the default, even
    // when the load failed or nothing is selected (an empty default).
    void Command1_Click();

    // Re-reads the language folder; the selection is cleared.
    void refreshList();

    const std::vector<std::string>& files() const { return files_; }
    int selectedIndex() const { return selected_; }  // -1: none
    std::string selectedFile() const;

private:
    // Loads `path`; tells the user when the load fails.
    void loadAndReport(const std::string& path);
    void select(int index);

    ChooserHost& host_;
    LanguageModule& module_;
    std::vector<std::string> files_;
    int selected_ = -1;
};

}  // namespace vv::language
