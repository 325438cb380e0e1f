// vv-scan: the directory scanner from the command line, for scripts and
// benchmarks. See src/scan/scan_tool.h for the arguments.
#include "scan/scan_tool.h"

#include <unistd.h>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return vv::scan::runScanTool(args, STDOUT_FILENO, STDERR_FILENO);
}
