// The string module's text search.
#pragma once

#include <cstdint>
#include <string_view>

namespace vv::scan::JString {

// Whether `needle` occurs in `haystack`. With caseSensitive 0 both texts are
// lower-cased first (Unicode simple lower-casing for UTF-8, bytes that are
// not UTF-8 compared as they are). False at once when the needle is longer
// than the haystack (in bytes); an empty needle is found in every non-empty
// haystack and in no empty one.
bool ContainsText(std::string_view needle, std::string_view haystack, std::int16_t caseSensitive);

}  // namespace vv::scan::JString
