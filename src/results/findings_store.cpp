#include "results/findings_store.h"

#include <cstdint>
#include <cstring>
#include <functional>

namespace vv::results {

namespace {

// Every store takes its generations from here: findings of different stores
// and of different series never share an id.
std::uint32_t g_lastGeneration = 0;

}  // namespace

TextArena::Ref TextArena::add(std::string_view text) {
    if (blocks_.empty() || used_ + text.size() > blocks_.back().capacity) {
        // A text longer than a block gets a block of its own size.
        const std::size_t capacity = text.size() > kBlockSize ? text.size() : kBlockSize;
        blocks_.push_back(Block{std::make_unique_for_overwrite<char[]>(capacity), capacity});
        used_ = 0;
    }
    Block& block = blocks_.back();
    if (!text.empty()) std::memcpy(block.data.get() + used_, text.data(), text.size());
    const Ref ref{std::uint32_t(blocks_.size() - 1), std::uint32_t(used_), std::uint32_t(text.size())};
    used_ += text.size();
    return ref;
}

void TextArena::clear() {
    blocks_.clear();
    used_ = 0;
}

std::size_t TextArena::bytesReserved() const {
    std::size_t total = blocks_.capacity() * sizeof(Block);
    for (const Block& b : blocks_) total += b.capacity;
    return total;
}

FindingsStore::FindingsStore() : generation_(++g_lastGeneration) {}

bool FindingsStore::append(std::string_view folder, std::string_view name, std::uint64_t size,
                           const platform::FileIdentity& identity, int type, bool onlyCopy) {
    if (count_ >= kMaxFindings) return false;
    if (type < 0 || type > 255) return false;
    const std::uint32_t folderIndex = internFolder(folder, identity.device);
    const TextArena::Ref nameRef = texts_.add(name);
    // A name that does not fit the record would be read back as another one.
    if (nameRef.block >= (1u << 24) || nameRef.offset >= (1u << 31)) return false;
    if (count_ % kRecordsPerBlock == 0) records_.push_back(std::make_unique_for_overwrite<Record[]>(kRecordsPerBlock));
    const Record record{nameRef.block,  std::uint32_t(type),  nameRef.offset, onlyCopy ? 1u : 0u, nameRef.length,
                        folderIndex,    size,                 identity.inode, identity.changed};
    // Copied whole: assigned field by field, the bit fields would be merged
    // into what the slot held before, a read of memory never touched yet
    // that stalls every append.
    std::memcpy(&records_.back()[count_ % kRecordsPerBlock], &record, sizeof record);
    ++count_;
    return true;
}

platform::FileIdentity FindingsStore::identity(Index i) const {
    const Record& r = record(i);
    return {folders_[r.folder].device, r.inode, r.changed, r.size};
}

scan::FoundFile FindingsStore::file(Index i) const {
    scan::FoundFile file{std::string(name(i)), fileSize(i), std::string(folder(i)), identity(i)};
    file.type = record(i).type;
    file.onlyCopy = record(i).onlyCopy != 0;
    return file;
}

std::uint32_t FindingsStore::internFolder(std::string_view folder, std::uint64_t device) {
    // The walk reports the files of one folder one after another.
    if (!folders_.empty() && lastDevice_ == device && lastFolderText_ == folder) return lastFolder_;
    const std::uint32_t index = findFolder(folder, device);
    lastFolder_ = index;
    lastFolderText_.assign(folder);
    lastDevice_ = device;
    return index;
}

std::uint32_t FindingsStore::findFolder(std::string_view folder, std::uint64_t device) {
    if ((folders_.size() + 1) * 2 > folderSlots_.size()) growFolderIndex();
    const std::size_t mask = folderSlots_.size() - 1;
    for (std::size_t slot = std::hash<std::string_view>{}(folder) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = folderSlots_[slot];
        if (entry == 0) {
            folders_.push_back(Folder{texts_.add(folder), device});
            folderSlots_[slot] = std::uint32_t(folders_.size());
            return std::uint32_t(folders_.size() - 1);
        }
        if (isFolder(entry - 1, folder, device)) return entry - 1;
    }
}

void FindingsStore::growFolderIndex() {
    std::vector<std::uint32_t> slots(folderSlots_.empty() ? 64 : folderSlots_.size() * 2, 0);
    const std::size_t mask = slots.size() - 1;
    for (std::uint32_t i = 0; i < folders_.size(); ++i) {
        std::size_t slot = std::hash<std::string_view>{}(texts_.get(folders_[i].text)) & mask;
        while (slots[slot] != 0) slot = (slot + 1) & mask;
        slots[slot] = i + 1;
    }
    folderSlots_.swap(slots);
}

void FindingsStore::clear() {
    records_.clear();
    count_ = 0;
    texts_.clear();
    folders_.clear();
    folderSlots_.clear();
    lastFolder_ = 0;
    lastFolderText_.clear();
    lastDevice_ = 0;
    generation_ = ++g_lastGeneration;
}

std::size_t FindingsStore::bytesReserved() const {
    return records_.capacity() * sizeof(void*) + records_.size() * kRecordsPerBlock * sizeof(Record) +
           texts_.bytesReserved() + folders_.capacity() * sizeof(Folder) +
           folderSlots_.capacity() * sizeof(std::uint32_t);
}

}  // namespace vv::results
