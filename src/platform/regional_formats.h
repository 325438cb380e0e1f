// The current local date and time in the user's regional formats, as the
// removal log and the scan statistics write them, and sizes in the form
// vv-scan prints. No toolkit types: the core that vv-scan needs builds
// without Qt. On Linux the formats are Qt's QLocale::system() (regional.cpp,
// the stand-in for the regional settings); on Windows the system's own
// (regional_win32.cpp).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace vv::platform {

// Today in the short date format ("12/18/26").
std::string shortDateNow();
// Now in the long time format, without a time-zone name ("2:37:01 AM").
std::string longTimeNow();

// The local calendar time of a moment (seconds since 1970 UTC), and, when
// asked, its distance from UTC in seconds (east positive). False when the
// moment cannot be converted.
bool toLocalTime(std::int64_t seconds, std::tm& local, long* utcOffset = nullptr);

// A size in the user's number format: "1.5 kB", "3.2 MB" (powers of 1000,
// one decimal), as the window shows totals.
std::string dataSizeTextNow(std::uint64_t bytes);

// A size in the C locale's form: "512 bytes", "1.5 kB", "3.2 MB" (powers of
// 1000, one decimal, no group separators), the same on every system.
std::string plainDataSizeText(std::uint64_t bytes);

}  // namespace vv::platform
