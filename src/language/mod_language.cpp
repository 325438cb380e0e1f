#include "language/mod_language.h"

#include "language/language_file.h"

namespace vv::language {

// The texts reach the windows only after the file has opened, the banner matches exactly and no
// line was bad or unread.
std::int16_t LanguageModule::LoadLanguage(const std::string& path) {
    if (path.empty()) return kLoadFailed;
    ReadOutcome outcome = readLanguageFile(path, table_);
    if (!outcome.opened) return kLoadFailed;
    if (table_.text(entry::Banner) != kBanner) return kLoadFailed;
    if (outcome.badLine || outcome.readError) return kLoadFailed;
    ApplyLanguage();
    return kLoadOk;
}

// With no targets set nothing is applied, and LoadLanguage still returns kLoadOk.
void LanguageModule::ApplyLanguage() {
    if (targets_) language::ApplyLanguage(table_, *targets_);
}

LanguageModule& modLanguage() {
    static LanguageModule module;
    return module;
}

}  // namespace vv::language
