#include "scan/scan_directories.h"

#include "platform/mount_points.h"
#include "platform/regional_formats.h"
#include "platform/toolkit.h"
#include "scan/read_ahead.h"
#include "scan/text_case.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

namespace vv::scan {

using platform::DirectoryListing;

ScanError::ScanError(int number)
    : std::runtime_error(number == kNoDrives ? "no logical drives" : "path not found"), number_(number) {}

namespace {

struct FolderId {
    std::uint64_t device = 0, inode = 0;
    bool operator==(const FolderId&) const = default;
};

FolderId folderIdOf(const DirectoryListing& listing) {
    const auto [device, inode] = listing.deviceAndInode();
    return {device, inode};
}

bool isDotOrDotDot(std::string_view name) { return name == "." || name == ".."; }

// Handlers are outside code: whatever fails in one, the walk goes on.
template <typename F, typename... Args>
void raise(const F& handler, Args&&... args) {
    if (!handler) return;
    try {
        handler(std::forward<Args>(args)...);
    } catch (...) {
    }
}

}  // namespace

// ---- the walk of one root ----------------------------------------------------------

// Depth-first over an explicit stack, so a chain of any depth needs no
// recursion. Each level keeps its listing open while the walk is below it,
// except that at most maxOpenListings_ stay open: the shallowest ones are
// closed and reopened (through the child's "..", checked by device and inode)
// when the walk climbs back, then read up to the child it had entered.
// With readers, every level also has its read-ahead node, through which the
// walk takes its sub-folders already listed.
class cScanDirectories::Walk {
public:
    Walk(cScanDirectories& scanner, std::string root) : s_(scanner), root_(std::move(root)) {}
    ~Walk() {
        unwindAll();
        ahead_.reset();
    }
    void run();
    std::size_t foldersListed() const {
        return listedHere_ + (ahead_ ? ahead_->listedByReaders() + ahead_->listedByWalk() : 0);
    }
    int readersUsed() const { return readersUsed_; }

private:
    struct Level {
        DirectoryListing listing;
        std::size_t pathLen = 0;    // path_ up to and including this level's name
        std::size_t nameStart = 0;  // where this level's name starts in path_
        std::optional<FolderId> id;  // asked of the open folder when first needed
        std::shared_ptr<ReadAhead::Node> node;
        // Whether the beyond filter's places cover the folder: -1 not asked yet.
        std::int8_t beyondCovers = -1;
    };
    // The folder's device and inode. A folder the walk opened without
    // looking at it first has them from its descriptor, asked only when a
    // finding, a reader or a deep descent needs them.
    static const FolderId& idOf(Level& level) {
        if (!level.id) level.id = folderIdOf(level.listing);
        return *level.id;
    }
    // The levels the walk stands in. A level it climbs out of is kept for
    // the next folder it enters at that depth: a walk enters a folder a
    // hundred thousand times, and a level made and dropped each time cost
    // allocations and moves of its listing. References stay valid.
    class LevelStack {
    public:
        bool empty() const { return size_ == 0; }
        std::size_t size() const { return size_; }
        Level& operator[](std::size_t i) { return store_[i]; }
        Level& front() { return store_[0]; }
        Level& back() { return *top_; }
        // The level above the top, to open a listing into before it is
        // pushed; its listing is closed whenever it is not pushed.
        Level& spare() {
            if (size_ == store_.size()) store_.emplace_back();
            return store_[size_];
        }
        Level& push() {
            top_ = &spare();
            ++size_;
            return *top_;
        }
        // The top level's listing must be closed already.
        void pop() {
            top_->node.reset();
            top_->id.reset();
            top_->beyondCovers = -1;
            --size_;
            top_ = size_ > 0 ? &store_[size_ - 1] : nullptr;
        }

    private:
        std::deque<Level> store_;
        std::size_t size_ = 0;
        Level* top_ = nullptr;  // the walk asks for it once an entry
    };

    void readFirstEntryOfRoot();
    void enterRoot();
    void enterChild(Level& parent);
    void pushLevel(std::size_t nameStart, std::optional<FolderId> id, std::shared_ptr<ReadAhead::Node> node);
    void startReaders(int count);
    void adoptLevels();
    void stopReaders();
    void adapt();
    void leaveLevel(bool climbing);
    void unwindAll();
    bool reopenParent(std::size_t childIndex);
    void boundOpenListings();
    void examineFile(Level& level);
    [[gnu::noinline]] void reportFile(Level& level, bool matched);
    bool takenBeyond(Level& level, std::string_view name);
    void waitWhilePaused();
    bool tooDeep(std::size_t level) const {
        return s_.scanDeep_ != 0 && std::int64_t(level) > std::int64_t(s_.scanDeep_);
    }

    cScanDirectories& s_;
    const std::string root_;
    platform::EventPump& pump_ = platform::eventPump();
    std::string path_;
    LevelStack levels_;
    std::size_t openCount_ = 0;
    std::size_t firstOpen_ = 0;
    std::unique_ptr<ReadAhead> ahead_;
    std::size_t listedHere_ = 0;
    // The mounts inside the root's own: only a sub-folder listed like one
    // of them is looked at before the walk opens it. Asked again every few
    // folders whether a mount came or went meanwhile.
    platform::MountPoints mounts_;
    // Folders the walk opened itself: every 32nd asks the mount table again,
    // and with adaptive readers every 4th is timed.
    std::size_t foldersOpened_ = 0;
    // Readers that follow what the walk meets (setReaders(kAdaptiveReaders)):
    // the folders entered since the last look, with how many of the walk's
    // own listings there were and how many of those waited for the disk.
    const bool adaptive_ = s_.readers_ < 0;
    int mostReaders_ = 0;  // found when readers first start
    int readersUsed_ = 0;
    std::size_t windowFolders_ = 0;
    std::size_t windowListings_ = 0;
    std::size_t windowWaited_ = 0;
    std::chrono::steady_clock::time_point windowStart_ = std::chrono::steady_clock::now();
    // Counted from the walk's start, so that its first window decides too.
    std::optional<std::uint64_t> windowSleeps_ = adaptive_ ? platform::threadSleeps() : std::nullopt;
    // The filter the readers judge names by (their copy's generation): while
    // it is the walk's own, their verdict on a name read ahead stands.
    std::optional<std::uint64_t> readersFilter_;
};

void cScanDirectories::Walk::run() {
    readFirstEntryOfRoot();
    if (s_.cancel_) return;
    enterRoot();
    while (!levels_.empty()) {
        Level& level = levels_.back();
        if (!level.listing.isOpen() || !level.listing.next()) {
            leaveLevel(true);
            continue;
        }
        s_.noteEntry(level.listing);
        pump_.pumpIfDueOnCheapStep();
        if (s_.paused_) waitWhilePaused();
        if (s_.cancel_) {
            unwindAll();
            return;
        }
        if (isDotOrDotDot(level.listing.name())) continue;
        if (level.listing.isDirectory()) {
            if (s_.subDirectories_) {
                enterChild(level);
                // Between two folders, where no level is half made.
                if (adaptive_) adapt();
            }
            continue;
        }
        examineFile(level);
    }
}

// The first entry of the root is the current entry while the root's own
// CurrentFolder event runs, as it is when the walk first peeks at the root.
void cScanDirectories::Walk::readFirstEntryOfRoot() {
    DirectoryListing first = DirectoryListing::open(root_);
    if (first.next()) s_.noteEntry(first);
    s_.detachEntry(&first, root_);
}

void cScanDirectories::Walk::enterRoot() {
    if (tooDeep(0)) return;
    DirectoryListing& listing = levels_.spare().listing;
    listing = DirectoryListing::open(root_);
    const FolderId id = folderIdOf(listing);
    path_ = root_;
    s_.currentFolder_ = path_;
    ++s_.totalFolders_;
    bool remove = false;
    raise(s_.CurrentFolder, std::as_const(path_), s_.cancel_, remove);
    if (remove) {
        s_.folderDeleted_ = platform::removeEmptyFolder(root_);
        if (s_.folderDeleted_) {
            listing.close();
            return;
        }
    }
    if (!listing.isOpen()) {
        raise(s_.FolderNotListed, std::as_const(path_));
        return;
    }
    ++listedHere_;
    if (s_.subDirectories_ && !tooDeep(1)) mounts_ = platform::MountPoints::around(listing.fd());
    pushLevel(0, id, nullptr);
    if (s_.subDirectories_ && s_.readers_ > 1 && !tooDeep(1)) startReaders(s_.readers_);
}

// Readers take over the levels the walk stands in: at the root, read after
// its own event (which may still change the filter), or in the middle of an
// adaptive walk, from the shallowest level still open down.
void cScanDirectories::Walk::startReaders(int count) {
    ReadAhead::Budget budget;
    budget.readers = count;
    budget.listings = kListingsHeldAhead;
    // A copy: a handler may set another filter while the readers run.
    if (!s_.filterActive_)
        budget.sizeWanted = [](std::string_view) { return true; };
    else
        budget.sizeWanted = [matcher = std::make_shared<const FilterMatcher>(s_.matcher_)](std::string_view name) {
            return matcher->matches(name);
        };
    if (adaptive_) budget.waited = s_.readerPolicy_.waited;
    // Events keep coming while the walk waits for a reader's disk read.
    budget.whileWaiting = [] { platform::eventPump().pumpIfDue(); };
    readersFilter_ = s_.filterGeneration_;
    ahead_ = std::make_unique<ReadAhead>(budget, s_.scanDeep_ > 0 ? s_.scanDeep_ : -1);
    readersUsed_ = std::max(readersUsed_, count);
    adoptLevels();
}

void cScanDirectories::Walk::adoptLevels() {
    std::shared_ptr<ReadAhead::Node> parent;
    for (std::size_t i = firstOpen_; i < levels_.size(); ++i) {
        Level& level = levels_[i];
        if (!level.listing.isOpen()) continue;
        std::vector<std::string> folders;
        level.listing.readAhead(ReadAhead::Budget{}.folderBytes, folders);
        level.node = ahead_->adopt(parent, level.listing, idOf(level).device, std::move(folders), i);
        parent = level.node;
    }
}

// Back to the one-thread walk: what the readers read and the walk has not
// taken is dropped, and the walk lists it itself.
void cScanDirectories::Walk::stopReaders() {
    for (std::size_t i = levels_.size(); i-- > 0;) {
        Level& level = levels_[i];
        if (!level.node) continue;
        ahead_->release(*level.node);
        level.node.reset();
    }
    listedHere_ += ahead_->listedByReaders() + ahead_->listedByWalk();
    ahead_.reset();
}

// Every few folders: a walk whose own listings wait for the disk gets
// readers; readers whose listings come back without waiting for it are
// stopped, since they only cost processor time; a walk that still waits for
// its readers gets more, up to what the device is given.
void cScanDirectories::Walk::adapt() {
    const ReaderPolicy& policy = s_.readerPolicy_;
    if (++windowFolders_ < policy.window) return;
    const auto now = std::chrono::steady_clock::now();
    const std::int64_t wall = std::chrono::duration_cast<std::chrono::nanoseconds>(now - windowStart_).count();
    windowStart_ = now;
    windowFolders_ = 0;
    // Where the system does not count the thread's sleeps, the listings'
    // times alone decide.
    bool slept = true;
    if (policy.listingsMustSleep) {
        if (const auto sleeps = platform::threadSleeps()) {
            slept = windowSleeps_ && *sleeps - *windowSleeps_ >= windowWaited_;
            windowSleeps_ = sleeps;
        }
    }
    if (!ahead_) {
        const bool waits = windowListings_ > 0 && windowWaited_ * 4 >= windowListings_ && slept;
        windowListings_ = windowWaited_ = 0;
        if (!waits) return;
        if (mostReaders_ == 0) {
            const std::uint64_t device = levels_.empty() ? 0 : idOf(levels_.front()).device;
            mostReaders_ = policy.most > 0 ? policy.most : platform::rotationalDevice(device).value_or(false) ? 8 : 16;
        }
        startReaders(std::min(policy.first, mostReaders_));
        return;
    }
    windowListings_ = windowWaited_ = 0;
    const ReadAhead::Costs costs = ahead_->takeCosts();
    if (costs.listings > 0 && costs.waited * 16 < costs.listings) {
        stopReaders();
        return;
    }
    const int count = ahead_->readerCount();
    if (costs.walkWaitNanoseconds * 4 > wall && count < mostReaders_) {
        const int more = std::min(count, mostReaders_ - count);
        ahead_->addReaders(more);
        readersUsed_ = std::max(readersUsed_, count + more);
    }
    // The walk has climbed above the levels the readers took over: they
    // take over the levels it stands in now.
    if (!levels_.empty() && !levels_.back().node) adoptLevels();
}

void cScanDirectories::Walk::enterChild(Level& parent) {
    if (s_.cancel_ || tooDeep(levels_.size())) return;
    const char* name = parent.listing.nameCStr();
    // Looked at before it is opened: opening an automount trigger mounts it,
    // and the walk stays on the root's file system (the mount roots decide,
    // not device numbers: a nested btrfs subvolume is walked). Readers look
    // the same way before they open anything.
    std::optional<platform::FolderEntry> entry;
    // Opened straight into the level it will be, if it is pushed.
    DirectoryListing& listing = levels_.spare().listing;
    std::shared_ptr<ReadAhead::Node> node;
    // Readers may use the folder's descriptor until the node is handed back.
    const auto dropChild = [this, &node, &listing] {
        if (node) ahead_->release(*node);
        listing.close();
    };
    if (ahead_ && parent.node) {
        ReadAhead::Taken taken =
            ahead_->take(parent.node, parent.listing.fd(), idOf(parent).device, name, levels_.size());
        entry = taken.entry;
        listing = std::move(taken.listing);
        node = std::move(taken.node);
    } else {
        // One folder in four is timed: enough for the share that waits, at
        // a quarter of the clock reads.
        ++foldersOpened_;
        const bool timed = adaptive_ && foldersOpened_ % 4 == 0;
        const auto started = timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
        if (foldersOpened_ % 32 == 0) mounts_.refreshIfChanged();
        if (mounts_.mustLook(parent.listing.listedInode()))
            entry = platform::lookAtFolderEntry(parent.listing.fd(), name, idOf(parent).device);
        if (!(entry && entry->otherFileSystem)) listing = parent.listing.openChild(name);
        if (listing.isOpen()) ++listedHere_;
        if (timed) {
            // Timed with its first read, where a cold folder waits for the disk.
            const std::size_t bytes = listing.readFirst();
            const std::int64_t took =
                std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started)
                    .count();
            ++windowListings_;
            if (s_.readerPolicy_.waited && s_.readerPolicy_.waited(took, bytes)) ++windowWaited_;
        }
    }
    if (entry && entry->otherFileSystem) {
        dropChild();
        return;
    }
    // Unreadable or gone: still counted and reported below.
    std::optional<FolderId> id;
    if (entry) id = FolderId{entry->device, entry->inode};

    const std::size_t parentLen = path_.size();
    const std::size_t nameStart = (!path_.empty() && path_.back() == '/') ? parentLen : parentLen + 1;
    if (nameStart > parentLen) path_ += '/';
    path_ += parent.listing.name();

    s_.currentFolder_ = path_;
    ++s_.totalFolders_;
    bool remove = false;
    raise(s_.CurrentFolder, std::as_const(path_), s_.cancel_, remove);
    if (remove) {
        s_.folderDeleted_ = platform::removeAt(parent.listing.fd(), name, true);
        if (s_.folderDeleted_) {
            dropChild();
            path_.resize(parentLen);
            return;
        }
    }
    if (!listing.isOpen()) {
        dropChild();
        raise(s_.FolderNotListed, std::as_const(path_));
        path_.resize(parentLen);
        return;
    }
    pushLevel(nameStart, id, std::move(node));
}

// Pushes the spare level, its listing open already.
void cScanDirectories::Walk::pushLevel(std::size_t nameStart, std::optional<FolderId> id,
                                       std::shared_ptr<ReadAhead::Node> node) {
    Level& level = levels_.push();
    level.pathLen = path_.size();
    level.nameStart = nameStart;
    level.id = id;
    level.node = std::move(node);
    ++openCount_;
    boundOpenListings();
}

void cScanDirectories::Walk::boundOpenListings() {
    while (openCount_ > s_.maxOpenListings_) {
        while (firstOpen_ < levels_.size() && !levels_[firstOpen_].listing.isOpen()) ++firstOpen_;
        if (firstOpen_ + 1 >= levels_.size()) return;  // never the level being read
        Level& level = levels_[firstOpen_];
        // Known before it closes: the walk checks it is the same folder when
        // it reopens it.
        idOf(level);
        s_.detachEntry(&level.listing, std::string_view(path_).substr(0, level.pathLen));
        if (level.node) ahead_->suspend(*level.node);
        level.listing.close();
        --openCount_;
        ++firstOpen_;
    }
}

void cScanDirectories::Walk::leaveLevel(bool climbing) {
    const std::size_t index = levels_.size() - 1;
    Level& level = levels_.back();
    if (climbing && index > 0 && !levels_[index - 1].listing.isOpen()) reopenParent(index);
    s_.detachEntry(&level.listing, std::string_view(path_).substr(0, level.pathLen));
    if (level.node) ahead_->release(*level.node);
    if (level.listing.isOpen()) {
        level.listing.close();
        --openCount_;
    }
    path_.resize(index > 0 ? levels_[index - 1].pathLen : 0);
    levels_.pop();
}

void cScanDirectories::Walk::unwindAll() {
    while (!levels_.empty()) leaveLevel(false);
}

// Reopens the closed parent of levels_[childIndex] and reads it up to the
// child's entry, so that the parent goes on with the entry after it. A
// parent that was replaced or renamed meanwhile is left closed: the walk
// passes over the rest of it.
bool cScanDirectories::Walk::reopenParent(std::size_t childIndex) {
    Level& child = levels_[childIndex];
    Level& parent = levels_[childIndex - 1];
    DirectoryListing listing;
    if (child.listing.isOpen()) listing = child.listing.openChild("..");
    const FolderId& parentId = idOf(parent);
    if (!listing.isOpen() || !(folderIdOf(listing) == parentId))
        listing = DirectoryListing::open(path_.substr(0, parent.pathLen));
    if (!listing.isOpen() || !(folderIdOf(listing) == parentId)) return false;
    const std::string_view childName = std::string_view(path_).substr(child.nameStart, child.pathLen - child.nameStart);
    while (listing.next()) {
        if (listing.name() == childName) {
            parent.listing = std::move(listing);
            if (parent.node) ahead_->resume(*parent.node, parent.listing.fd());
            ++openCount_;
            if (firstOpen_ > childIndex - 1) firstOpen_ = childIndex - 1;
            return true;
        }
    }
    return false;
}

// The types' places are matched once a folder, not once a name: the usual
// folder, which none covers, answers at its first look.
inline bool cScanDirectories::Walk::takenBeyond(Level& level, std::string_view name) {
    if (level.beyondCovers == 0) return false;
    const BeyondFilter& beyond = s_.beyond_;
    if (level.beyondCovers < 0) level.beyondCovers = beyond.covers && beyond.takes && beyond.covers(path_) ? 1 : 0;
    return level.beyondCovers == 1 && beyond.takes(path_, name);
}

inline void cScanDirectories::Walk::examineFile(Level& level) {
    if (!level.listing.isFileOrLink()) return;
    // An OR, not an AND: any non-zero mask lets every file through, so the
    // entry's own bits (and a stat) are only needed for a mask of 0.
    if (s_.attributes_ == 0) {
        std::uint32_t bits = level.listing.cheapAttributes();
        if (bits == 0) {
            const platform::FileInfo* info = level.listing.info();
            bits = info ? info->attributes : 0;
        }
        if (bits == 0) return;
    }
    const std::string_view name = level.listing.name();
    bool matched = true;
    if (s_.filterActive_) {
        const auto wanted =
            readersFilter_ == s_.filterGeneration_ ? level.listing.wantedAhead() : DirectoryListing::Wanted::Unknown;
        // The readers' verdict is the filter's alone: a name it turned away
        // is looked at again for the names taken anywhere.
        const FilterMatcher::Taken taken =
            wanted == DirectoryListing::Wanted::Yes ? FilterMatcher::Taken::First : s_.matcher_.classify(name);
        matched = taken == FilterMatcher::Taken::First;
        if (!matched && taken != FilterMatcher::Taken::Second && !takenBeyond(level, name)) return;
    }
    reportFile(level, matched);
}

// Apart from the look at each file, which most files end: that look then
// saves and restores no more than it uses.
void cScanDirectories::Walk::reportFile(Level& level, bool matched) {
    const std::string_view name = level.listing.name();
    s_.matchedFilter_ = matched;
    ++s_.totalFiles_;
    bool remove = false;
    const FolderId& folder = idOf(level);
    s_.currentFileFolder_ = {folder.device, folder.inode};
    s_.currentFileFolderFd_ = level.listing.fd();
    raise(s_.CurrentFile, std::string(name), std::as_const(path_), remove);
    s_.currentFileFolder_ = {};
    s_.currentFileFolderFd_ = -1;
    if (remove) s_.fileDeleted_ = platform::removeAt(level.listing.fd(), level.listing.nameCStr(), false);
}

void cScanDirectories::Walk::waitWhilePaused() {
    s_.scanning_ = false;
    if (ahead_) ahead_->setPaused(true);
    while (s_.paused_) platform::eventPump().waitAndPump();
    if (ahead_) ahead_->setPaused(false);
    s_.scanning_ = true;
}

// ---- cScanDirectories ----------------------------------------------------------------

int cScanDirectories::DefaultReaders() {
    if (const char* env = std::getenv("VV_SCAN_READERS")) {
        char* end = nullptr;
        const long n = std::strtol(env, &end, 10);
        if (end != env && *end == '\0' && n >= 0 && n <= kMostReaders) return int(n);
    }
    // Readers pay only while the walk waits for the disk (a cold cache); on
    // a warm one they cost processor time and shorten nothing. The walk
    // measures which it meets.
    return kAdaptiveReaders;
}

bool cScanDirectories::ReaderPolicy::listingWaited(std::int64_t nanoseconds, std::size_t bytes) {
    // A folder in memory is opened and read in a few microseconds (under
    // 20 for nearly all of them, on a busy machine too), about 10 ns a byte
    // of entries; one read from a disk, even one the host of a virtual
    // machine has in its own cache, takes 40 microseconds or more.
    return nanoseconds > 40'000 + 10 * std::int64_t(bytes);
}

cScanDirectories::cScanDirectories() : readers_(DefaultReaders()) {
    startPath_ = platform::workingFolder();
    snapshot_.name.reserve(256);
}

cScanDirectories::~cScanDirectories() { CancelScanning(); }

void cScanDirectories::setFilter(const std::string& value) {
    const std::string text = value.empty() ? std::string("*") : value;
    filterActive_ = text != "*";
    filter_ = toUpperText(text);
    filterPatterns_.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = filter_.find('|', start);
        filterPatterns_.push_back(filter_.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    matcher_ = FilterMatcher(filterPatterns_, beyond_.anywhere);
    ++filterGeneration_;
}

void cScanDirectories::setBeyondFilter(BeyondFilter beyond) {
    beyond_ = std::move(beyond);
    matcher_ = FilterMatcher(filterPatterns_, beyond_.anywhere);
}

void cScanDirectories::setScanDrives(bool value, std::vector<std::string> drives) {
    scanDrives_ = value;
    driveList_ = std::move(drives);
}

void cScanDirectories::BeginScanning(std::optional<std::string> startPath, std::optional<std::string> filter) {
    if (paused_) {
        ResumeScanning();
        return;
    }
    if (scanning_) return;
    totalFiles_ = 0;
    totalFolders_ = 0;
    foldersListed_ = 0;
    readersUsed_ = 0;
    if (!scanDrives_) {
        if (filter) setFilter(*filter);
        if (startPath) startPath_ = *startPath;
        singleRootScan();
    } else {
        driveScan();
    }
}

void cScanDirectories::singleRootScan() {
    const bool custom = customScan_;
    std::string remembered;
    if (custom) {
        remembered = startPath_;
        startPath_ = platform::specialFolderPath(customScanPath_);
    }
    if (platform::folderExists(startPath_)) {
        cancel_ = false;
        StartWalk(startPath_);
    } else if (errorOnFail_) {
        // The custom scan's StartPath is not put back on this failure.
        throw ScanError(ScanError::kPathNotFound);
    }
    if (custom) startPath_ = remembered;
}

std::vector<std::string> cScanDirectories::drivesToWalk() {
    if (!driveList_.empty()) return driveList_;
    const auto all = platform::logicalDrives(driveSources_);
    if (all.empty()) throw ScanError(ScanError::kNoDrives);
    std::vector<std::string> drives;
    for (const auto& d : all)
        if (DriveClass(d.type) & scanDriveType_) drives.push_back(d.root);
    return drives;
}

void cScanDirectories::driveScan() {
    const std::vector<std::string> drives = drivesToWalk();
    cancel_ = false;
    for (const auto& drive : drives) {
        if (platform::folderExists(drive)) StartWalk(drive);
        else if (errorOnFail_) throw ScanError(ScanError::kPathNotFound);
    }
    raiseDoneScanning();
}

void cScanDirectories::StartWalk(const std::string& root) {
    attributes_ &= ~std::int32_t(platform::attr::Directory);
    scanning_ = true;
    {
        // Idle again however the walk ends; a pause asked for after the last
        // entry ends with the walk instead of swallowing the next start.
        struct EndOfWalk {
            cScanDirectories& s;
            ~EndOfWalk() {
                s.scanning_ = false;
                s.paused_ = false;
            }
        } end{*this};
        Walk walk(*this, platform::resolveStartFolder(root));
        walk.run();
        foldersListed_ += walk.foldersListed();
        readersUsed_ = std::max(readersUsed_, walk.readersUsed());
    }
    if (!scanDrives_) raiseDoneScanning();
}

void cScanDirectories::raiseDoneScanning() { raise(DoneScanning, totalFolders_, totalFiles_); }

void cScanDirectories::CancelScanning() {
    cancel_ = true;
    paused_ = false;
}

void cScanDirectories::PauseScanning() {
    if (scanning_) paused_ = true;
}

void cScanDirectories::ResumeScanning() {
    if (paused_) paused_ = false;
}

int cScanDirectories::PathDepth(std::string_view path) {
    int depth = 0;
    bool inName = false;
    for (char c : path) {
        if (c == '/') {
            inName = false;
        } else if (!inName) {
            inName = true;
            ++depth;
        }
    }
    return depth;
}

std::int32_t cScanDirectories::DriveClass(platform::DriveType type) {
    switch (type) {
    case platform::DriveType::Fixed: return drive_class::Fixed;
    case platform::DriveType::Removable: return drive_class::Removable;
    case platform::DriveType::CdRom: return drive_class::CdRom;
    case platform::DriveType::RamDisk: return drive_class::RamDisk;
    case platform::DriveType::Remote: return drive_class::Remote;
    default: return 0;
    }
}

// ---- the current entry ------------------------------------------------------------------

void cScanDirectories::noteEntry(DirectoryListing& listing) {
    liveEntry_ = &listing;
    if (!listing.entryAtHand()) snapshot_.name.assign(listing.name());
}

void cScanDirectories::detachEntry(DirectoryListing* closing, std::string_view folder) {
    if (liveEntry_ != closing) return;
    liveEntry_ = nullptr;
    // A listing that ended has no name left: its last one was kept when read.
    if (!closing->name().empty()) snapshot_.name.assign(closing->name());
    snapshot_.infoFetched = false;
    snapshot_.info.reset();
    snapshot_.folder.assign(folder);
}

std::string cScanDirectories::CurrentFileScanned() const {
    if (liveEntry_ && !liveEntry_->name().empty()) return std::string(liveEntry_->name());
    return snapshot_.name;
}

const platform::FileInfo* cScanDirectories::currentInfo() {
    if (liveEntry_) return liveEntry_->info();
    if (!snapshot_.infoFetched) {
        snapshot_.infoFetched = true;
        if (!snapshot_.name.empty()) {
            snapshot_.info = platform::statPath(platform::joinPath(snapshot_.folder, snapshot_.name));
            if (snapshot_.info && snapshot_.name[0] == '.') snapshot_.info->attributes |= platform::attr::Hidden;
        }
    }
    return snapshot_.info ? &*snapshot_.info : nullptr;
}

std::uint32_t cScanDirectories::CurrentFileAttribute() {
    const platform::FileInfo* info = currentInfo();
    return info ? info->attributes : 0;
}

std::uint64_t cScanDirectories::CurrentFileSize() {
    // Inside the walk the folder is open: the size alone, asked relative to it.
    if (liveEntry_) return liveEntry_->size();
    const platform::FileInfo* info = currentInfo();
    return info ? info->size : 0;
}

platform::FileIdentity cScanDirectories::CurrentFileIdentity() {
    if (liveEntry_) return liveEntry_->identity();
    const platform::FileInfo* info = currentInfo();
    return info ? info->identity : platform::FileIdentity{};
}

platform::FileTime cScanDirectories::currentTime(std::int32_t mode) {
    const platform::FileInfo* info = currentInfo();
    if (!info) return {};
    switch (mode) {
    case 0: return info->lastWrite;
    case 1: return info->creation.valid ? info->creation : info->lastWrite;
    case 2: return info->lastAccess;
    default: return {};
    }
}

CalendarDate cScanDirectories::CurrentFileDate(std::int32_t Mode) {
    const platform::FileTime t = currentTime(Mode);
    if (!t.valid) return {};
    std::tm local{};
    if (!platform::toLocalTime(t.seconds, local)) return {};
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

TimeOfDay cScanDirectories::CurrentFileTime(std::int32_t Mode) {
    if (Mode == 2) return {};
    const platform::FileTime t = currentTime(Mode);
    if (!t.valid) return {};
    std::tm local{};
    if (!platform::toLocalTime(t.seconds, local)) return {};
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace vv::scan
