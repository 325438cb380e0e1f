// Texts the program shows beyond the original windows' own: its messages
// (scan start, removal, opening documents, settings) and the caption of the
// package protection. Like the added
// texts, each has an entry of its own and its English text as the fallback
// when no language file defines the entry.
#pragma once

#include "language/added_texts.h"
#include "platform/regional_formats.h"

#include <cstdint>
#include <string>

namespace vv::language {

inline constexpr AddedText kProtectPackagesText{152, "Protect files of installed packages"};
inline constexpr AddedText kPackagesPassedOverText{153, "(%1 files of installed packages passed over)"};
inline constexpr AddedText kNoFolderChosenText{154, "No folder to scan was chosen. Choose a folder with "
                                                    "\" Custom Scan (Select Location)\" or start a drive scan."};
inline constexpr AddedText kNoDrivesText{155, "No drives could be found to scan."};
inline constexpr AddedText kStartNotFoundText{156, "The folder or drive to scan could not be found."};
inline constexpr AddedText kFolderNotFoundText{157, "The folder \"%1\" could not be found."};
inline constexpr AddedText kNoDriveTickedText{
    158, "No drive is selected for the scan. Tick at least one drive and press \"Next\"."};
inline constexpr AddedText kLogMissingText{
    160, "The removal log \"%1\" does not exist yet. It is written the first time files are removed."};
inline constexpr AddedText kConfirmDeleteTitle{161, "Confirm File Delete"};
inline constexpr AddedText kConfirmTrashText{162, "Are you sure you want to move '%1' to the Trash?"};
inline constexpr AddedText kConfirmPermanentText{163, "Are you sure you want to permanently delete '%1'?"};
inline constexpr AddedText kDeleteErrorTitle{164, "Error Deleting File"};
inline constexpr AddedText kDeleteErrorText{165, "Cannot delete '%1': %2."};
inline constexpr AddedText kLogNotWrittenText{
    166, "The removal log could not be written: %1. Files are not removed without their log entry."};
inline constexpr AddedText kCannotOpenText{
    167, "%1 could not be opened: no program to open it was found. The package xdg-utils provides one."};
inline constexpr AddedText kCannotStartText{168, "The program %1 could not be started. It may not be installed."};

// The types of this platform's own junk, after the 55 of the catalogue.
inline constexpr AddedText kPackageFilesTypeText{300, "Downloaded package files"};
inline constexpr AddedText kThumbnailsTypeText{301, "Thumbnail cache"};
inline constexpr AddedText kRotatedLogsTypeText{302, "Rotated logs"};
inline constexpr AddedText kCrashReportsTypeText{303, "Crash reports"};
inline constexpr AddedText kCoreDumpsTypeText{304, "Core dumps"};
inline constexpr AddedText kEditorBackupsTypeText{305, "Editor backups and swap files"};
inline constexpr AddedText kPartialDownloadsTypeText{306, "Partial downloads"};
inline constexpr AddedText kPythonCachesTypeText{307, "Python bytecode caches"};
inline constexpr AddedText kOldTrashTypeText{308, "Old Trash entries"};
inline constexpr AddedText kAppCachesTypeText{309, "Application caches"};
// What the scan says of the platform's types and of what a user keeps.
inline constexpr AddedText kPackageManagerBusyText{310, "(the package manager is busy: no downloaded package file listed)"};
inline constexpr AddedText kVcsPassedOverText{311, "(%1 files tracked by version control passed over)"};
inline constexpr AddedText kProtectVcsText{312, "Protect files tracked by version control"};
inline constexpr AddedText kOnlyCopyText{313, "only copy: no original beside it"};
inline constexpr AddedText kTrashEntryRemovedNote{314, "old Trash entry, deleted for good with its .trashinfo"};
// The "Result" page's summary of what each type frees, and the quick scan
// of the known places.
inline constexpr AddedText kTypeSummaryText{340, "What each type frees"};
inline constexpr AddedText kSummaryTypeHeader{341, "Type"};
inline constexpr AddedText kSummaryFilesHeader{342, "Files"};
inline constexpr AddedText kSummarySizeHeader{343, "Size"};
inline constexpr AddedText kSummaryTickedHeader{344, "Ticked"};
inline constexpr AddedText kPlacesScanText{345, "Quick Scan of Known Places"};
inline constexpr AddedText kNoKnownPlacesText{346, "None of the places of the ticked types is on this computer."};
inline constexpr AddedText kPlacesUnreadText{347, "(%1 places could not be looked into)"};

// Every added message, for the check that each shipped language defines them.
inline constexpr AddedText kAddedMessages[] = {
    kProtectPackagesText, kPackagesPassedOverText, kNoFolderChosenText,
    kNoDrivesText,       kStartNotFoundText, kFolderNotFoundText,  kNoDriveTickedText,
    kLogMissingText,     kConfirmDeleteTitle, kConfirmTrashText,   kConfirmPermanentText,   kDeleteErrorTitle,
    kDeleteErrorText,    kLogNotWrittenText, kCannotOpenText,      kCannotStartText,
    kPackageFilesTypeText, kThumbnailsTypeText, kRotatedLogsTypeText, kCrashReportsTypeText, kCoreDumpsTypeText,
    kEditorBackupsTypeText, kPartialDownloadsTypeText, kPythonCachesTypeText, kOldTrashTypeText, kAppCachesTypeText,
    kPackageManagerBusyText, kVcsPassedOverText, kProtectVcsText, kOnlyCopyText, kTrashEntryRemovedNote,
    kTypeSummaryText, kSummaryTypeHeader, kSummaryFilesHeader, kSummarySizeHeader, kSummaryTickedHeader,
    kPlacesScanText, kNoKnownPlacesText, kPlacesUnreadText,
};

}  // namespace vv::language
