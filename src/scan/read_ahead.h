// Reader threads that open and list folders ahead of a walk.
//
// The walk stays the only one to raise events, in its own order; the readers
// only make the listings it will ask for next ready beforehand: of the
// sub-folders of folders already listed, always the one the walk gets to
// first. A budget (listings held, bytes held, hence descriptors) bounds how
// far ahead they go.
//
// Every folder is listed once, by a reader or, when the walk gets there
// first, by the walk itself. A listing that a reader made is checked when the
// walk takes it: a folder that changed since (entries added or removed,
// renamed, removed) is listed again, so the walk sees it as it is when it
// gets there, as a walk without readers would.
//
// Descriptors: a reader opens a child relative to its parent's descriptor,
// which the walk owns once it has taken the parent. The walk hands it back
// with suspend() or release() before closing it; both wait until no reader
// is using it.
#pragma once

#include "platform/files.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vv::scan {

class ReadAhead {
public:
    struct Budget {
        int readers = 2;
        std::size_t listings = 128;           // held and not taken yet, each with its descriptor
        std::size_t bytes = 16u << 20;        // of entries held and not taken yet
        std::size_t folderBytes = 256u << 10; // read ahead of one folder; the walk reads the rest
        // Files and links whose sizes are read with their folder: the walk's
        // findings, whose sizes it would otherwise ask for one by one.
        std::function<bool(std::string_view)> sizeWanted;
        // Whether a listing that took `nanoseconds` (look, open and first
        // read of `bytes`) waited for the disk; empty: none is counted.
        std::function<bool(std::int64_t nanoseconds, std::size_t bytes)> waited;
        // Called on the walk's thread every few milliseconds while it waits
        // for a reader (a window lets its events run).
        std::function<void()> whileWaiting;
    };

    // What the listings since the last call cost: how many were made (by
    // readers and the walk), how many of those waited for the disk, and how
    // long the walk waited for readers.
    struct Costs {
        std::size_t listings = 0;
        std::size_t waited = 0;
        std::int64_t walkWaitNanoseconds = 0;
    };

    struct Node;
    // A sub-folder as the walk takes it: how it looked before it was opened
    // (nullopt when it was gone), its listing (closed when it could not be
    // opened or is on another file system) and its node, to be handed back.
    struct Taken {
        std::optional<platform::FolderEntry> entry;
        platform::DirectoryListing listing;
        std::shared_ptr<Node> node;
    };

    // Folders below `deepestLevel` (the root is level 0; negative: no limit)
    // are never listed: the walk does not go there.
    ReadAhead(Budget budget, std::int64_t deepestLevel);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The root: its listing, opened and read ahead by the walk, whose
    // sub-folders the readers may now list.
    std::shared_ptr<Node> adoptRoot(platform::DirectoryListing& listing, std::uint64_t device,
                                    std::vector<std::string> folders) {
        return adopt(nullptr, listing, device, std::move(folders), 0);
    }
    // A folder the walk has open already, at `level`, below `parent` (null
    // for the first one adopted), with the sub-folders it lists from where
    // the walk is now: readers started in the middle of a walk take over the
    // levels the walk stands in, from the shallowest down. Nodes adopted
    // below another come before its sub-folders not yet walked.
    std::shared_ptr<Node> adopt(const std::shared_ptr<Node>& parent, platform::DirectoryListing& listing,
                                std::uint64_t device, std::vector<std::string> folders, std::size_t level);

    // More reader threads (from the walk's thread only).
    void addReaders(int count);
    int readerCount() const;
    Costs takeCosts();

    // The sub-folder `name` of `parent` (open as `parentFd`, null when the
    // walk lists that folder on its own), at `level`. Waits for a reader that
    // is listing it right now; lists it here when no reader has started.
    Taken take(const std::shared_ptr<Node>& parent, int parentFd, std::uint64_t parentDevice, const char* name,
               std::size_t level);

    // The walk is about to close the descriptor of `node`'s folder for a
    // while (resume() gives it a new one) or for good (release(): what was
    // read ahead below it and not taken is dropped).
    void suspend(Node& node);
    void resume(Node& node, int fd);
    void release(Node& node);

    // While paused, readers start no new folder.
    void setPaused(bool paused);

    // Folders listed by readers, and by the walk itself (tests, tools).
    std::size_t listedByReaders() const;
    std::size_t listedByWalk() const;

private:
    void readerLoop();
    bool mayStart() const;
    void noteTaken(const Node& node);
    std::vector<std::shared_ptr<Node>> list(Node& node, int parentFd, std::uint64_t parentDevice,
                                            std::unique_lock<std::mutex>& lock);
    std::vector<std::shared_ptr<Node>> makeChildren(Node& node, std::vector<std::string> folders) const;
    void addChildren(const std::shared_ptr<Node>& node, std::vector<std::shared_ptr<Node>> children);
    void dropChildren(Node& node, std::unique_lock<std::mutex>& lock);
    void waitUnpinned(Node& node, std::unique_lock<std::mutex>& lock);
    template <class Done>
    void awaitReader(const Node& node, std::unique_lock<std::mutex>& lock, Done done);

    const Budget budget_;
    const std::int64_t deepestLevel_;
    mutable std::mutex mutex_;
    std::condition_variable work_;     // readers wait for something to list
    std::condition_variable changed_;  // a listing is ready, a descriptor free
    const Node* awaited_ = nullptr;    // what the walk waits for on `changed_`
    struct WalkOrder {
        bool operator()(const std::shared_ptr<Node>& a, const std::shared_ptr<Node>& b) const;
    };
    std::set<std::shared_ptr<Node>, WalkOrder> pending_;  // found, not listed yet
    std::size_t heldListings_ = 0;
    std::size_t heldBytes_ = 0;
    std::size_t listedByReaders_ = 0;
    std::size_t listedByWalk_ = 0;
    Costs costs_;
    bool full_ = false;  // readers wait for room in the budget
    bool paused_ = false;
    bool stop_ = false;
    std::vector<std::thread> readers_;
};

}  // namespace vv::scan
