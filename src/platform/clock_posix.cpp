/*
 * Reads the kernel's coarse monotonic clock and joins its seconds and nanoseconds into one
 * duration.
 */
#include "platform/clock.h"

#include <time.h>

namespace vv::platform {

std::chrono::nanoseconds coarseNow() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

}  // namespace vv::platform
