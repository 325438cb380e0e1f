/*
 * Sets the three standard streams to binary and the console output to UTF-8, then splits the
 * process's wide command line itself, ignoring argc and argv.
 */
#include "platform/console.h"

#include "platform/wide_win32.h"

#include <windows.h>
#include <shellapi.h>
#include <fcntl.h>
#include <io.h>

namespace vv::platform {

std::vector<std::string> commandLineArguments(int, char**) {
    for (int fd = 0; fd <= 2; ++fd) _setmode(fd, _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
    std::vector<std::string> args;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return args;
    for (int i = 1; i < count; ++i) args.push_back(win32::toUtf8(wide[i]));
    // The pointers and their strings share one block, so one LocalFree releases both.
    LocalFree(wide);
    return args;
}

}  // namespace vv::platform
