// A command-line program's arguments and standard streams.
#pragma once

#include <string>
#include <vector>

namespace vv::platform {

// The arguments after the program's name, as UTF-8 bytes (on Windows taken
// from the wide command line, so that any name survives), with the standard
// streams set to pass bytes unchanged (no LF to CR LF on Windows, and a
// console that shows UTF-8).
std::vector<std::string> commandLineArguments(int argc, char** argv);

}  // namespace vv::platform
