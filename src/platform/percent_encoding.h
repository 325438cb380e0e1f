// Paths as a .trashinfo and the last-removal list store them.
#pragma once

#include <string>
#include <string_view>

namespace vv::platform::trash {

// Unreserved characters and "/" stay, every other byte (non-UTF-8 bytes
// included) becomes %XX.
std::string percentEncodePath(std::string_view path);

}  // namespace vv::platform::trash
