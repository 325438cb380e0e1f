// The findings as CSV: one header line, then one line per finding with its
// name, folder, size in bytes, last change (ISO 8601, local time with its
// offset) and why it is listed; CR LF line ends.
//
// Names are bytes, and not every name is valid UTF-8. So that nothing is
// lost, a field is written as UTF-8 in which a byte that is not part of a
// valid UTF-8 sequence is written "\xHH" (two upper-case hex digits) and a
// backslash is written "\\"; everything else stays as it is. A field that
// holds a comma, a double quote, CR or LF is put in double quotes, with its
// double quotes doubled (RFC 4180).
//
// A field that begins with "=", "+", "-", "@", a tab or a CR gets a leading
// apostrophe, so that a spreadsheet shows it as text instead of running it as
// a formula; so does a field of apostrophes followed by one of those, so that
// reading back takes exactly one apostrophe off. Other fields keep their bytes.
#pragma once

#include "scan/found_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vv::results {

// The escaped and, where needed, quoted field.
std::string csvField(std::string_view bytes);
// The bytes an escaped (unquoted) field stands for, the formula guard taken off.
std::string csvUnescape(std::string_view field);
// "2026-12-15T21:59:03+01:00"; empty for no time.
std::string isoLocalTime(std::optional<std::int64_t> secondsSinceEpoch);

std::string csvHeader();
std::string csvLine(const scan::FoundFile& file, std::optional<std::int64_t> lastChange, std::string_view reason);
// The last change of a file for the export, read now (not following a link).
std::optional<std::int64_t> lastChangeOf(const scan::FoundFile& file);

}  // namespace vv::results
