#include "catalogue/list_file.h"

#include "platform/files.h"
#include "platform/private_files.h"

#include <optional>

namespace vv::mdlList {

namespace {
// Far beyond any list a user keeps; a bigger file is not one of ours.
constexpr std::size_t kMaxListFileBytes = std::size_t(256) << 20;
}  // namespace

std::string listFilePath(std::string_view fileName) {
    return platform::joinPath(platform::userFilesFolder(), fileName);
}

void LoadListFile(const std::string& path, std::vector<std::string>& list) {
    list.clear();
    // Read whole, then cut into lines: a character at a time through stdio
    // cost more than the cutting. The lists decide what is junk and what is
    // kept, so one that another user could have written is not read.
    const std::optional<std::string> read = platform::readTrustedFile(path, kMaxListFileBytes);
    if (!read) return;
    const std::string& bytes = *read;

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
    std::string bytes;
    for (const auto& entry : list) bytes.append(entry).append("\r\n");
    platform::writePrivateFile(path, bytes);
}

}  // namespace vv::mdlList
