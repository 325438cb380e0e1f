// The scan statistics shown on the "Status" page: read with their display
// defaults, and cleared.
#pragma once

#include <string>

namespace vv::app {

struct StatisticsTexts {
    std::string lastScan;
    std::string objectsFound;
    std::string totalScans;
};

// The three stored texts, unchanged (empty when absent).
StatisticsTexts ReadStatistics();
// As the page shows them at start: an empty last scan becomes the current date
// and time in the general date form, an empty count "0".
StatisticsTexts StatisticsForDisplay();
// The current date and time in the general date form (short date, long time).
std::string GeneralDateNow();
// Deletes the removal log at `logPath` (a missing file is fine), then stores
// "0" for the scan count, the objects found and the last scan, in that order.
// Never reports a failure.
void ClearStatistics(const std::string& logPath);

}  // namespace vv::app
