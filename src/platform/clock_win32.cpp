/*
 * Widens GetTickCount64, the milliseconds since system start, to nanoseconds.
 */
#include "platform/clock.h"

#include <windows.h>

namespace vv::platform {

std::chrono::nanoseconds coarseNow() { return std::chrono::milliseconds(GetTickCount64()); }

}  // namespace vv::platform
