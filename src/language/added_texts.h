// Texts of the features added on top of the original windows: totals, the
// reason column, the row menu, the age filter, the export and the undo.
// Their entries follow the original ones; when no language file defines an
// entry, the English text here is shown.
#pragma once

#include "language/mod_language.h"

#include <string>
#include <string_view>

namespace vv::language {

struct AddedText {
    int entry;
    std::string_view english;
};

inline constexpr AddedText kFreedText{50, "Freed: %1"};
inline constexpr AddedText kUndoButtonText{51, "Undo Last Removal"};
inline constexpr AddedText kUndoQuestionText{52, "Put back the %1 files the last removal moved to the Trash?"};
inline constexpr AddedText kUndoRestoredText{53, "%1 files put back."};
inline constexpr AddedText kUndoPlaceTakenText{54, "%1 files stay in the Trash: their place is taken again:"};
inline constexpr AddedText kUndoGoneText{55, "%1 files are no longer in the Trash (restored or emptied elsewhere):"};
inline constexpr AddedText kUndoFailedText{56, "%1 files could not be put back:"};
inline constexpr AddedText kFoundTotalText{57, "Found: %1 files, %2"};
inline constexpr AddedText kTickedTotalText{58, "Ticked: %1 files, %2"};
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

// Every added text, for the check that each shipped language defines them.
inline constexpr AddedText kAddedTexts[] = {
    kFreedText,        kUndoButtonText,    kUndoQuestionText, kUndoRestoredText, kUndoPlaceTakenText,
    kUndoGoneText,     kUndoFailedText,    kFoundTotalText,   kTickedTotalText,  kReasonHeaderText,
    kOpenFolderText,   kCopyPathText,      kUntickFolderText, kExcludeFileText,  kExcludeFolderText,
    kAgeFilterText,    kAgeDaysText,       kExportText,       kExportFailedText, kFindingsFrameText,
    kCustomTypeText,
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

}  // namespace vv::language
