#include "results/removal_log.h"

#include "platform/files.h"

namespace vv::results {

std::string removalLogPath() { return platform::userFilesFolder() + "/Dustvane.Log"; }

}  // namespace vv::results
