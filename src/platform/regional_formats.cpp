#include "platform/regional_formats.h"

#include <cmath>
#include <cstdio>

namespace vv::platform {

std::string plainDataSizeText(std::uint64_t bytes) {
    static constexpr const char* kUnits[] = {"bytes", "kB", "MB", "GB", "TB", "PB", "EB"};
    // The power of 1000 from the decimal logarithm, as Qt's formatted data
    // size takes it, so that both front ends round at the same places.
    const int power = bytes == 0 ? 0 : int(std::log10(double(bytes)) / 3);
    if (power == 0) return std::to_string(bytes) + " bytes";
    char number[64];
    std::snprintf(number, sizeof number, "%.1f", double(bytes) / std::pow(1000.0, power));
    return std::string(number) + " " + kUnits[power];
}

}  // namespace vv::platform
