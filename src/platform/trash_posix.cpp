#include "platform/shell.h"

#include <cerrno>

namespace vv::platform {

// Placeholder until the freedesktop.org Trash lands.
int moveToTrash(const std::string&) { return ENOSYS; }

}  // namespace vv::platform
