#include "scan/found_file_handling.h"

#include "platform/settings.h"
#include "platform/files.h"
#include "platform/regional_formats.h"
#include "scan/jstring.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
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
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

}  // namespace

bool ExceptionCovers(std::string_view exception, std::string_view fullPath, ExceptionSyntax syntax) {
    // A folder entry is what "Exclude this folder" writes. A text typed on
    // the Exceptions tab keeps its meaning unless it has this very form,
    // which as plain text would only match a path holding a literal "/*".
    if (syntax == ExceptionSyntax::List && exception.size() >= 2 && exception.front() == '/' &&
        exception.substr(exception.size() - 2) == "/*") {
        const std::string_view folder = exception.substr(0, exception.size() - 1);  // with its "/"
        return fullPath.substr(0, folder.size()) == folder;
    }
    return JString::ContainsText(exception, fullPath, 0);
}

std::string FolderException(std::string_view folder) {
    std::string entry(folder);
    if (entry.empty() || entry.back() != '/') entry += '/';
    return entry + '*';
}

bool IsFinding(std::string_view fullPath, const std::vector<std::string>& exceptions, ExceptionSyntax syntax) {
    if (endsWithPfAnyCase(fullPath) && !JString::ContainsText("Prefetch", fullPath, 0)) return false;
    for (const std::string& item : exceptions)
        if (ExceptionCovers(item, fullPath, syntax)) return false;
    return true;
}

bool IsFinding(std::string_view folder, std::string_view name, const std::vector<std::string>& exceptions,
               ExceptionSyntax syntax) {
    // The last three characters of the full path are those of the name: a
    // shorter name leaves the "/" among them, and then they are no ".pf".
    if (exceptions.empty() && !endsWithPfAnyCase(name)) return true;
    return IsFinding(platform::joinPath(folder, name), exceptions, syntax);
}

std::string ComposeFilter(const std::string& tt, const std::string& ttt, const std::string& previous) {
    if (!tt.empty() && !ttt.empty()) return tt + "|" + ttt;
    if (!tt.empty()) return tt;
    if (!ttt.empty()) return ttt;
    return previous;
}

std::string LastScanTextNow() {
    return platform::shortDateNow() + " , " + platform::longTimeNow();
}

long long NextScanCount(const std::string& stored) {
    // The count is 16-bit signed; past 32767 it stays at 32767 rather than
    // wrapping to a negative number of scans. The stored text may hold any
    // number at all (the store is a file anyone can edit), so it is brought
    // into that range before it becomes an integer.
    const double value = std::trunc(numberOf(stored));
    if (value >= INT16_MAX) return INT16_MAX;
    if (value < INT16_MIN) return INT16_MIN + 1;
    return (long long)value + 1;
}

std::string NextObjectsFoundText(const std::string& stored, long long foundThisScan) {
    double found = numberOf(stored) + double(foundThisScan);
    if (!std::isfinite(found)) found = double(foundThisScan);
    return shortestNumber(found);
}

void RecordScanEnd(long long foundThisScan) {
    namespace s = settings;
    // One save of the store, on the store's worker: each save is flushed to
    // disk, and this runs on the window's thread as the scan ends. What was
    // not saved yet reads back from read() meanwhile, so the next scan of a
    // series counts on from it.
    s::writeLater({{s::TotalScan, std::to_string(NextScanCount(s::read(s::TotalScan)))},
              {s::ObjectsFound, NextObjectsFoundText(s::read(s::ObjectsFound), foundThisScan)},
              {s::LastScan, LastScanTextNow()}});
}

}  // namespace vv::scan
