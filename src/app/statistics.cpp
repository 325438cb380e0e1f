#include "app/statistics.h"

#include "platform/settings.h"
#include "platform/regional.h"

#include <QDateTime>

#include <unistd.h>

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
    ::unlink(logPath.c_str());
    settings::write(settings::TotalScan, "0");
    settings::write(settings::ObjectsFound, "0");
    settings::write(settings::LastScan, "0");
}

}  // namespace vv::app
