// Where the language table's texts go: the fixed list of window controls a
// good language file is applied to, in the order of application, and the
// interfaces the windows implement to receive them.
#pragma once

#include "language/language_table.h"

#include <array>
#include <string>
#include <string_view>

namespace vv::language {

enum class Window { Form1, Form5 };  // the main window, the language chooser

enum class Property {
    Caption,       // the control's caption (a skinnable button's Caption)
    TabCaption,    // the caption of tab `index` of a tab control, counted from 0
    ColumnHeader,  // the text of column header `index` of a list, counted from 1
    ToolTip,       // the control's tooltip, which is also its name for assistive tools
};

inline constexpr int kNoElement = -1;

struct CaptionTarget {
    int entry;                    // language table entry
    Window window;
    std::string_view control;     // the control's designer name
    int element;                  // element of a control array, or kNoElement
    Property property;
    int index;                    // tab or column number; 0 for a caption
    std::string_view designText;  // the English text the control is built with; empty: none
};

// The application order: entries shared by several controls appear once per
// control. The first row is on the main window, which the windows rely on
// (see LanguageTargets).
inline constexpr std::array<CaptionTarget, 73> kCaptionTargets{{
    {1, Window::Form1, "SkinButton3", kNoElement, Property::Caption, 0, "Exit"},
    {2, Window::Form1, "SkinButton4", kNoElement, Property::Caption, 0, "Next"},
    {3, Window::Form1, "Label19", 0, Property::Caption, 0, "Scanned Folders"},
    {4, Window::Form1, "Label50", kNoElement, Property::Caption, 0, "Please Wait ............."},
    {5, Window::Form1, "SkinButton6", kNoElement, Property::Caption, 0, "All"},
    {5, Window::Form1, "SkinButton7", kNoElement, Property::Caption, 0, "All"},
    {6, Window::Form1, "SkinButton8", kNoElement, Property::Caption, 0, "Delete Selected Files"},
    {7, Window::Form1, "SkinButton5", kNoElement, Property::Caption, 0, "Finish"},
    {8, Window::Form1, "Label28", kNoElement, Property::Caption, 0, "Junk Files"},
    {9, Window::Form1, "SkinButton1", kNoElement, Property::Caption, 0, "Start &Scan"},
    {10, Window::Form1, "SkinButton13", kNoElement, Property::Caption, 0, "&Option"},
    {11, Window::Form1, "SkinButton18", kNoElement, Property::Caption, 0, "&Result"},
    {12, Window::Form1, "SkinButton10", kNoElement, Property::Caption, 0, "&About"},
    {13, Window::Form1, "Label35", kNoElement, Property::Caption, 0, "SCAN OPTIONS"},
    {14, Window::Form1, "Label49", kNoElement, Property::Caption, 0, "Check which file types to scan for............."},
    {5, Window::Form1, "SkinButton28", kNoElement, Property::Caption, 0, "All"},
    {5, Window::Form1, "SkinButton29", kNoElement, Property::Caption, 0, "All"},
    {15, Window::Form1, "SkinButton14", kNoElement, Property::Caption, 0, "Back"},
    {16, Window::Form1, "SSTab2", kNoElement, Property::TabCaption, 0, "File Type"},
    {17, Window::Form1, "SSTab2", kNoElement, Property::TabCaption, 1, "Custom Types"},
    {18, Window::Form1, "Label47", kNoElement, Property::Caption, 0, "Custom File Type (User Files) for ex.  *.tmp"},
    {19, Window::Form1, "SSTab2", kNoElement, Property::TabCaption, 2, "Exceptions"},
    {20, Window::Form1, "Label48", kNoElement, Property::Caption, 0, "Exceptions (Files && Folders)"},
    {21, Window::Form1, "SSTab2", kNoElement, Property::TabCaption, 3, "Other Options"},
    {22, Window::Form1, "Frame2", kNoElement, Property::Caption, 0, "Deleting Options"},
    {23, Window::Form1, "Check15", kNoElement, Property::Caption, 0, "Confirm before removing"},
    {24, Window::Form1, "XPOption1", kNoElement, Property::Caption, 0, "DeleteTo Recycle Bin (Recommanded)"},
    {25, Window::Form1, "XPOption2", kNoElement, Property::Caption, 0, "Permanently Delete Files"},
    {26, Window::Form1, "Label5", kNoElement, Property::Caption, 0, "Last System Scan"},
    {27, Window::Form1, "Label7", kNoElement, Property::Caption, 0, "Objects Found Total"},
    {28, Window::Form1, "Label9", kNoElement, Property::Caption, 0, "Total Quellory Scans"},
    {29, Window::Form1, "Label13", kNoElement, Property::Caption, 0, "Objects Removed List"},
    {3, Window::Form1, "Scan_Folders", kNoElement, Property::Caption, 0, ""},
    {8, Window::Form1, "Scan_Files", kNoElement, Property::Caption, 0, ""},
    {30, Window::Form1, "SkinButton24", kNoElement, Property::Caption, 0, "Log File"},
    {31, Window::Form1, "SkinButton25", kNoElement, Property::Caption, 0, "Clear Statistics"},
    {32, Window::Form1, "Label25", kNoElement, Property::Caption, 0, "Computer Name"},
    {33, Window::Form1, "Label23", kNoElement, Property::Caption, 0, "Processor"},
    {34, Window::Form1, "Label19", 3, Property::Caption, 0, "Processor Name"},
    {35, Window::Form1, "Label26", kNoElement, Property::Caption, 0, "Oporating System"},
    {36, Window::Form1, "Label27", kNoElement, Property::Caption, 0, "User Name"},
    {37, Window::Form1, "XPFrame1", kNoElement, Property::Caption, 0, " Statistics"},
    {38, Window::Form1, "XPFrame2", kNoElement, Property::Caption, 0, "System Information"},
    {39, Window::Form1, "SSTab2", kNoElement, Property::TabCaption, 4, "LANGUAGE"},
    {40, Window::Form1, "SkinButton22", kNoElement, Property::Caption, 0, "Change language"},
    {46, Window::Form1, "ListView2", kNoElement, Property::ColumnHeader, 1, "File Name"},
    {47, Window::Form1, "ListView2", kNoElement, Property::ColumnHeader, 2, "Size (b)"},
    {48, Window::Form1, "ListView2", kNoElement, Property::ColumnHeader, 3, "Path"},
    {49, Window::Form1, "Label52", kNoElement, Property::Caption, 0,
     "Select the drives want to scan for files to delete.\r\nFor security reasons you can only scan hard disks."},
    {2, Window::Form1, "Command18", kNoElement, Property::Caption, 0, "&Next"},
    {1, Window::Form1, "Command19", kNoElement, Property::Caption, 0, "Cancel"},
    {2, Window::Form1, "SkinButton20", kNoElement, Property::Caption, 0, "&Next"},
    {1, Window::Form1, "Command21", kNoElement, Property::Caption, 0, "Exit"},
    {152, Window::Form1, "Check16", kNoElement, Property::Caption, 0, "Protect files of installed packages"},
    {312, Window::Form1, "Check17", kNoElement, Property::Caption, 0, "Protect files tracked by version control"},
    {51, Window::Form1, "SkinButton40", kNoElement, Property::Caption, 0, "Undo Last Removal"},
    {67, Window::Form1, "SkinButton41", kNoElement, Property::Caption, 0, "Export list..."},
    {59, Window::Form1, "ListView1", kNoElement, Property::ColumnHeader, 4, "Listed because"},
    {69, Window::Form1, "Frame10", kNoElement, Property::Caption, 0, "Findings"},
    {65, Window::Form1, "Label60", kNoElement, Property::Caption, 0, "Only files not changed for"},
    {66, Window::Form1, "Label61", kNoElement, Property::Caption, 0, "days (0 = off)"},
    {110, Window::Form1, "SkinButton6", kNoElement, Property::ToolTip, 0, "Tick all"},
    {111, Window::Form1, "SkinButton7", kNoElement, Property::ToolTip, 0, "Untick all"},
    {110, Window::Form1, "SkinButton28", kNoElement, Property::ToolTip, 0, "Tick all"},
    {111, Window::Form1, "SkinButton29", kNoElement, Property::ToolTip, 0, "Untick all"},
    {345, Window::Form1, "SkinButton42", kNoElement, Property::Caption, 0, "Quick Scan of Known Places"},
    {341, Window::Form1, "ListView4", kNoElement, Property::ColumnHeader, 1, "Type"},
    {342, Window::Form1, "ListView4", kNoElement, Property::ColumnHeader, 2, "Files"},
    {343, Window::Form1, "ListView4", kNoElement, Property::ColumnHeader, 3, "Size"},
    {344, Window::Form1, "ListView4", kNoElement, Property::ColumnHeader, 4, "Ticked"},
    {998, Window::Form5, "Label1", kNoElement, Property::Caption, 0, "Please Select Your language."},
    {999, Window::Form5, "Label2", kNoElement, Property::Caption, 0, "BY"},
    {997, Window::Form5, "Command1", kNoElement, Property::Caption, 0, "&Save this  language as sefualt language."},
}};

// Entries 50-996 are the program's additions to the original entries (0-49
// and 997-999), which are all a translator is asked for.
inline constexpr bool isAddedEntry(int entry) { return entry >= 50 && entry < 997; }

// One window's receiver of texts. The text is the table entry as stored
// (UTF-8; a line break is a lone '\r'; captions keep their "&" mnemonics).
// An original entry no file has defined arrives as an empty text and is set
// as such; an added one arrives as its English design text.
class CaptionSink {
public:
    virtual ~CaptionSink() = default;
    virtual void setText(const CaptionTarget& target, const std::string& text) = 0;
};

// The windows a language is applied to, asked once per target. Asking for a
// window that does not exist yet must create and load it before returning:
// at start-up the first good load creates the main window this way, and its
// whole load procedure runs before the first caption is set. nullptr skips
// the target (a window that cannot be had).
class LanguageTargets {
public:
    virtual ~LanguageTargets() = default;
    virtual CaptionSink* window(Window window) = 0;
};

// Sets every target of kCaptionTargets from `table`, in order.
void ApplyLanguage(const LanguageTable& table, LanguageTargets& targets);

// The text with its line breaks as a Qt widget shows them: each '\r', and
// each "\r\n", becomes one '\n'.
std::string displayText(std::string_view text);

}  // namespace vv::language
