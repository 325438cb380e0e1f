// The decisions of the found-file handling that need no window: which
// reported files are findings, the scan filter handed to the scanner, and
// the statistics written at the end of a scan.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vv::scan {

// How exception texts are read.
enum class ExceptionSyntax {
    // The exceptions list ("exp.ini", the Exceptions tab): an entry of the
    // form "/some/folder/*" covers that folder and everything below it (the
    // path begins with "/some/folder/", bytes compared exactly, as the file
    // system does); any other entry is a text found anywhere in the path.
    List,
    // Every exception is a text found anywhere in the path (vv-scan's
    // --exclude, whose meaning never changed).
    Text,
};

// Whether one exception covers the file at `fullPath`. A text is compared
// case-insensitively; an empty one covers every path.
bool ExceptionCovers(std::string_view exception, std::string_view fullPath, ExceptionSyntax syntax);
// The exceptions-list entry that covers `folder` and what lies below it, and
// nothing else: the folder, "/" and "*".
std::string FolderException(std::string_view folder);

// Whether a file the filter reported is a finding: a ".pf" file only inside
// something called "Prefetch" (any case), and no exception covers the full
// path.
bool IsFinding(std::string_view fullPath, const std::vector<std::string>& exceptions,
               ExceptionSyntax syntax = ExceptionSyntax::List);
// The same for the file `name` in `folder`, without joining them when
// nothing needs the full path (no exceptions, not a ".pf" file).
bool IsFinding(std::string_view folder, std::string_view name, const std::vector<std::string>& exceptions,
               ExceptionSyntax syntax = ExceptionSyntax::List);

// The scan filter t3 from the built-in filter tt and the custom filter ttt:
// both joined with "|", or the one that holds text; `previous` when both are
// empty.
std::string ComposeFilter(const std::string& tt, const std::string& ttt, const std::string& previous);

// The end of one scan: adds `foundThisScan` to the stored objects-found
// total, 1 to the scan count, and stores the date and time of now ("short
// date , long time"). Texts that are not numbers count as 0. Writes the
// count first, then the total, then the date. Returns before the store is
// saved (settings::writeLater); reads give the new values at once.
void RecordScanEnd(long long foundThisScan);

// The two stored counts after one more scan, from the texts the store held.
// The scan count stays within 16-bit signed values whatever the text says.
long long NextScanCount(const std::string& stored);
std::string NextObjectsFoundText(const std::string& stored, long long foundThisScan);

// "Short date , long time" of now in the system's regional formats.
std::string LastScanTextNow();

}  // namespace vv::scan
