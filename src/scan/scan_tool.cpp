#include "scan/scan_tool.h"

#include "app/drive_list.h"
#include "catalogue/catalogue.h"
#include "platform/files.h"
#include "scan/package_protection.h"
#include "scan/scan_directories.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace vv::scan {

namespace {

// Buffered writes to a descriptor; a failed write (a closed pipe) stops
// further output but not the walk.
class Output {
public:
    explicit Output(int fd) : fd_(fd) { buffer_.reserve(kSize); }
    ~Output() { flush(); }
    void put(const std::string& folder, const std::string& name, char end) {
        buffer_ += folder;
        if (folder.empty() || folder.back() != '/') buffer_ += '/';
        buffer_ += name;
        buffer_ += end;
        if (buffer_.size() >= kSize) flush();
    }
    void write(const std::string& text) {
        buffer_ += text;
        flush();
    }
    void flush() {
        std::size_t done = 0;
        while (ok_ && done < buffer_.size()) {
            ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ok_ = false;
            else done += std::size_t(n);
        }
        buffer_.clear();
    }

private:
    static constexpr std::size_t kSize = 1 << 16;
    int fd_;
    std::string buffer_;
    bool ok_ = true;
};

void writeLine(int fd, const std::string& text) {
    const std::string line = text + "\n";
    [[maybe_unused]] ssize_t n = ::write(fd, line.data(), line.size());
}

int usageError(int errFd, const std::string& message) {
    writeLine(errFd, "vv-scan: " + message +
                         " (usage: vv-scan [--filter PATTERNS] [-0] [--stats] [--readers N] [--no-package-protection] [--] PATH..."
                         " | vv-scan --drives)");
    return 2;
}

int printDrives(int outFd) {
    std::string text;
    for (const auto& row : app::FillDriveList())
        text += row.drive + '\t' + row.volumeName + '\t' + row.typeName + '\t' + row.fileSystemName + '\n';
    Output out(outFd);
    out.write(text);
    return 0;
}

}  // namespace

int runScanTool(const std::vector<std::string>& args, int outFd, int errFd) {
    std::string filter = catalogue::defaultSelectionFilter();
    bool nulEnds = false;
    bool stats = false;
    bool protection = true;
    bool drives = false;
    int readers = cScanDirectories::DefaultReaders();
    std::vector<std::string> paths;
    bool optionsOver = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsOver || a.empty() || a[0] != '-' || a == "-") {
            paths.push_back(a);
        } else if (a == "--") {
            optionsOver = true;
        } else if (a == "--filter") {
            if (i + 1 >= args.size()) return usageError(errFd, "--filter needs a value");
            filter = args[++i];
        } else if (a.rfind("--filter=", 0) == 0) {
            filter = a.substr(9);
        } else if (a == "--readers" || a.rfind("--readers=", 0) == 0) {
            std::string value;
            if (a == "--readers") {
                if (i + 1 >= args.size()) return usageError(errFd, "--readers needs a value");
                value = args[++i];
            } else {
                value = a.substr(10);
            }
            char* end = nullptr;
            const long n = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || n < 0 || n > cScanDirectories::kMostReaders)
                return usageError(errFd, "--readers takes a number from 0 to " +
                                             std::to_string(cScanDirectories::kMostReaders));
            readers = int(n);
        } else if (a == "-0") {
            nulEnds = true;
        } else if (a == "--stats") {
            stats = true;
        } else if (a == "--no-package-protection") {
            protection = false;
        } else if (a == "--drives") {
            drives = true;
        } else {
            return usageError(errFd, "unknown option " + a);
        }
    }
    if (drives) return paths.empty() ? printDrives(outFd) : usageError(errFd, "--drives takes no PATH");
    if (paths.empty()) return usageError(errFd, "no PATH given");
    for (const auto& p : paths)
        if (!platform::folderExists(p)) return usageError(errFd, "no such folder: " + p);

    Output out(outFd);
    const char end = nulEnds ? '\0' : '\n';
    PackageProtection packages;
    packages.setEnabled(protection);
    packages.prepare();
    cScanDirectories scanner;
    scanner.setFilter(filter);
    scanner.setErrorOnFail(true);
    scanner.setReaders(readers);
    scanner.CurrentFile = [&out, &packages, end](const std::string& file, const std::string& folder, bool&) {
        if (!packages.protects(folder, file)) out.put(folder, file, end);
    };
    std::int64_t folders = 0, files = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const auto& p : paths) {
        try {
            scanner.BeginScanning(p);
        } catch (const ScanError&) {
            out.flush();
            return usageError(errFd, "no such folder: " + p);
        }
        folders += scanner.TotalFolders();
        files += scanner.TotalFiles();
    }
    out.flush();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (stats) {
        char line[200];
        std::snprintf(line, sizeof line, "folders %lld files %lld seconds %.3f passed-over %d readers %d",
                      static_cast<long long>(folders), static_cast<long long>(files), seconds, packages.passedOver(),
                      readers);
        writeLine(errFd, line);
    }
    return 0;
}

}  // namespace vv::scan
