#include "platform/mount_points.h"

namespace vv::platform {

// A folder's reparse point is in the attributes its listing gives, which
// lookAtFolderEntry reads: nothing to learn from a mount table here.
MountPoints::~MountPoints() = default;
MountPoints::MountPoints(MountPoints&& other) noexcept = default;
MountPoints& MountPoints::operator=(MountPoints&& other) noexcept = default;
MountPoints MountPoints::around(int) { return {}; }
void MountPoints::refreshIfChanged() {}
void MountPoints::read() {}

}  // namespace vv::platform
