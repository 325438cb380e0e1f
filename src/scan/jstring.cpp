/*
 * Searches one text in another, taking the cheapest way that gives the right answer: exact bytes,
 * then ASCII folding in place, then lower-cased copies.
 */
#include "scan/jstring.h"

#include "scan/text_case.h"

#include <algorithm>
#include <string>

namespace vv::scan::JString {

namespace {
bool asciiFind(std::string_view needle, std::string_view haystack) {
    auto eq = [](char a, char b) { return asciiLower(a) == asciiLower(b); };
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(), eq) != haystack.end();
}
}  // namespace

bool ContainsText(std::string_view needle, std::string_view haystack, std::int16_t caseSensitive) {
    if (needle.size() > haystack.size()) return false;
    // The size test above lets an empty needle through even for an empty haystack, so that case is
    // settled here.
    if (needle.empty()) return !haystack.empty();
    if (caseSensitive != 0) return haystack.find(needle) != std::string_view::npos;
    // Paths and exception items are nearly always ASCII: compare without
    // building lower-cased copies.
    if (isAscii(needle) && isAscii(haystack)) return asciiFind(needle, haystack);
    // One non-ASCII byte in either text is enough to bring both here.
    return toLowerText(haystack).find(toLowerText(needle)) != std::string::npos;
}

}  // namespace vv::scan::JString
