// Dates and times in the user's regional formats (QLocale::system()), in the
// forms the program writes: the short date, the long time, the general date.
#pragma once

#include <QDateTime>
#include <QLocale>

#include <cstdint>
#include <string>

namespace vv::platform {

std::string shortDate(const QDate& date, const QLocale& locale = QLocale::system());
// Hours, minutes and seconds as the locale writes them, without a time-zone
// name (Qt's long time format appends one; the Windows long time has none).
std::string longTime(const QTime& time, const QLocale& locale = QLocale::system());
// The short date, a blank, the long time.
std::string generalDate(const QDateTime& when, const QLocale& locale = QLocale::system());

// A size as people read it, in the locale's number format: "512 bytes",
// "1.5 kB", "3.2 MB", "1.1 GB" (powers of 1000, one decimal).
std::string dataSizeText(std::uint64_t bytes, const QLocale& locale = QLocale::system());

// The locale whose formats shortDateNow() and longTimeNow()
// (regional_formats.h) write: QLocale::system() until a test sets another.
void setRegionalLocale(const QLocale& locale);

}  // namespace vv::platform
