// The pieces of the freedesktop.org Trash that tests reach into: where a
// trash lives and how its .trashinfo reads. moveToTrash (shell.h) is the
// only entry point the rest of the program uses.
#pragma once

#include "platform/percent_encoding.h"

#include <ctime>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace vv::platform::trash {

// The user's home trash: Trash in the data base folder (private_files.h:
// $XDG_DATA_HOME, else ~/.local/share; for root never another user's).
// Read at every call.
std::string homeTrashPath();

// The whole .trashinfo text for `pathInInfo` (already absolute or relative
// to the trash's top folder) deleted at `when`, in local time.
std::string trashInfoText(std::string_view pathInInfo, std::time_t when);

// Picks and prepares the trash of the file system whose top folder is
// `topdir` (device `dev`) for user `uid`: $topdir/.Trash/$uid when
// $topdir/.Trash is a real folder (not a link) with the sticky bit, otherwise
// $topdir/.Trash-$uid. Missing folders, files/ and info/ included, are made
// with mode 0700. A candidate on another device, a link, or a folder owned by
// someone else is passed over. Returns 0 and sets `trashDir`, or an errno
// value when neither candidate can be used.
int prepareTopdirTrash(const std::string& topdir, dev_t dev, uid_t uid, std::string& trashDir);

// Closes the home trash that moveToTrash keeps open between calls.
void forgetHomeTrash();

}  // namespace vv::platform::trash
