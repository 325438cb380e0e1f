#include "app/statistics.h"

#include "platform/private_files.h"
#include "platform/regional.h"
#include "platform/settings.h"

#include <QDateTime>

namespace vv::app {

StatisticsTexts ReadStatistics() {
    return {settings::read(settings::LastScan), settings::read(settings::ObjectsFound),
            settings::read(settings::TotalScan)};
}

std::string GeneralDateNow() { return platform::generalDate(QDateTime::currentDateTime()); }

StatisticsTexts StatisticsForDisplay() {
    StatisticsTexts t = ReadStatistics();
    if (t.lastScan.empty()) t.lastScan = GeneralDateNow();
    if (t.objectsFound.empty()) t.objectsFound = "0";
    if (t.totalScans.empty()) t.totalScans = "0";
    return t;
}

void ClearStatistics(const std::string& logPath) {
    // Only in a folder of the user's own: root must not delete where another
    // user's link leads.
    platform::removePrivateFile(logPath);
    settings::write(settings::TotalScan, "0");
    settings::write(settings::ObjectsFound, "0");
    settings::write(settings::LastScan, "0");
}

}  // namespace vv::app
