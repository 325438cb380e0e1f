// A clock for "is it time yet" questions asked millions of times a scan.
#pragma once

#include <chrono>

namespace vv::platform {

// Monotonic time at the resolution of the system's tick (a few
// milliseconds), read without asking the hardware clock: several times
// cheaper than steady_clock, which is what lets a walk ask it once per entry.
std::chrono::nanoseconds coarseNow();

}  // namespace vv::platform
