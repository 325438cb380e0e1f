// cScanDirectories: walks a folder tree, or every drive of chosen kinds, and
// reports each file whose name matches the filter string.
//
// Runs on the caller's (UI) thread: BeginScanning returns when the scan has
// ended, and every event is raised from inside it. Between two directory
// entries the walk lets waiting window events run through the toolkit's
// event pump, so handlers of the same window can pause, resume or cancel it.
//
// Linux stand-ins: a "drive" is a mount point ("/", "/home"); paths use "/"
// and a sub-path is parent + "/" + name (a root ending in "/" gets none);
// listings open relative to their parent's descriptor, so no path length
// limit applies; the walk never leaves the file system of its root and never
// follows a symbolic link below its root (a link is reported as a file). A
// start path that passes a link is resolved once, before the walk, so the
// paths reported are the folders themselves. Only regular files and links
// are reported: FIFOs, sockets and device nodes never are.
#pragma once

#include "platform/files.h"
#include "scan/beyond_filter.h"
#include "scan/found_file.h"
#include "scan/wildcard.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vv::scan {

// BeginScanning's failures. No event is raised for either.
class ScanError : public std::runtime_error {
public:
    static constexpr int kPathNotFound = 76;  // start folder or drive not found
    static constexpr int kNoDrives = 17;      // the platform lists no drives
    explicit ScanError(int number);
    int number() const { return number_; }

private:
    int number_;
};

// Drive class bits of ScanDriveType.
namespace drive_class {
inline constexpr std::int32_t Fixed = 2;
inline constexpr std::int32_t Removable = 4;
inline constexpr std::int32_t CdRom = 8;
inline constexpr std::int32_t RamDisk = 16;
inline constexpr std::int32_t Remote = 32;
}  // namespace drive_class

// Special-folder values of CustomScanPath.
enum SpecialFolder : std::int32_t {
    SCAN_USERDESKTOP = 0,
    SCAN_USERDOCUMENTS = 5,
    SCAN_USERSTARTUP = 7,
    SCAN_USERRECENTS = 8,
    SCAN_USERSTARTMENU = 11,
    SCAN_FONTS = 20,
    SCAN_ALLSTARTMENU = 22,
    SCAN_ALLSTARTUP = 24,
    SCAN_ALLDESKTOP = 25,
    SCAN_WINDOWSDIR = 36,
    SCAN_SYSTEMDIR = 37,
    SCAN_PROGRAMFILES = 38,
    SCAN_TEMPFILESDIR = 255,
};

struct CalendarDate {
    int year = 1601, month = 1, day = 1;
    bool operator==(const CalendarDate&) const = default;
};
struct TimeOfDay {
    int hour = 0, minute = 0, second = 0;
    bool operator==(const TimeOfDay&) const = default;
};

class cScanDirectories {
public:
    // ---- events ------------------------------------------------------------
    // A file that passed the filter. `Delete` (false on entry) asks the
    // scanner to remove it for good once the handler returns.
    std::function<void(const std::string& File, const std::string& Path, bool& Delete)> CurrentFile;
    // A folder about to be listed. `Cancel` is the scanner's cancel flag
    // itself; `Delete` asks to remove the folder (only an empty one goes).
    std::function<void(const std::string& Path, bool& Cancel, bool& Delete)> CurrentFolder;
    // A folder the walk passed over because it could not be opened for
    // listing (no permission, gone, out of descriptors); raised after its
    // CurrentFolder. The walk goes on with the next entry.
    std::function<void(const std::string& Path)> FolderNotListed;
    // Once at the end of a scan; Scanning is already false, so a handler may
    // start the next scan from here.
    std::function<void(std::int32_t TotalFolders, std::int32_t TotalFiles)> DoneScanning;

    cScanDirectories();
    ~cScanDirectories();
    cScanDirectories(const cScanDirectories&) = delete;
    cScanDirectories& operator=(const cScanDirectories&) = delete;

    // ---- properties ----------------------------------------------------------
    std::int32_t Attributes() const { return attributes_; }
    void setAttributes(std::int32_t value) { attributes_ = value; }

    // The current entry: the last one the walk read from a listing, passed
    // over or not. Size, times and attributes are fetched when first asked.
    std::string CurrentFileScanned() const;
    std::uint32_t CurrentFileAttribute();
    std::uint64_t CurrentFileSize();
    // What tells the current entry from a file later put under its name
    // (platform::FileIdentity); shares the one fetch with CurrentFileSize.
    platform::FileIdentity CurrentFileIdentity();
    // Mode 0 last write, 1 creation (last write where the file system keeps
    // no birth time), 2 last access; local time. Any other mode: 1601-01-01.
    CalendarDate CurrentFileDate(std::int32_t Mode);
    // As CurrentFileDate; the time of day of the last access (Mode 2) is not
    // given and reads as midnight.
    TimeOfDay CurrentFileTime(std::int32_t Mode);
    // The exact last write of the current entry (UTC seconds); not valid
    // when it could not be read. Shares the one fetch with CurrentFileSize.
    platform::FileTime CurrentFileLastWrite() { return currentTime(0); }

    const std::string& CurrentFolderScanned() const { return currentFolder_; }
    // The folder of the file a CurrentFile event reports, as the walk opened
    // it; not known outside that event.
    FolderIdentity CurrentFileFolder() const { return currentFileFolder_; }
    // The walk's open folder of that file (a descriptor on Linux), for
    // reaching the file and its neighbours relative to the folder as it was
    // opened; -1 outside that event. The walk keeps it: never close it.
    int CurrentFileFolderHandle() const { return currentFileFolderFd_; }

    bool CustomScan() const { return customScan_; }
    void setCustomScan(bool value) { customScan_ = value; }
    std::int32_t CustomScanPath() const { return customScanPath_; }
    void setCustomScanPath(std::int32_t value) { customScanPath_ = value; }

    bool ErrorOnFail() const { return errorOnFail_; }
    void setErrorOnFail(bool value) { errorOnFail_ = value; }

    bool FileDeleted() const { return fileDeleted_; }
    bool FolderDeleted() const { return folderDeleted_; }

    // The stored patterns, upper-cased, joined with "|".
    const std::string& Filter() const { return filter_; }
    void setFilter(const std::string& value);

    // Files reported although the filter turned their names away: the
    // platform's types (beyond_filter.h). Its names are taken as they are
    // now; none set: the filter alone decides.
    void setBeyondFilter(BeyondFilter beyond);
    // Whether the filter matched the file CurrentFile reports now (false
    // when only the BeyondFilter wanted it).
    bool CurrentFileMatchedFilter() const { return matchedFilter_; }

    bool Paused() const { return paused_; }

    std::int16_t ScanDeep() const { return scanDeep_; }
    void setScanDeep(std::int16_t value) { scanDeep_ = value; }

    // With `drives` given (mount points here, where the Windows build takes
    // drive letters), a drive scan walks exactly those, whatever their type.
    bool ScanDrives() const { return scanDrives_; }
    void setScanDrives(bool value, std::vector<std::string> drives = {});

    std::int32_t ScanDriveType() const { return scanDriveType_; }
    void setScanDriveType(std::int32_t value) { scanDriveType_ = value; }

    bool Scanning() const { return scanning_; }

    const std::string& StartPath() const { return startPath_; }
    void setStartPath(const std::string& value) { startPath_ = value; }

    bool SubDirectories() const { return subDirectories_; }
    void setSubDirectories(bool value) { subDirectories_ = value; }

    std::int32_t TotalFiles() const { return totalFiles_; }
    std::int32_t TotalFolders() const { return totalFolders_; }

    // ---- methods -------------------------------------------------------------
    // Throws ScanError (76 or 17). While paused it only ends the pause; while
    // walking it does nothing.
    void BeginScanning(std::optional<std::string> StartPath = std::nullopt,
                       std::optional<std::string> Filter = std::nullopt);
    void CancelScanning();
    void PauseScanning();
    void ResumeScanning();

    // ---- routines behind the members (public for tests and tools) --------------
    // Number of path components; only differences matter: the root of a walk
    // is level 0 and its sub-folders level 1, with or without a trailing "/".
    static int PathDepth(std::string_view path);
    static std::int32_t DriveClass(platform::DriveType type);

    // Where the drive list is read from (tests point it at fixtures).
    void setDriveSources(platform::DriveSources sources) { driveSources_ = std::move(sources); }
    // How many listings a walk keeps open at most; deeper levels are closed
    // and reopened as the walk climbs back (tests lower it).
    void setMaxOpenListings(std::size_t count) { maxOpenListings_ = count < 2 ? 2 : count; }

    // Reader threads that list folders ahead of the walk; the events, their
    // order and the thread they come from stay the same. 0 or 1: the walk
    // lists every folder itself. kAdaptiveReaders (the default, unless
    // VV_SCAN_READERS gives a number from 0 to kMostReaders): none while the
    // walk's listings come back without waiting for the disk, more while it
    // waits (for the disk, or for its readers), up to a number the device is
    // given (readerPolicy()).
    int Readers() const { return readers_; }
    void setReaders(int count) { readers_ = count < 0 ? kAdaptiveReaders : std::min(count, kMostReaders); }
    static int DefaultReaders();
    static constexpr int kMostReaders = 64;
    static constexpr int kAdaptiveReaders = -1;
    // How adaptive readers decide (tests replace `waited` to force the walk
    // through its starts and stops).
    struct ReaderPolicy {
        static bool listingWaited(std::int64_t nanoseconds, std::size_t bytes);
        // Whether a listing that took `nanoseconds` (look, open and first
        // read of `bytes`) waited for the disk. Called from reader threads.
        std::function<bool(std::int64_t nanoseconds, std::size_t bytes)> waited = listingWaited;
        // Readers start only when the walk's thread also went to sleep at
        // least once for each of its listings that took long: one that
        // waited for the disk slept for it, one that was slow because the
        // processor was taken away (by another thread, or by the host of a
        // virtual machine) did not. Its own clock cannot tell the two apart.
        // false: the listings' times alone decide.
        bool listingsMustSleep = true;
        std::size_t window = 64;  // folders entered between two decisions
        int first = 4;            // readers started when the walk waits for the disk
        int most = 0;             // at most; 0: 8 on a rotational disk, 16 otherwise
    };
    const ReaderPolicy& readerPolicy() const { return readerPolicy_; }
    void setReaderPolicy(ReaderPolicy policy) { readerPolicy_ = std::move(policy); }
    // The most reader threads that ran at once during the last BeginScanning.
    int ReadersUsed() const { return readersUsed_; }
    // Listings the readers hold ready, each with its open descriptor, at most.
    static constexpr std::size_t kListingsHeldAhead = 128;
    // Folders opened and listed during the last BeginScanning, by the walk
    // or its readers (a folder reopened after a deep descent not counted).
    std::size_t FoldersListed() const { return foldersListed_; }

private:
    class Walk;
    friend class Walk;

    struct EntrySnapshot {
        std::string name;
        std::string folder;
        bool infoFetched = false;
        std::optional<platform::FileInfo> info;
    };

    void singleRootScan();
    void driveScan();
    std::vector<std::string> drivesToWalk();
    void StartWalk(const std::string& root);
    void raiseDoneScanning();
    const platform::FileInfo* currentInfo();
    platform::FileTime currentTime(std::int32_t mode);

    // The current entry lives in an open listing of the walk while there is
    // one; when that listing closes it is copied into `snapshot_`. Its name
    // is copied before that only where the listing may end at its next read
    // (and so lose the name): once per read, not once per entry.
    platform::DirectoryListing* liveEntry_ = nullptr;
    EntrySnapshot snapshot_;
    void noteEntry(platform::DirectoryListing& listing);
    void detachEntry(platform::DirectoryListing* closing, std::string_view folder);

    std::int32_t attributes_ = 39;
    std::string currentFolder_;
    FolderIdentity currentFileFolder_;
    int currentFileFolderFd_ = -1;
    bool customScan_ = false;
    std::int32_t customScanPath_ = 0;
    bool errorOnFail_ = false;
    bool fileDeleted_ = false;
    bool folderDeleted_ = false;
    std::string filter_ = "*";
    bool filterActive_ = false;
    // The filter's patterns first, the beyond filter's names anywhere second.
    std::vector<std::string> filterPatterns_;
    FilterMatcher matcher_;
    BeyondFilter beyond_;
    bool matchedFilter_ = true;
    std::uint64_t filterGeneration_ = 0;  // counts the filters set
    bool paused_ = false;
    std::int16_t scanDeep_ = 0;
    bool scanDrives_ = false;
    std::vector<std::string> driveList_;
    std::int32_t scanDriveType_ = drive_class::Fixed | drive_class::Removable;
    bool scanning_ = false;
    std::string startPath_;
    bool subDirectories_ = true;
    std::int32_t totalFiles_ = 0;
    std::int32_t totalFolders_ = 0;
    bool cancel_ = false;

    platform::DriveSources driveSources_;
    std::size_t maxOpenListings_ = 64;
    int readers_ = 0;
    ReaderPolicy readerPolicy_;
    int readersUsed_ = 0;
    std::size_t foldersListed_ = 0;
};

}  // namespace vv::scan
