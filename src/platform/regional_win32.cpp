// The user's regional formats on Windows: the system's own short date and
// long time formats (the long time without a time-zone name, as Windows
// writes it anyway).
#include "platform/regional_formats.h"

#include "platform/wide_win32.h"

#include <windows.h>

#include <cstdio>
#include <ctime>

namespace vv::platform {

std::string shortDateNow() {
    wchar_t text[128] = {};
    if (!GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, text, 128, nullptr)) return {};
    return win32::toUtf8(text);
}

std::string longTimeNow() {
    wchar_t text[128] = {};
    if (!GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, nullptr, nullptr, text, 128)) return {};
    return win32::toUtf8(text);
}

// The shell's own size text ("1.50 MB") is in powers of 1024; the window's
// totals are in powers of 1000, which the plain form has.
std::string dataSizeTextNow(std::uint64_t bytes) { return plainDataSizeText(bytes); }

bool toLocalTime(std::int64_t seconds, std::tm& local, long* utcOffset) {
    const std::time_t t = std::time_t(seconds);
    if (localtime_s(&local, &t) != 0) return false;
    if (utcOffset) {
        std::tm copy = local;
        *utcOffset = long(_mkgmtime(&copy) - t);
    }
    return true;
}

}  // namespace vv::platform
