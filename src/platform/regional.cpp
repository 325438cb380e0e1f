/*
 * Turns dates, times and sizes into UTF-8 text through Qt's locale formats. The functions ending
 * in Now pass the current moment, or the given size, with one shared locale to the plain forms,
 * which take any locale. That shared locale has no lock, so it should be set before other threads
 * format anything.
 */
#include "platform/regional.h"
#include "platform/regional_formats.h"

#include <algorithm>
#include <cstdint>

namespace vv::platform {

namespace {

// The long time format with its time-zone field ("t", "tt", "ttt", "tttt")
// and the blanks next to it removed; quoted literal text is kept.
QString longTimeFormat(const QLocale& locale) {
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == '\'') quoted = !quoted;
        // "h:mm:ss AP t" becomes "h:mm:ss AP " here, and trimmed() drops the last blank.
        if (!quoted && c == 't') {
            while (i + 1 < format.size() && format[i + 1] == 't') ++i;
            continue;
        }
        out += c;
    }
    return out.trimmed();
}

}  // namespace

namespace {
QLocale& regionalLocale() {
    // Built on first use and kept; returned by reference so that setRegionalLocale() can replace
    // it.
    static QLocale locale = QLocale::system();
    return locale;
}
}  // namespace

void setRegionalLocale(const QLocale& locale) { regionalLocale() = locale; }

std::string shortDateNow() { return shortDate(QDate::currentDate(), regionalLocale()); }
std::string longTimeNow() { return longTime(QTime::currentTime(), regionalLocale()); }
std::string dataSizeTextNow(std::uint64_t bytes) { return dataSizeText(bytes, regionalLocale()); }

std::string shortDate(const QDate& date, const QLocale& locale) {
    return locale.toString(date, QLocale::ShortFormat).toStdString();
}

std::string longTime(const QTime& time, const QLocale& locale) {
    return locale.toString(time, longTimeFormat(locale)).toStdString();
}

std::string generalDate(const QDateTime& when, const QLocale& locale) {
    return shortDate(when.date(), locale) + " " + longTime(when.time(), locale);
}

std::string dataSizeText(std::uint64_t bytes, const QLocale& locale) {
    // Qt takes a signed size, so larger values are capped instead of turning negative.
    return locale.formattedDataSize(qint64(std::min<std::uint64_t>(bytes, INT64_MAX)), 1, QLocale::DataSizeSIFormat)
        .toStdString();
}

}  // namespace vv::platform
