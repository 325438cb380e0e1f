/*
 * Keeps the list of files last moved to the Trash, one line of tab-separated fields per file, and
 * undoes that removal from it. LastRemovalRecorder writes the lines as they come: start() begins
 * an empty list, add() appends to it, close() ends it. readEntries parses them for both
 * readLastRemoval and hasLastRemoval. undoLastRemoval reads the whole list first, tries to restore
 * each file, then writes back just the entries that stay open for another try.
 */
#include "results/last_removal.h"

#include "platform/files.h"
#include "platform/private_files.h"
#include "platform/percent_encoding.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <ext/stdio_filebuf.h>
#include <istream>
#include <sstream>
#include <unistd.h>

namespace vv::results {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A '%' without two hex digits after it is kept as it stands: "a%20b" becomes "a b", while "50%"
// is unchanged. Decoded text is not decoded again, so "%2541" gives "%41".
std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Empty fields count too: "a\t\tb" gives three parts, which matters because readEntries tells line
// formats apart by their number. The parts point into `line` and hold only as long as it is
// unchanged.
std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        parts.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return parts;
        start = tab + 1;
    }
}

// The whole text must be the number: empty text, trailing characters or a value beyond 64 bits
// fail.
bool parseNumber(std::string_view text, std::uint64_t& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Needs a path with a slash in it, which readEntries ensures by taking absolute paths only. "/a/b"
// gives "/a" and "b"; "/b" gives "/" rather than an empty folder.
void splitPath(const std::string& path, std::string& folder, std::string& name) {
    const size_t slash = path.rfind('/');
    folder = slash == 0 ? "/" : path.substr(0, slash);
    name = path.substr(slash + 1);
}

}  // namespace

std::string lastRemovalPath() { return platform::userDataFolder() + "/last-removal.lst"; }

std::string commandLineRemovalPath() { return platform::userDataFolder() + "/vv-scan-last-removal.lst"; }

std::string lastRemovalLine(const platform::TrashedFile& file) {
    using platform::trash::percentEncodePath;
    // Each folder adds three fields with a tab before each, so a line has 6 + 3 + 3 = 12 fields,
    // the count readEntries checks.
    auto folder = [](const platform::FolderIdentity& f) {
        return '\t' + std::to_string(f.device) + '\t' + std::to_string(f.inode) + '\t' + std::to_string(f.owner);
    };
    return percentEncodePath(file.original) + '\t' + percentEncodePath(file.inTrash) + '\t' +
           percentEncodePath(file.info) + '\t' + std::to_string(file.device) + '\t' + std::to_string(file.inode) + '\t' +
           std::to_string(file.changed) + folder(file.trashFolder) + folder(file.originalFolder) + "\r\n";
}

namespace {

// Hands each entry that reads to `take` until it returns false.
template <typename Take>
void readEntries(const std::string& path, Take take) {
    // The list says which files Undo moves where: it is read only when it
    // and its folder are the user's own and nobody else can write them.
    const int fd = platform::openTrustedFile(path);
    // A list that can't be opened reads as one with no entries.
    if (fd < 0) return;
    // The buffer takes over the descriptor and closes it on every way out.
    __gnu_cxx::stdio_filebuf<char> file(fd, std::ios::in | std::ios::binary);
    std::istream in(&file);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string_view> parts = splitTabs(line);
        platform::TrashedFile f;
        std::uint64_t changed = 0;
        // Six fields: a line from before the folders were recorded. It reads,
        // so that Undo can say it leaves that file in the Trash.
        if ((parts.size() != 6 && parts.size() != 12) || !parseNumber(parts[3], f.device) ||
            !parseNumber(parts[4], f.inode) || !parseNumber(parts[5], changed))
            continue;
        f.changed = std::int64_t(changed);
        if (parts.size() == 12) {
            // Read as 64-bit numbers and checked before they are narrowed; otherwise 4294967296
            // would wrap to owner 0.
            std::uint64_t owners[2] = {};
            if (!parseNumber(parts[6], f.trashFolder.device) || !parseNumber(parts[7], f.trashFolder.inode) ||
                !parseNumber(parts[8], owners[0]) || !parseNumber(parts[9], f.originalFolder.device) ||
                !parseNumber(parts[10], f.originalFolder.inode) || !parseNumber(parts[11], owners[1]) ||
                owners[0] > UINT32_MAX || owners[1] > UINT32_MAX)
                continue;
            f.trashFolder.owner = std::uint32_t(owners[0]);
            f.originalFolder.owner = std::uint32_t(owners[1]);
        }
        // Decoded only after the split, so an encoded tab in a path can't shift the fields.
        f.original = percentDecode(parts[0]);
        f.inTrash = percentDecode(parts[1]);
        f.info = percentDecode(parts[2]);
        // Only absolute paths were ever written; anything else is not ours.
        if (f.original.empty() || f.original[0] != '/' || f.inTrash.empty() || f.inTrash[0] != '/' ||
            f.info.empty() || f.info[0] != '/')
            continue;
        if (!take(std::move(f))) return;
    }
}

}  // namespace

std::vector<platform::TrashedFile> readLastRemoval(const std::string& path) {
    std::vector<platform::TrashedFile> out;
    readEntries(path, [&out](platform::TrashedFile&& f) {
        out.push_back(std::move(f));
        return true;
    });
    return out;
}

bool hasLastRemoval(const std::string& path) {
    bool found = false;
    // Stops at the first entry that reads; a list holding only unreadable lines counts as none.
    readEntries(path, [&found](platform::TrashedFile&&) {
        found = true;
        return false;
    });
    return found;
}

bool writeLastRemoval(const std::vector<platform::TrashedFile>& files, const std::string& path) {
    // With nothing to record the list file is removed, not left empty.
    if (files.empty()) return platform::removePrivateFile(path);
    std::string text;
    for (const auto& f : files) text += lastRemovalLine(f);
    return platform::writePrivateFile(path, text);
}

LastRemovalRecorder::~LastRemovalRecorder() { close(); }

void LastRemovalRecorder::start() {
    // A second start() would otherwise leak the stream still open from the first.
    close();
    started_ = true;
    // A new file in place of the old list, never one opened through a name
    // someone else may have put there.
    const int fd = platform::replacePrivateFileWithEmpty(path_);
    // file_ stays null then, and add() does nothing.
    if (fd < 0) return;
    file_ = ::fdopen(fd, "wb");
    // A failed fdopen leaves the descriptor with the caller.
    if (!file_) ::close(fd);
}

void LastRemovalRecorder::add(const platform::TrashedFile& file) {
    if (!file_) return;
    const std::string line = lastRemovalLine(file);
    std::fwrite(line.data(), 1, line.size(), file_);
    // Flushed per entry, so the files already moved stay on record if the process ends midway.
    std::fflush(file_);
}

void LastRemovalRecorder::close() {
    if (file_) std::fclose(file_);
    // Reset so that the destructor can call close() again after an explicit one.
    file_ = nullptr;
}

UndoOutcome undoLastRemoval(const std::string& listPath, const std::string& logPath) {
    UndoOutcome outcome;
    const std::vector<platform::TrashedFile> files = readLastRemoval(listPath);
    std::vector<platform::TrashedFile> kept;
    RemovalLog log(logPath);
    log.open();
    log.writeUndoHeader();
    for (const auto& f : files) {
        const int rc = platform::restoreFromTrash(f);
        if (rc == 0) {
            std::string folder, name;
            splitPath(f.original, folder, name);
            log.writeRestored(name, folder);
            outcome.restored.push_back(f.original);
        } else if (rc == platform::kNoLongerInTrash) {
            outcome.gone.push_back(f.original);
        } else if (rc == platform::kFolderNotAsRecorded) {
            // A later try meets the same folders: the entry leaves the list,
            // the file stays in the Trash with its .trashinfo.
            outcome.notAsRecorded.push_back(f.original);
        } else {
            (rc == EEXIST ? outcome.placeTaken : outcome.failed).push_back(f.original);
            kept.push_back(f);
        }
    }
    log.close();
    platform::forgetOpenFolders();
    // Of five entries with three restored, one gone and one whose place is taken, one line
    // remains; with none kept, the list file goes.
    writeLastRemoval(kept, listPath);
    return outcome;
}

}  // namespace vv::results
