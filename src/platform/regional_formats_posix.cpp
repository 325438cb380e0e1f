/*
 * Converts a moment with localtime_r, which fills the caller's own struct, UTC offset included.
 */
#include "platform/regional_formats.h"

namespace vv::platform {

bool toLocalTime(std::int64_t seconds, std::tm& local, long* utcOffset) {
    const std::time_t t = std::time_t(seconds);
    if (!::localtime_r(&t, &local)) return false;
    if (utcOffset) *utcOffset = local.tm_gmtoff;
    return true;
}

}  // namespace vv::platform
