#include "results/removal_log.h"

#include "platform/files.h"
#include "platform/private_files.h"
#include "platform/regional_formats.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace vv::results {

std::string removalLogPath() { return platform::userFilesFolder() + "/Dustvane.Log"; }

std::string logDateText() { return platform::shortDateNow(); }

std::string logTimeText() { return platform::longTimeNow(); }

std::string logHeaderLine(const std::string& date, const std::string& time) {
    return "Removal started " + date + " " + time + "\r\n";
}

std::string escapeLogField(const std::string& field) {
    if (field.find_first_of("\r\n\\") == std::string::npos) return field;
    std::string out;
    out.reserve(field.size() + 8);
    for (char c : field) {
        switch (c) {
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}

std::string logEntryLine(const std::string& name, const std::string& folder, const std::string& date,
                         const std::string& time, std::string_view note) {
    std::string line;
    line.reserve(3 + name.size() + folder.size() + date.size() + time.size() + note.size() + 2);
    line.append("[X]")
        .append(escapeLogField(name))
        .append(escapeLogField(folder))
        .append(date)
        .append(time)
        .append(note)
        .append("\r\n");
    return line;
}

std::string logUndoHeaderLine(const std::string& date, const std::string& time) {
    return "Undo started " + date + " " + time + "\r\n";
}

std::string logRestoredLine(const std::string& name, const std::string& folder, const std::string& date,
                            const std::string& time) {
    return "[R]" + escapeLogField(name) + escapeLogField(folder) + date + time + "\r\n";
}

RemovalLog::RemovalLog(const std::string& path) : path_(path) {}

RemovalLog::~RemovalLog() { close(); }

bool RemovalLog::open() {
    close();
    failed_ = false;
    error_.clear();
    // Never through a link and only in a folder of the user's own: root
    // appending to a file another user chose would write where she likes.
    const int fd = platform::openPrivateFileForAppend(path_, &error_);
    if (fd < 0) return false;
    // Binary append: the CR LF we write is what lands in the file.
    file_ = ::fdopen(fd, "ab");
    if (!file_) {
        error_ = path_ + " could not be opened: " + std::strerror(errno);
        ::close(fd);
    }
    return file_ != nullptr;
}

void RemovalLog::writeHeader() { writeLine(logHeaderLine(logDateText(), logTimeText())); }

bool RemovalLog::writeEntry(const std::string& name, const std::string& folder, std::string_view note) {
    return writeLine(logEntryLine(name, folder, logDateText(), logTimeText(), note));
}

void RemovalLog::writeUndoHeader() { writeLine(logUndoHeaderLine(logDateText(), logTimeText())); }

void RemovalLog::writeRestored(const std::string& name, const std::string& folder) {
    writeLine(logRestoredLine(name, folder, logDateText(), logTimeText()));
}

bool RemovalLog::writeLine(const std::string& line) {
    // After a failed write (disk full) the rest of this removal's lines are
    // dropped, so the file never holds a line glued to half of another.
    if (!file_ || failed_) return false;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
        failed_ = true;
        error_ = path_ + " could not be written: " + std::strerror(errno ? errno : EIO);
    }
    return !failed_;
}

void RemovalLog::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

}  // namespace vv::results
