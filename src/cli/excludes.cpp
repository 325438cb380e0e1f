#include "cli/excludes.h"

#include "platform/files.h"
#include "scan/found_file_handling.h"

namespace vv::cli {

Excludes::Excludes(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        Entry e{text, {text}, false};
        // The text as typed stays a text: "keep" must still keep every
        // ".../keep/..." however the working folder happens to look.
        if (platform::statPath(text)) {
            const std::string resolved = platform::resolveStartFolder(text);
            if (resolved != text) e.forms.push_back(resolved);
        }
        entries_.push_back(std::move(e));
    }
}

bool Excludes::keeps(const std::string& folder, const std::string& name) {
    if (entries_.empty()) return false;
    const std::string path = platform::joinPath(folder, name);
    bool kept = false;
    // Every text is asked, not just the first that keeps: each one's answer
    // is remembered.
    for (Entry& e : entries_) {
        if (scan::IsFinding(path, e.forms)) continue;
        e.keptSome = true;
        kept = true;
    }
    return kept;
}

std::vector<std::string> Excludes::keptNothing() const {
    std::vector<std::string> texts;
    for (const Entry& e : entries_)
        if (!e.keptSome) texts.push_back(e.text);
    return texts;
}

}  // namespace vv::cli
