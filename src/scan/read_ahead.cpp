#include "scan/read_ahead.h"

#include <chrono>
#include <utility>

namespace vv::scan {

using platform::DirectoryListing;

struct ReadAhead::Node {
    enum class State { Pending, Listing, Ready, Taken, Dropped };
    // A folder outlives what is pending below it: it drops that first.
    Node* parent = nullptr;
    std::string name;
    std::size_t level = 0;
    // Place among the parent's sub-folders: the listing's i-th one at
    // (2i + 1) << 32, one the walk found past what was read ahead just before
    // the next listed one, each such with a number of its own.
    std::uint64_t index = 0;
    std::uint32_t foundByWalk = 0;
    State state = State::Pending;
    int fd = -1;  // the folder's descriptor while readers may use it
    std::uint64_t device = 0;
    int pins = 0;  // readers listing a sub-folder of this one right now
    std::optional<platform::FolderEntry> entry;
    DirectoryListing listing;  // until taken
    std::size_t bytes = 0;
    std::vector<std::shared_ptr<Node>> children;  // sub-folders in listing order
    std::size_t cursor = 0;                       // the next one the walk will ask for
};

// Whether the walk gets to `a` before `b` (depth-first, each folder's
// sub-folders in listing order).
bool ReadAhead::WalkOrder::operator()(const std::shared_ptr<Node>& a, const std::shared_ptr<Node>& b) const {
    const Node* x = a.get();
    const Node* y = b.get();
    while (x->level > y->level) x = x->parent;
    while (y->level > x->level) y = y->parent;
    if (x == y) return a->level < b->level;
    while (x->parent != y->parent) {
        x = x->parent;
        y = y->parent;
    }
    return x->index < y->index;
}

ReadAhead::ReadAhead(Budget budget, std::int64_t deepestLevel) : budget_(budget), deepestLevel_(deepestLevel) {
    readers_.reserve(std::size_t(budget_.readers));
    for (int i = 0; i < budget_.readers; ++i) readers_.emplace_back([this] { readerLoop(); });
}

ReadAhead::~ReadAhead() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    work_.notify_all();
    for (auto& t : readers_) t.join();
    // What is left closes with its nodes.
    pending_.clear();
}

std::shared_ptr<ReadAhead::Node> ReadAhead::adopt(const std::shared_ptr<Node>& parent, DirectoryListing& listing,
                                                  std::uint64_t device, std::vector<std::string> folders,
                                                  std::size_t level) {
    auto node = std::make_shared<Node>();
    node->parent = parent.get();
    node->level = level;
    node->index = 0;  // before every sub-folder of the parent still to come
    std::vector<std::shared_ptr<Node>> children = makeChildren(*node, std::move(folders));
    std::lock_guard lock(mutex_);
    node->state = Node::State::Taken;
    node->fd = listing.fd();
    node->device = device;
    addChildren(node, std::move(children));
    return node;
}

void ReadAhead::addReaders(int count) {
    std::lock_guard lock(mutex_);
    for (int i = 0; i < count; ++i) readers_.emplace_back([this] { readerLoop(); });
}

int ReadAhead::readerCount() const {
    std::lock_guard lock(mutex_);
    return int(readers_.size());
}

ReadAhead::Costs ReadAhead::takeCosts() {
    std::lock_guard lock(mutex_);
    return std::exchange(costs_, Costs{});
}

// Folders deeper than this are listed by the walk itself: the order of two
// pending folders is found by climbing to their common parent, so on a chain
// thousands of levels deep each comparison would climb thousands of levels
// (a 10,000-level chain made a scan of "/" five times slower). Real trees
// seldom go past a few dozen levels, where read-ahead pays.
constexpr std::size_t kReadAheadLevels = 64;

// The nodes of `node`'s sub-folders, made before the lock is taken: they are
// the readers' only allocations a folder besides the listing itself.
std::vector<std::shared_ptr<ReadAhead::Node>> ReadAhead::makeChildren(Node& node,
                                                                       std::vector<std::string> folders) const {
    std::vector<std::shared_ptr<Node>> children;
    if (deepestLevel_ >= 0 && std::int64_t(node.level) + 1 > deepestLevel_) return children;
    if (node.level + 1 > kReadAheadLevels) return children;
    children.reserve(folders.size());
    for (auto& name : folders) {
        auto child = std::make_shared<Node>();
        child->parent = &node;
        child->name = std::move(name);
        child->level = node.level + 1;
        child->index = std::uint64_t(2 * children.size() + 1) << 32;
        children.push_back(std::move(child));
    }
    return children;
}

void ReadAhead::addChildren(const std::shared_ptr<Node>& node, std::vector<std::shared_ptr<Node>> children) {
    node->children = std::move(children);
    // Nothing is pending below a folder just listed, so its sub-folders follow
    // one another in the walk's order: each goes in right after the one
    // before, with two comparisons instead of a search from the top.
    auto at = pending_.end();
    for (const auto& child : node->children) {
        at = at == pending_.end() ? pending_.insert(child).first : pending_.insert(std::next(at), child);
    }
    for (std::size_t i = 0; i < node->children.size() && i < readers_.size(); ++i) work_.notify_one();
}

bool ReadAhead::mayStart() const {
    return !paused_ && !pending_.empty() && heldListings_ < budget_.listings && heldBytes_ < budget_.bytes;
}

// Readers that stopped on a full budget wake when half of it is free again,
// not at every listing taken: one wake-up for many listings.
void ReadAhead::noteTaken(const Node& node) {
    const bool wasFull = heldListings_ >= budget_.listings || heldBytes_ >= budget_.bytes;
    --heldListings_;
    heldBytes_ -= node.bytes;
    if (wasFull) full_ = true;
    if (full_ && heldListings_ <= budget_.listings / 2 && heldBytes_ <= budget_.bytes / 2) {
        full_ = false;
        work_.notify_all();
    }
}

void ReadAhead::readerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [this] { return stop_ || mayStart(); });
        if (stop_) return;
        // The first pending folder in the walk's order: the nearest ahead.
        std::shared_ptr<Node> node = *pending_.begin();
        pending_.erase(pending_.begin());
        Node* parent = node->parent;
        if (parent->fd < 0) continue;  // suspended: pending again when resumed
        node->state = Node::State::Listing;
        ++parent->pins;
        std::vector<std::shared_ptr<Node>> children = list(*node, parent->fd, parent->device, lock);
        --parent->pins;
        node->state = Node::State::Ready;
        ++heldListings_;
        heldBytes_ += node->bytes;
        // Only a folder opened counts as listed: an unreadable one is tried
        // again by the walk when it gets there.
        if (node->listing.isOpen()) ++listedByReaders_;
        addChildren(node, std::move(children));
        // Only the walk waits on `changed_`, and only for one folder at a
        // time: waking it for every listing made cost a futex call and a
        // switch of threads a folder.
        if (awaited_ == node.get() || awaited_ == parent) changed_.notify_one();
    }
}

// Looks at, opens and reads ahead `node`'s folder with the lock released;
// the parent's descriptor stays open meanwhile (pinned, or the walk's own).
std::vector<std::shared_ptr<ReadAhead::Node>> ReadAhead::list(Node& node, int parentFd, std::uint64_t parentDevice,
                                                               std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    const auto started = std::chrono::steady_clock::now();
    std::optional<platform::FolderEntry> entry = platform::lookAtFolderEntry(parentFd, node.name.c_str(), parentDevice);
    DirectoryListing listing;
    std::vector<std::string> folders;
    if (entry && !entry->otherFileSystem) {
        listing = DirectoryListing::openChildAt(parentFd, node.name.c_str());
        if (listing.isOpen()) listing.readAhead(budget_.folderBytes, folders, budget_.sizeWanted);
    }
    const bool waited =
        budget_.waited && budget_.waited(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                             std::chrono::steady_clock::now() - started)
                                             .count(),
                                         listing.bytesAhead());
    std::vector<std::shared_ptr<Node>> children = makeChildren(node, std::move(folders));
    lock.lock();
    ++costs_.listings;
    costs_.waited += waited;
    node.entry = entry;
    node.fd = listing.fd();
    node.device = entry ? entry->device : 0;
    node.bytes = listing.bytesAhead();
    node.listing = std::move(listing);
    return children;
}

// The walk waits for a reader to be done with `node`; readers wake it only
// when that is the folder they were on.
template <class Done>
void ReadAhead::awaitReader(const Node& node, std::unique_lock<std::mutex>& lock, Done done) {
    if (done()) return;
    const auto started = std::chrono::steady_clock::now();
    awaited_ = &node;
    if (!budget_.whileWaiting) {
        changed_.wait(lock, done);
    } else {
        while (!changed_.wait_for(lock, std::chrono::milliseconds(5), done)) {
            lock.unlock();
            budget_.whileWaiting();
            lock.lock();
        }
    }
    awaited_ = nullptr;
    costs_.walkWaitNanoseconds +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started).count();
}

void ReadAhead::waitUnpinned(Node& node, std::unique_lock<std::mutex>& lock) {
    awaitReader(node, lock, [&node] { return node.pins == 0; });
}

// Drops what was read ahead below `node`: its descriptor is about to close.
void ReadAhead::dropChildren(Node& node, std::unique_lock<std::mutex>& lock) {
    node.fd = -1;
    waitUnpinned(node, lock);
    for (auto& child : node.children) {
        switch (child->state) {
        case Node::State::Ready:
            noteTaken(*child);
            dropChildren(*child, lock);
            child->listing.close();
            child->state = Node::State::Dropped;
            break;
        case Node::State::Pending:
            pending_.erase(child);
            child->state = Node::State::Dropped;
            break;
        default: break;  // taken ones the walk releases itself
        }
    }
    node.children.clear();
}

ReadAhead::Taken ReadAhead::take(const std::shared_ptr<Node>& parent, int parentFd, std::uint64_t parentDevice,
                                 const char* name, std::size_t level) {
    std::unique_lock lock(mutex_);
    std::shared_ptr<Node> node;
    if (parent) {
        auto& kids = parent->children;
        for (std::size_t i = parent->cursor; i < kids.size(); ++i) {
            if (kids[i]->name == name) {
                // Taken already: the folder lists the name twice (it changed
                // while the walk reopened it); the walk lists it again.
                if (kids[i]->state != Node::State::Taken && kids[i]->state != Node::State::Dropped) node = kids[i];
                parent->cursor = i + 1;
                break;
            }
        }
        if (node && node->state == Node::State::Pending) pending_.erase(node);
    }
    if (node) {
        awaitReader(*node, lock, [&node] { return node->state != Node::State::Listing; });
        if (node->state == Node::State::Ready) {
            noteTaken(*node);
            node->state = Node::State::Taken;
            Taken taken{node->entry, std::move(node->listing), node};
            lock.unlock();
            // Gone, unreadable or on another file system cost one more look;
            // a folder read earlier must not have changed since.
            const bool stands = taken.entry && (taken.entry->otherFileSystem ||
                                                (taken.listing.isOpen() &&
                                                 platform::folderUnchangedSince(taken.listing.fd(), *taken.entry)));
            if (stands) return taken;
            lock.lock();
            dropChildren(*node, lock);
            lock.unlock();
            taken.listing.close();
            lock.lock();
        }
    } else {
        node = std::make_shared<Node>();
        node->name = name;
        node->level = level;
        if (parent) {
            node->parent = parent.get();
            node->index = (std::uint64_t(2 * parent->cursor) << 32) + ++parent->foundByWalk;
        }
    }
    // Listed here: no reader has started on it, or what one read is stale.
    node->state = Node::State::Listing;
    node->cursor = 0;
    std::vector<std::shared_ptr<Node>> children = list(*node, parentFd, parentDevice, lock);
    if (node->listing.isOpen()) ++listedByWalk_;
    node->state = Node::State::Taken;
    addChildren(node, std::move(children));
    Taken taken{node->entry, std::move(node->listing), node};
    return taken;
}

void ReadAhead::suspend(Node& node) {
    std::unique_lock lock(mutex_);
    node.fd = -1;
    waitUnpinned(node, lock);
}

void ReadAhead::resume(Node& node, int fd) {
    std::lock_guard lock(mutex_);
    node.fd = fd;
    bool any = false;
    for (std::size_t i = node.cursor; i < node.children.size(); ++i) {
        if (node.children[i]->state == Node::State::Pending) {
            pending_.insert(node.children[i]);
            any = true;
        }
    }
    if (any) work_.notify_all();
}

void ReadAhead::release(Node& node) {
    std::unique_lock lock(mutex_);
    dropChildren(node, lock);
    node.state = Node::State::Dropped;
}

void ReadAhead::setPaused(bool paused) {
    {
        std::lock_guard lock(mutex_);
        paused_ = paused;
    }
    if (!paused) work_.notify_all();
}

std::size_t ReadAhead::listedByReaders() const {
    std::lock_guard lock(mutex_);
    return listedByReaders_;
}

std::size_t ReadAhead::listedByWalk() const {
    std::lock_guard lock(mutex_);
    return listedByWalk_;
}

}  // namespace vv::scan
