// The types of this platform's own junk: rows 56 on of the type list, after
// the 55 of the catalogue, which they leave as they are. Each is a rule
// (scan::TypeRule: names, optionally a place, a content check, an age) with a
// translated name; the rules of the ticked ones go to the finding rule beside
// the scan filter, never into `tt`.
#pragma once

#include "catalogue/catalogue.h"
#include "language/added_texts.h"
#include "scan/type_rules.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vv::catalogue {

// Where a type's files are: on the system's own folders, in home folders, or
// anywhere a walk goes. The groups of the 55 catalogue rows are "catalogue".
enum class TypeGroup { Catalogue, System, Home, Anywhere };
std::string_view groupName(TypeGroup group);

struct PlatformType {
    int row;                       // in the type list, from kFirstPlatformRow
    TypeGroup group;
    language::AddedText name;      // translated through the language files
    bool defaultOn;
    std::string_view names;        // wildcard patterns joined with "|"
    std::string_view places;       // folder patterns joined with "|"; empty: anywhere
    scan::TypeCheck check = scan::TypeCheck::None;
    int ageDays = 0;
    bool packageFiles = false;
    std::string_view roots = {};   // scan::TypeRule::roots
};

inline constexpr int kFirstPlatformRow = kCatalogueRows + 1;
inline constexpr int kPlatformTypeCount = 10;
inline constexpr int kTypeRows = kCatalogueRows + kPlatformTypeCount;

// Row numbers other code names.
inline constexpr int kPackageFilesType = 56;
inline constexpr int kThumbnailsType = 57;
inline constexpr int kRotatedLogsType = 58;
inline constexpr int kCrashReportsType = 59;
inline constexpr int kCoreDumpsType = 60;
inline constexpr int kEditorBackupsType = 61;
inline constexpr int kPartialDownloadsType = 62;
inline constexpr int kPythonCachesType = 63;
inline constexpr int kOldTrashType = 64;
inline constexpr int kAppCachesType = 65;

// Days after which a Trash entry counts as old.
inline constexpr int kOldTrashDays = 30;

extern const std::array<PlatformType, kPlatformTypeCount> kPlatformTypes;

// The platform type of a type-list row; null for the catalogue's rows and
// numbers outside the list.
const PlatformType* platformType(int row);
// The type's name in the loaded language.
std::string platformTypeName(const PlatformType& type);
// The scan rule of a platform type.
scan::TypeRule ruleOf(const PlatformType& type);
// A type's rule as one line: "names", "names in places", with the check.
std::string ruleText(const PlatformType& type);

// The rules of the given rows that are platform types, in row order.
std::vector<scan::TypeRule> rulesOf(const std::vector<int>& rows);
// The rows of the platform types ticked by default.
std::vector<int> defaultPlatformRows();

}  // namespace vv::catalogue
