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
    std::string line;
    bool pending = false;  // a line has started (possibly empty, after CR)
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        if (c == '\r' || c == '\n') {
            list.push_back(std::move(line));
            line.clear();
            pending = false;
            if (c == '\r') {
                int following = std::fgetc(f);
                if (following != '\n' && following != EOF) std::ungetc(following, f);
            }
        } else {
            line += char(c);
            pending = true;
        }
    }
    // A read error ends the file early; what was read stays, like at EOF.
    if (pending) list.push_back(std::move(line));
    std::fclose(f);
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
