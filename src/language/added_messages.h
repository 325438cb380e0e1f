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

// Every added message, for the check that each shipped language defines them.
inline constexpr AddedText kAddedMessages[] = {
    kProtectPackagesText, kPackagesPassedOverText, kNoFolderChosenText,
    kNoDrivesText,       kStartNotFoundText, kFolderNotFoundText,  kNoDriveTickedText,
    kLogMissingText,     kConfirmDeleteTitle, kConfirmTrashText,   kConfirmPermanentText,   kDeleteErrorTitle,
    kDeleteErrorText,    kLogNotWrittenText, kCannotOpenText,      kCannotStartText,
};

}  // namespace vv::language
