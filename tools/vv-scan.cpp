// vv-scan: the directory scanner from the command line, for scripts and
// benchmarks. See src/cli/options.h for the arguments.
#include "cli/scan_command.h"

#include <unistd.h>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return vv::cli::runScanTool(args, STDOUT_FILENO, STDERR_FILENO);
}
