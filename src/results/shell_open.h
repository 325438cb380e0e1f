// Opening a document, folder or web page for the user and starting a
// companion program, where a failure must not pass unseen: when nothing can
// open or start it, a message names what was to be opened or started.
#pragma once

#include <string>

namespace vv::results {

// True when an opener started; otherwise the user was told.
bool openForUser(const std::string& pathOrUrl);
// True when the program started; otherwise the user was told.
bool startForUser(const std::string& program, const std::string& parameter = {});

}  // namespace vv::results
