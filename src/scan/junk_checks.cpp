/*
 * Judges files by bytes the caller has already read; nothing here opens a file. The two head
 * checks compare fixed positions and signatures, and a head too short for a test simply fails it.
 * The trash check walks the text line by line and turns the first deletion date of the right group
 * into a time.
 */
#include "scan/junk_checks.h"

#include <ctime>
#include <string>

namespace vv::scan {

bool isElfCore(std::string_view head) {
    // The literal is split because E is a hex digit and would otherwise be read as part of the \x
    // escape.
    if (head.size() < kElfHeadSize || head.substr(0, 4) != "\x7f" "ELF") return false;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(head[i]); };
    const unsigned elfClass = byte(4), order = byte(5);
    if ((elfClass != 1 && elfClass != 2) || (order != 1 && order != 2)) return false;
    // The type is two bytes at offset 16, which is why 18 bytes are needed. A core reads 04 00 in
    // order 1 and 00 04 in order 2; both give 4.
    const unsigned type = order == 1 ? byte(16) | byte(17) << 8 : byte(16) << 8 | byte(17);
    return type == 4;
}

bool isKnownDataFile(std::string_view head, std::string_view name) {
    // Entries holding a NUL need their length given, as a plain literal would end at it: the
    // SQLite signature is 15 characters and a NUL.
    static constexpr std::string_view kSignatures[] = {
        std::string_view("\x03\xd9\xa2\x9a", 4),  // KeePass 1 and 2
        "SIMPLE  =",                                // FITS
        std::string_view("\x89HDF\r\n\x1a\n", 8),   // HDF5
        std::string_view("SQLite format 3\0", 16),
        "PGDMP",                                    // pg_dump, custom format
        "-- MySQL dump",
        "EXPORT:V",                                 // Oracle exp
        "-----BEGIN ",                              // private keys, PGP blocks
        "%PDF-",
    };
    for (std::string_view sig : kSignatures)
        if (head.substr(0, sig.size()) == sig) return true;
    // Galactic SPC: a flag byte, then the version ('K' or 'L' new format, 'M' old).
    if (name.size() > 4 && head.size() >= 2) {
        std::string_view ext = name.substr(name.size() - 4);
        const bool spc = (ext[0] == '.') && (ext[1] == 's' || ext[1] == 'S') && (ext[2] == 'p' || ext[2] == 'P') &&
                         (ext[3] == 'c' || ext[3] == 'C');
        if (spc && (head[1] == 'K' || head[1] == 'L' || head[1] == 'M')) return true;
    }
    return false;
}

namespace {

// On failure value may hold a partial number, so use it only after true.
bool digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    value = 0;
    if (at + count > text.size()) return false;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

std::optional<std::int64_t> trashInfoDeletionTime(std::string_view info) {
    bool inGroup = false;
    while (!info.empty()) {
        const std::size_t end = info.find('\n');
        std::string_view line = info.substr(0, end);
        // Each line is removed before it is examined, so every continue below still moves on and
        // the loop ends.
        info.remove_prefix(end == std::string_view::npos ? info.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line.front() == '[') {
            // Any other group header switches the flag off again, so a same-named key in a later
            // group is not taken.
            inGroup = line == "[Trash Info]";
            continue;
        }
        constexpr std::string_view key = "DeletionDate=";
        if (!inGroup || line.substr(0, key.size()) != key) continue;
        const std::string_view date = line.substr(key.size());
        // YYYY-MM-DDThh:mm:ss
        std::tm when {};
        int year, month, day, hour, minute, second;
        // The length test comes first and guards the fixed indexes after it. Text beyond the 19th
        // character is ignored.
        if (date.size() < 19 || date[4] != '-' || date[7] != '-' || date[10] != 'T' || date[13] != ':' ||
            date[16] != ':' || !digits(date, 0, 4, year) || !digits(date, 5, 2, month) || !digits(date, 8, 2, day) ||
            !digits(date, 11, 2, hour) || !digits(date, 14, 2, minute) || !digits(date, 17, 2, second))
            return std::nullopt;
        if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
            return std::nullopt;
        when.tm_year = year - 1900;
        when.tm_mon = month - 1;
        when.tm_mday = day;
        when.tm_hour = hour;
        when.tm_min = minute;
        when.tm_sec = second;
        // A negative value lets mktime work out whether daylight saving time applied on that date.
        when.tm_isdst = -1;
        const std::time_t t = std::mktime(&when);
        if (t == std::time_t(-1)) return std::nullopt;
        return std::int64_t(t);
    }
    return std::nullopt;
}

}  // namespace vv::scan
