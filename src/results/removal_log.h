// The removal log "Dustvane.Log".
#pragma once

#include <string>

namespace vv::results {

// Full path of the removal log in the folder where the program keeps its files.
std::string removalLogPath();

}  // namespace vv::results
