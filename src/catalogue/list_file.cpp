#include "catalogue/list_file.h"

#include "platform/files.h"

#include <cstdio>

namespace vv::mdlList {

std::string listFilePath(std::string_view fileName) {
    return platform::joinPath(platform::userFilesFolder(), fileName);
}

void LoadListFile(const std::string& path, std::vector<std::string>& list) {
    list.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return;
    // Read whole, then cut into lines: a character at a time through stdio
    // cost more than the cutting. A read error ends the file early; what was
    // read stays, like at EOF.
    std::string bytes;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);

    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') continue;
        list.emplace_back(bytes, start, i - start);
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A last line without its end counts when it holds anything.
    if (start < bytes.size()) list.emplace_back(bytes, start, bytes.size() - start);
}

void SaveListFile(const std::string& path, const std::vector<std::string>& list) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    for (const auto& entry : list) {
        if (std::fwrite(entry.data(), 1, entry.size(), f) != entry.size()) break;
        if (std::fwrite("\r\n", 1, 2, f) != 2) break;
    }
    std::fclose(f);
}

}  // namespace vv::mdlList
