// Windows has no package manager's list of installed files to read: its
// installers keep no such list. Package protection therefore protects
// nothing on Windows (vv-scan's --no-package-protection changes nothing).
#include "platform/packages.h"

namespace vv::platform {

bool forEachPackagePath(const PackageSources&, const std::function<void(std::string_view)>&) { return false; }

std::string packageListsStamp(const PackageSources&) { return {}; }

}  // namespace vv::platform
