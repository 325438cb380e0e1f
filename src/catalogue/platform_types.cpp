/*
 * Holds the fixed table of platform junk types and turns its entries into scan rules, display
 * names and one-line descriptions. The table is the single source: lookups by row, the default
 * selection and the rules for a set of rows are all derived from it. Its entries must stand in row
 * order without gaps, because platformType() computes the index from the row number.
 */
#include "catalogue/platform_types.h"

#include "language/added_messages.h"

namespace vv::catalogue {

using scan::TypeCheck;

// Places end in "/" where only the files directly in that folder are meant
// (a package cache's own folder, a Trash's entries), in "*" where everything
// below is. A user's folder merely named "thumbnails" or "log" is none of them.
const std::array<PlatformType, kPlatformTypeCount> kPlatformTypes = {{
    {kPackageFilesType, TypeGroup::System, language::kPackageFilesTypeText, true,
     "*.deb|*.udeb|*.rpm|*.drpm|*.pkg.tar.*",
     "/var/cache/apt/archives/|/var/cache/apt/archives/partial/|/var/cache/dnf/*/packages/|"
     "/var/cache/yum/*/packages/|/var/cache/pacman/pkg/",
     TypeCheck::None, 0, true, "/var/cache/apt/archives|/var/cache/dnf|/var/cache/yum|/var/cache/pacman/pkg"},
    {kThumbnailsType, TypeGroup::Home, language::kThumbnailsTypeText, true, "*",
     "*/.cache/thumbnails/*|*/.thumbnails/*", TypeCheck::None, 0, false, "~/.cache/thumbnails|~/.thumbnails"},
    {kRotatedLogsType, TypeGroup::System, language::kRotatedLogsTypeText, true, "*.#*|*.old", "/var/log/*",
     TypeCheck::RotatedLog, 0, false, "/var/log"},
    {kCrashReportsType, TypeGroup::System, language::kCrashReportsTypeText, true, "*",
     "/var/crash/*|/var/lib/systemd/coredump/*", TypeCheck::None, 0, false, "/var/crash|/var/lib/systemd/coredump"},
    {kCoreDumpsType, TypeGroup::Anywhere, language::kCoreDumpsTypeText, true, "core|core.#*|vgcore.#*", "",
     TypeCheck::ElfCore},
    // "#" alone is a digit wildcard; "[#]" is the character.
    {kEditorBackupsType, TypeGroup::Anywhere, language::kEditorBackupsTypeText, true, "*~|.*.swp|.*.swo|[#]*[#]", ""},
    {kPartialDownloadsType, TypeGroup::Anywhere, language::kPartialDownloadsTypeText, true, "*.part|*.crdownload",
     ""},
    {kPythonCachesType, TypeGroup::Anywhere, language::kPythonCachesTypeText, false, "*.pyc|*.pyo",
     "*/__pycache__/"},
    {kOldTrashType, TypeGroup::Home, language::kOldTrashTypeText, false, "*",
     "*/.local/share/Trash/files/|*/.Trash-#*/files/|*/.Trash/#*/files/", TypeCheck::OldTrashEntry,
     kOldTrashDays, false, "~/.local/share/Trash/files"},
    {kAppCachesType, TypeGroup::Home, language::kAppCachesTypeText, false, "*", "*/.cache/*", TypeCheck::None, 0, false,
     "~/.cache"},
}};

std::string_view groupName(TypeGroup group) {
    switch (group) {
    case TypeGroup::Catalogue: return "catalogue";
    case TypeGroup::System: return "system";
    case TypeGroup::Home: return "home";
    case TypeGroup::Anywhere: return "anywhere";
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

const PlatformType* platformType(int row) {
    // With 55 catalogue rows and 10 platform types, rows 56 to 65 pass; 55 and 66 give null.
    if (row < kFirstPlatformRow || row >= kFirstPlatformRow + kPlatformTypeCount) return nullptr;
    // Row 58 gives index 2, the rotated logs. An entry inserted out of order would make this
    // return the wrong type without any error.
    return &kPlatformTypes[std::size_t(row - kFirstPlatformRow)];
}

std::string platformTypeName(const PlatformType& type) { return language::textOf(type.name); }

scan::TypeRule ruleOf(const PlatformType& type) {
    // The values are matched to the members of TypeRule by position, so the order here must follow
    // that struct. The views are copied into strings the rule owns.
    return {type.row,          std::string(type.names),   std::string(type.places), type.check,
            type.ageDays,      type.packageFiles,         std::string(type.roots)};
}

std::string ruleText(const PlatformType& type) {
    std::string text(type.names);
    if (!type.places.empty()) text += " in " + std::string(type.places);
    // There is no default branch, so a new TypeCheck needs its own case here or its condition is
    // missing from the text.
    switch (type.check) {
    case TypeCheck::None: break;
    case TypeCheck::ElfCore: text += ", an ELF core dump"; break;
    case TypeCheck::RotatedLog: text += ", a rotated log (.N, .N.gz|xz|bz2|zst, .old)"; break;
    case TypeCheck::OldTrashEntry:
        text += ", deleted more than " + std::to_string(type.ageDays) + " days ago by its .trashinfo";
        break;
    }
    if (type.packageFiles) text += ", not while the package manager is busy";
    // PlatformType has no field for this condition, so the text is tied to the row number instead.
    if (type.row == kPartialDownloadsType) text += ", held by no program and unchanged for a day";
    return text;
}

std::vector<scan::TypeRule> rulesOf(const std::vector<int>& rows) {
    std::vector<scan::TypeRule> rules;
    // The table is the outer loop, so the result follows row order whatever the order of `rows`.
    // For {64, 3, 56, 56} it holds the rules of 56 and 64: row 3 matches no entry.
    for (const PlatformType& t : kPlatformTypes)
        for (int r : rows)
            if (r == t.row) {
                rules.push_back(ruleOf(t));
                // Stopping at the first match keeps a row listed twice from yielding its rule
                // twice.
                break;
            }
    return rules;
}

// With the table as it stands this gives 56 to 62; rows 63 to 65 are off by default.
std::vector<int> defaultPlatformRows() {
    std::vector<int> rows;
    for (const PlatformType& t : kPlatformTypes)
        if (t.defaultOn) rows.push_back(t.row);
    return rows;
}

}  // namespace vv::catalogue
