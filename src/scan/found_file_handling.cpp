#include "scan/found_file_handling.h"

#include "app/settings.h"
#include "platform/files.h"
#include "platform/regional.h"
#include "scan/jstring.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace vv::scan {

namespace {

bool endsWithPfAnyCase(std::string_view path) {
    if (path.size() < 3) return false;
    std::string_view tail = path.substr(path.size() - 3);
    return tail[0] == '.' && (tail[1] | 0x20) == 'p' && (tail[2] | 0x20) == 'f';
}

// The numeric value of a stored text; anything unreadable counts as 0.
double numberOf(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    double value = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(value)) return 0;
    return value;
}

// Whole numbers without a decimal point; others in the shortest form.
std::string shortestNumber(double value) {
    return QString::number(value, 'g', 15).toStdString();
}

}  // namespace

bool IsFinding(std::string_view fullPath, const std::vector<std::string>& exceptions) {
    if (endsWithPfAnyCase(fullPath) && !JString::ContainsText("Prefetch", fullPath, 0)) return false;
    for (const std::string& item : exceptions)
        if (JString::ContainsText(item, fullPath, 0)) return false;
    return true;
}

bool IsFinding(std::string_view folder, std::string_view name, const std::vector<std::string>& exceptions) {
    // The last three characters of the full path are those of the name: a
    // shorter name leaves the "/" among them, and then they are no ".pf".
    if (exceptions.empty() && !endsWithPfAnyCase(name)) return true;
    return IsFinding(platform::joinPath(folder, name), exceptions);
}

std::string ComposeFilter(const std::string& tt, const std::string& ttt, const std::string& previous) {
    if (!tt.empty() && !ttt.empty()) return tt + "|" + ttt;
    if (!tt.empty()) return tt;
    if (!ttt.empty()) return ttt;
    return previous;
}

std::string LastScanTextNow() {
    const QDateTime now = QDateTime::currentDateTime();
    return platform::shortDate(now.date()) + " , " + platform::longTime(now.time());
}

void RecordScanEnd(long long foundThisScan) {
    namespace s = settings;
    const double found = numberOf(s::read(s::ObjectsFound)) + double(foundThisScan);
    // The count is 16-bit signed: a stored value outside that range (edited
    // by hand, "1e30" or "-1e30") is clamped before it becomes an integer,
    // whose conversion would otherwise be undefined and wrap to nonsense.
    const double stored = std::trunc(numberOf(s::read(s::TotalScan)));
    const double next = std::clamp(stored + 1, double(INT16_MIN), double(INT16_MAX));
    s::write(s::TotalScan, std::to_string(static_cast<int>(next)));
    s::write(s::ObjectsFound, shortestNumber(found));
    s::write(s::LastScan, LastScanTextNow());
}

}  // namespace vv::scan
