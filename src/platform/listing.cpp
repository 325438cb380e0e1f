// What a DirectoryListing is beyond the system it lists on: its life and its
// moves. Each platform's twin (listing_posix.cpp, listing_win32.cpp) holds
// how it opens, reads and closes a folder.
#include "platform/files.h"

#include <utility>

namespace vv::platform {

DirectoryListing::~DirectoryListing() { close(); }

DirectoryListing::DirectoryListing(DirectoryListing&& other) noexcept { *this = std::move(other); }

DirectoryListing& DirectoryListing::operator=(DirectoryListing&& other) noexcept {
    if (this != &other) {
        close();
        dir_ = std::exchange(other.dir_, nullptr);
        name_ = std::exchange(other.name_, {});
        type_ = other.type_;
        listedInode_ = other.listedInode_;
        infoFetched_ = other.infoFetched_;
        info_ = std::move(other.info_);
        sizeFetched_ = other.sizeFetched_;
        size_ = other.size_;
        identity_ = other.identity_;
        wanted_ = other.wanted_;
        atHand_ = std::exchange(other.atHand_, false);
    }
    return *this;
}

}  // namespace vv::platform
