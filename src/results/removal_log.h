// The removal log "Dustvane.Log": one header line per press of "Delete
// Selected Files", then one entry line per file that press handles. Bytes
// as stored (names are not re-encoded), CR LF line ends, appended only.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace vv::results {

// Full path of the removal log in the folder where the program keeps its files.
std::string removalLogPath();

// The current date in the system's short date format and the current time
// in its long time format, as the log writes them (regional_formats.h).
std::string logDateText();
std::string logTimeText();

// "Removal started <date> <time>" and CR LF.
std::string logHeaderLine(const std::string& date, const std::string& time);
// A name or folder as the log writes it. A CR or LF in it would end the line
// early and could make the rest read as an entry of its own, so CR is written
// as the two characters \r, LF as \n, and a backslash is doubled so that the
// form stays reversible. Every other byte is written as it is.
std::string escapeLogField(const std::string& field);
// "[X]", name, folder, date and time run together (no separator), CR LF.
// Name and folder go through escapeLogField; `note`, when given, follows the
// time (a file left in place says why).
std::string logEntryLine(const std::string& name, const std::string& folder, const std::string& date,
                         const std::string& time, std::string_view note = {});
// "Undo started <date> <time>" and CR LF: the start of putting back what
// the last removal trashed.
std::string logUndoHeaderLine(const std::string& date, const std::string& time);
// "[R]", name, folder, date and time run together, CR LF: one file put back.
std::string logRestoredLine(const std::string& name, const std::string& folder, const std::string& date,
                            const std::string& time);

// The note of a file a running program holds open, which is left in place.
inline constexpr std::string_view kInUseNote = " - in use by a running program, left in place";

// The log opened for appending for the length of one removal. Failures are
// silent by design: a log that cannot be opened or written never stops or
// changes a removal. Every line reaches the file (flushed) before write*()
// returns, so an entry is in the file before its file is deleted.
class RemovalLog {
public:
    explicit RemovalLog(const std::string& path = removalLogPath());
    ~RemovalLog();
    RemovalLog(const RemovalLog&) = delete;
    RemovalLog& operator=(const RemovalLog&) = delete;

    // Opens for appending, creating the file (and its folder, with parents)
    // when missing, never through a link and only in a folder of the user's
    // own (platform/private_files.h). False when it could not be opened (the
    // log then drops every line).
    bool open();
    bool isOpen() const { return file_ != nullptr; }
    void writeHeader();
    // True when the entry line is in the file; false when the log is not
    // open or the line could not be written whole (disk full).
    bool writeEntry(const std::string& name, const std::string& folder, std::string_view note = {});
    void writeUndoHeader();
    void writeRestored(const std::string& name, const std::string& folder);
    void close();
    // What went wrong when open() or a write failed, naming the file or
    // folder and the cause ("... belongs to another user", "No space left
    // on device"); empty while nothing did.
    const std::string& error() const { return error_; }

private:
    bool writeLine(const std::string& line);
    std::string path_;
    std::string error_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

}  // namespace vv::results
