/*
 * Gives tests a disposable folder, byte-exact file reading and writing, and small shell scripts to
 * run as programs. The script writers build on each other: writeRecordingProgram goes through
 * writeProgram, which goes through writeFile and then sets the executable bits. A recording script
 * pairs with waitForFile, which polls until the finished record appears. ScopedPath changes PATH
 * for the whole process, so nested objects must die in reverse order.
 */
#include "support/test_env.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace vv::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string base = (fs::temp_directory_path() / "vvtest-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so `base` holds the real folder name
    // afterwards.
    if (!mkdtemp(base.data())) throw std::runtime_error("mkdtemp failed");
    path_ = base;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Tests make folders read-only; give the owner access back before removing.
    for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec)) ::chmod(it->path().c_str(), 0700);
    }
    ::chmod(path_.c_str(), 0700);
    fs::remove_all(path_, ec);
}

void writeFile(const std::string& path, std::string_view content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), std::streamsize(content.size()));
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void makeDirs(const std::string& path) { fs::create_directories(path); }

bool exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

void writeProgram(const std::string& path, std::string_view script) {
    writeFile(path, "#!/bin/sh\n" + std::string(script));
    ::chmod(path.c_str(), 0755);
}

void writeRecordingProgram(const std::string& path, const std::string& record) {
    // mv has its full path because ScopedPath may leave /bin out of PATH. A single quote in
    // `record` would end the shell quoting early.
    writeProgram(path, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record + ".part' && /bin/mv '" + record +
                           ".part' '" + record + "'\n");
}

std::string waitForFile(const std::string& path, int seconds) {
    for (int i = 0; i < seconds * 50; ++i) {
        if (exists(path)) return readFile(path);
        ::usleep(20000);
    }
    return {};
}

ScopedPath::ScopedPath(const std::string& folder) {
    const char* old = std::getenv("PATH");
    // Remembered apart from the text, so that an unset PATH is unset again instead of becoming
    // empty.
    had_ = old != nullptr;
    old_ = old ? old : "";
    ::setenv("PATH", folder.c_str(), 1);
}

ScopedPath::~ScopedPath() {
    if (had_) ::setenv("PATH", old_.c_str(), 1);
    else ::unsetenv("PATH");
}

}  // namespace vv::test
