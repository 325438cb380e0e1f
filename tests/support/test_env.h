// Shared helpers for the test programs.
#pragma once

#include <string>
#include <string_view>

namespace vv::test {

// A temporary folder, removed with everything in it when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    std::string path_;
};

// Writes `content` to `path` as bytes (creating or truncating it).
void writeFile(const std::string& path, std::string_view content);
// The whole file as bytes; empty when it cannot be read.
std::string readFile(const std::string& path);
// Creates the folder and any missing parents.
void makeDirs(const std::string& path);
bool exists(const std::string& path);

// The per-process home the test main points HOME and the XDG folders at.
const std::string& testHome();

}  // namespace vv::test
