// vv-scan: the directory scanner from the command line, for scripts and
// benchmarks. See src/cli/options.h for the arguments.
#include "cli/scan_command.h"
#include "platform/console.h"

#include <unistd.h>

int main(int argc, char** argv) {
    return vv::cli::runScanTool(vv::platform::commandLineArguments(argc, argv), STDOUT_FILENO, STDERR_FILENO);
}
