// The decisions of the found-file handling that need no window: which
// reported files are findings, the scan filter handed to the scanner, and
// the statistics written at the end of a scan.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vv::scan {

// Whether a file the filter reported is a finding: a ".pf" file only inside
// something called "Prefetch" (any case), and no exception text anywhere in
// the full path (case-insensitive; an empty exception excludes everything).
bool IsFinding(std::string_view fullPath, const std::vector<std::string>& exceptions);
// The same for the file `name` in `folder`, without joining them when
// nothing needs the full path (no exceptions, not a ".pf" file).
bool IsFinding(std::string_view folder, std::string_view name, const std::vector<std::string>& exceptions);

// The scan filter t3 from the built-in filter tt and the custom filter ttt:
// both joined with "|", or the one that holds text; `previous` when both are
// empty.
std::string ComposeFilter(const std::string& tt, const std::string& ttt, const std::string& previous);

// The end of one scan: adds `foundThisScan` to the stored objects-found
// total, 1 to the scan count, and stores the date and time of now ("short
// date , long time"). Texts that are not numbers count as 0. Writes the
// count first, then the total, then the date.
void RecordScanEnd(long long foundThisScan);

// The two stored counts after one more scan, from the texts the store held.
// The scan count stays within 16-bit signed values whatever the text says.
long long NextScanCount(const std::string& stored);
std::string NextObjectsFoundText(const std::string& stored, long long foundThisScan);

// "Short date , long time" of now in the system's regional formats.
std::string LastScanTextNow();

}  // namespace vv::scan
