// libFuzzer target: the three list files of the user's choices as the
// program reads them at the start of a scan: "deftype.ini" into the type
// selection, "usertype.ini" into the custom filter, "exp.ini" into the
// exceptions.
//
// Input: the first byte picks the file (modulo 3), the rest is its content.
#include "catalogue/list_file.h"
#include "catalogue/type_list.h"
#include "catalogue/user_lists.h"
#include "platform/files.h"
#include "scan/found_file_handling.h"
#include "scan/wildcard.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

std::string folder;
std::string paths[3];  // the three files, by the first byte of an input

void removeFolder() {
    for (const std::string& path : paths) ::unlink(path.c_str());
    ::rmdir(folder.c_str());
}

void writeBytes(const std::string& path, std::string_view bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
}

// Lines as a reader of text files sees them: CR LF, a lone CR and a lone LF
// each end one; a last line without an end counts when it holds anything.
std::vector<std::string> linesOf(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        lines.push_back(line);
        line.clear();
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string templ = std::string(base) + "/vv-list-fuzz-XXXXXX";
    if (!::mkdtemp(templ.data())) std::abort();
    folder = templ;
    vv::platform::setApplicationFolder(folder);
    // Where the loaders look, worked out once: the folder does not move
    // between inputs.
    using namespace vv::mdlList;
    paths[0] = listFilePath(kTypeSelectionFile);
    paths[1] = listFilePath(kCustomTypesFile);
    paths[2] = listFilePath(kExceptionsFile);
    std::atexit(removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vv;
    if (size == 0) return 0;
    const int which = data[0] % 3;
    const std::string_view content(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string& path = paths[which];
    writeBytes(path, content);

    const std::vector<std::string> expected = linesOf(content);
    std::vector<std::string> list{"left over"};
    mdlList::LoadListFile(path, list);
    if (list != expected) std::abort();

    if (which == 0) {
        catalogue::TypeList types;
        types.chkx();
        types.loadSelection();
        for (int n = 1; n <= types.rowCount(); ++n) {
            const std::size_t i = std::size_t(n - 1);
            // Only a line exactly "False" clears a row; anything else leaves it ticked.
            const bool want = !(i < list.size() && list[i] == "False");
            if (types.isChecked(n) != want) std::abort();
        }
        types.rebuildFilter();
    } else if (which == 1) {
        catalogue::UserLists lists;
        lists.loadCustomTypes();
        if (lists.lc() != list) std::abort();
        lists.cac();
        std::string joined;
        // Empty entries before the first text add no "|" of their own.
        for (const std::string& entry : list) joined += (joined.empty() ? "" : "|") + entry;
        if (lists.ttt() != joined) std::abort();
        const scan::FilterMatcher filter(lists.lc());
        for (const std::string& entry : list)
            if (!entry.empty()) (void)filter.matches(entry);
    } else {
        catalogue::UserLists lists;
        lists.loadExceptions();
        if (lists.List2() != list) std::abort();
        // The quick test on folder and name agrees with the one on the
        // whole path, whatever the exceptions hold.
        static const std::pair<const char*, const char*> samples[] = {
            {"/home/u/.cache", "x.tmp"}, {"/var/Prefetch", "A.PF"}, {"/", "b.pf"}, {"/tmp/a b", "\xff.bak"}};
        for (auto [dir, name] : samples)
            if (scan::IsFinding(dir, name, list) != scan::IsFinding(platform::joinPath(dir, name), list))
                std::abort();
    }

    // What is saved reads back unchanged (last: it rewrites the file the
    // loaders above had to read as it came).
    mdlList::SaveListFile(path, list);
    std::vector<std::string> again;
    mdlList::LoadListFile(path, again);
    if (again != list) std::abort();
    return 0;
}
