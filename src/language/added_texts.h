// Texts of the features added on top of the original windows: totals, the
// reason column, the row menu, the age filter, the export, the undo, and
// the reports of a removal or undo that left a file where it was.
// Their entries follow the original ones (0-49, 997-999); when a language
// file does not define one, the English text here is shown: a translation
// made to the original list of entries still fills every control.
#pragma once

#include "language/mod_language.h"
#include "platform/regional_formats.h"

#include <cstdint>

#include <string>
#include <string_view>

namespace vv::language {

struct AddedText {
    int entry;
    std::string_view english;
};

inline constexpr AddedText kUndoButtonText{51, "Undo Last Removal"};
inline constexpr AddedText kReasonHeaderText{59, "Listed because"};
inline constexpr AddedText kOpenFolderText{60, "Open Containing Folder"};
inline constexpr AddedText kCopyPathText{61, "Copy Full Path"};
inline constexpr AddedText kUntickFolderText{62, "Untick All in This Folder"};
inline constexpr AddedText kExcludeFileText{63, "Exclude this file"};
inline constexpr AddedText kExcludeFolderText{64, "Exclude this folder"};
inline constexpr AddedText kAgeFilterText{65, "Only files not changed for"};
inline constexpr AddedText kAgeDaysText{66, "days (0 = off)"};
inline constexpr AddedText kExportText{67, "Export list..."};
inline constexpr AddedText kExportFailedText{68, "The list could not be written to %1."};
inline constexpr AddedText kFindingsFrameText{69, "Findings"};
inline constexpr AddedText kCustomTypeText{70, "Custom Types"};
// Counts and sizes: the singular for exactly one.
inline constexpr AddedText kOneFileText{100, "1 file"};
inline constexpr AddedText kFilesText{101, "%1 files"};
inline constexpr AddedText kOneByteText{102, "1 byte"};
inline constexpr AddedText kBytesText{103, "%1 bytes"};
// %1 a number of files ("2 files"), %2 their size.
inline constexpr AddedText kFoundTotalText{104, "Found: %1, %2"};
inline constexpr AddedText kTickedTotalText{105, "Ticked: %1, %2"};
inline constexpr AddedText kTrashedTotalText{
    106, "Moved to the Trash: %1, %2 (space comes back when the Trash is emptied)"};
inline constexpr AddedText kDeletedTotalText{107, "Deleted for good: %1, %2"};
inline constexpr AddedText kToTrashQuestionText{108, "%1 (%2) will be moved to the Trash."};
inline constexpr AddedText kDeleteQuestionText{109, "%1 (%2) will be deleted for good, not moved to the Trash."};
inline constexpr AddedText kTickAllText{110, "Tick all"};
inline constexpr AddedText kUntickAllText{111, "Untick all"};
// The undo's question and report; %1 a number of files ("1 file").
inline constexpr AddedText kUndoQuestionText{112, "Put back what the last removal moved to the Trash (%1)?"};
inline constexpr AddedText kUndoRestoredText{113, "Put back: %1."};
inline constexpr AddedText kUndoPlaceTakenText{114, "Left in the Trash, their place is taken again (%1):"};
inline constexpr AddedText kUndoGoneText{115, "No longer in the Trash, restored or emptied elsewhere (%1):"};
inline constexpr AddedText kUndoFailedText{116, "Could not be put back (%1):"};
// A removal or undo that left a file where it was; %1 a path, or a number of files.
inline constexpr AddedText kChangedSinceScanText{250, "%1 was not removed: it changed since the scan."};
inline constexpr AddedText kUndoNotAsRecordedText{
    251, "Left in the Trash, their folder or the Trash folder is not the one recorded at the removal (%1):"};

// Every added text, for the check that each shipped language defines them.
inline constexpr AddedText kAddedTexts[] = {
    kUndoButtonText,   kUndoQuestionText,  kUndoRestoredText,    kUndoPlaceTakenText, kUndoGoneText,
    kUndoFailedText,   kReasonHeaderText,  kOpenFolderText,      kCopyPathText,       kUntickFolderText,
    kExcludeFileText,  kExcludeFolderText, kAgeFilterText,       kAgeDaysText,        kExportText,
    kExportFailedText, kFindingsFrameText, kCustomTypeText,      kOneFileText,        kFilesText,
    kOneByteText,      kBytesText,         kFoundTotalText,      kTickedTotalText,    kTrashedTotalText,
    kDeletedTotalText, kToTrashQuestionText, kDeleteQuestionText, kTickAllText,       kUntickAllText,
    kChangedSinceScanText, kUndoNotAsRecordedText,
};

// The loaded text of the entry, or its English text when none is loaded.
inline std::string textOf(const AddedText& t) {
    const std::string& loaded = LangText(t.entry);
    return loaded.empty() ? std::string(t.english) : loaded;
}

// `text` with its first "%1" and "%2" replaced by the values. A value is
// never searched for marks itself: a file name may well contain "%2".
inline std::string fillIn(const std::string& text, std::string_view first, std::string_view second = {}) {
    bool firstDone = false, secondDone = false;
    std::string out;
    out.reserve(text.size() + first.size() + second.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            if (text[i + 1] == '1' && !firstDone) {
                out += first;
                firstDone = true;
                ++i;
                continue;
            }
            if (text[i + 1] == '2' && !secondDone) {
                out += second;
                secondDone = true;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// "1 file" or "n files".
inline std::string filesText(std::int64_t count) {
    return count == 1 ? textOf(kOneFileText) : fillIn(textOf(kFilesText), std::to_string(count));
}

// "1 byte", "n bytes" under a kilobyte, then the size in the system's units
// ("45.9 MB").
inline std::string sizeText(std::uint64_t bytes) {
    if (bytes == 1) return textOf(kOneByteText);
    if (bytes < 1000) return fillIn(textOf(kBytesText), std::to_string(bytes));
    return platform::dataSizeTextNow(bytes);
}

}  // namespace vv::language
