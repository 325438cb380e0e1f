/*
 * Lists the language files, tracks which one is picked, loads it and remembers the default.
 * Form_Load reads the stored default name and fills the list, then either loads that file and
 * moves on to the splash window, or offers the choice. A click and the save button both go through
 * loadAndReport, so a failed load is reported the same way on each path. The host is told through
 * listChanged after files_ or selected_ changes.
 */
#include "language/language_chooser.h"

#include "platform/settings.h"
#include "platform/files.h"
#include "platform/toolkit.h"

#include <algorithm>
#include <filesystem>
#include <strings.h>
#include <system_error>

namespace vv::language {

namespace {

// The length test comes first so that the pointer to the last four characters stays inside the
// name: "German.LNG" is compared from offset 6.
bool hasLanguageExtension(std::string_view name) {
    constexpr std::string_view kExtension = ".lng";
    return name.size() >= kExtension.size() &&
           ::strncasecmp(name.data() + name.size() - kExtension.size(), kExtension.data(), kExtension.size()) == 0;
}

// Names equal but for case fall back to byte order, so "A.lng" sorts before "a.lng" whatever order
// the folder gives them in.
bool lessIgnoringCase(const std::string& a, const std::string& b) {
    int order = ::strcasecmp(a.c_str(), b.c_str());
    return order != 0 ? order < 0 : a < b;
}

// A link to a language file counts too, as the loader follows it.
bool isRegularFile(const std::string& path) {
    // With an error code, a failed query such as a dangling link gives false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::string languageFolder() { return platform::joinPath(platform::dataFolder(), "Lang"); }

std::string languageFilePath(std::string_view fileName) { return platform::joinPath(languageFolder(), fileName); }

std::vector<std::string> listLanguageFiles(const std::string& folder) {
    std::vector<std::string> names;
    auto listing = platform::DirectoryListing::open(folder);
    if (!listing.isOpen()) return names;
    while (listing.next()) {
        std::string_view name = listing.name();
        if (name.empty() || name.front() == '.' || !hasLanguageExtension(name)) continue;
        if (listing.isDirectory() || !isRegularFile(platform::joinPath(folder, name))) continue;
        names.emplace_back(name);
    }
    std::sort(names.begin(), names.end(), lessIgnoringCase);
    return names;
}

LanguageChooser::LanguageChooser(ChooserHost& host, LanguageModule& module) : host_(host), module_(module) {}

void LanguageChooser::Form_Load() {
    std::string defaultLanguage = settings::read(settings::DefaultLanguage);
    refreshList();
    if (defaultLanguage.empty()) {
        // Only reached when the start-up could not store "English.lng". The
        // selection is applied as a click would, so that the captions and
        // the selection agree.
        if (!files_.empty()) File1_Click(0);
        host_.offerChoiceAtStart();
        return;
    }
    loadAndReport(languageFilePath(defaultLanguage));
    host_.showSplash();
    host_.hideChooser();
}

void LanguageChooser::File1_Click(int index) {
    if (index < 0 || index >= int(files_.size())) return;
    select(index);
    loadAndReport(languageFilePath(files_[std::size_t(index)]));
}

void LanguageChooser::Command1_Click() {
    std::string name = selectedFile();
    loadAndReport(languageFilePath(name));
    host_.hideChooser();
    host_.showSplash();
    settings::write(settings::DefaultLanguage, name);
}

void LanguageChooser::refreshList() {
    files_ = listLanguageFiles(languageFolder());
    // The old index may not fit the new list, so it is cleared before the host redraws.
    selected_ = -1;
    host_.listChanged();
}

std::string LanguageChooser::selectedFile() const {
    return selected_ >= 0 && selected_ < int(files_.size()) ? files_[std::size_t(selected_)] : std::string();
}

void LanguageChooser::loadAndReport(const std::string& path) {
    // A failure only shows a message; callers carry on, so Form_Load still reaches the splash
    // window.
    if (module_.LoadLanguage(path) != kLoadOk)
        platform::messageBox(kFailedLoadingMessage, platform::MsgIcon::Critical, platform::MsgButtons::Ok);
}

void LanguageChooser::select(int index) {
    selected_ = index;
    host_.listChanged();
}

}  // namespace vv::language
