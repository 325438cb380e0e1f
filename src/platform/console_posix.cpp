/*
 * Copies the arguments unchanged without argv[0]; an argc below 2 gives an empty list.
 */
#include "platform/console.h"

namespace vv::platform {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

}  // namespace vv::platform
