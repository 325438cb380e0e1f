// The findings of a scan series, held once for both result lists.
//
// A million findings must fit in well under 100 MB, and adding one must cost
// the same whether the store holds ten or ten million. So a finding is a
// 40-byte record in fixed-size blocks (growth never copies what is already
// there), its name is packed into large text blocks, and its folder is
// stored once per folder: the files of one folder share that text and the
// device of their identity.
#pragma once

#include "scan/found_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vv::results {

// Text blocks that only grow: a text never moves once added, so the views
// handed out stay valid until clear().
class TextArena {
public:
    struct Ref {
        std::uint32_t block = 0, offset = 0, length = 0;
    };
    Ref add(std::string_view text);
    std::string_view get(Ref ref) const {
        return {blocks_[ref.block].data.get() + ref.offset, ref.length};
    }
    void clear();
    std::size_t bytesReserved() const;

private:
    static constexpr std::size_t kBlockSize = 256 * 1024;
    struct Block {
        std::unique_ptr<char[]> data;
        std::size_t capacity = 0;
    };
    std::vector<Block> blocks_;
    std::size_t used_ = 0;  // of the last block
};

class FindingsStore {
public:
    using Index = std::uint32_t;
    // Findings are numbered from 0 in the order they were added. The lists
    // keep a check mark beside each number, so one bit is spared.
    static constexpr Index kMaxFindings = Index(1) << 31;

    FindingsStore();

    // Adds a finding; false (and nothing added) once kMaxFindings are held.
    // `type` and `onlyCopy` are scan::FoundFile's: which type listed the file
    // decides how it leaves and where the per-type summary counts it.
    bool append(std::string_view folder, std::string_view name, std::uint64_t size,
                const platform::FileIdentity& identity = {}, int type = 0, bool onlyCopy = false);
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    std::string_view name(Index i) const { return texts_.get(nameOf(record(i))); }
    std::string_view folder(Index i) const { return texts_.get(folders_[record(i).folder].text); }
    std::uint64_t fileSize(Index i) const { return record(i).size; }
    int type(Index i) const { return record(i).type; }
    platform::FileIdentity identity(Index i) const;
    scan::FoundFile file(Index i) const;
    // How many distinct folders the findings lie in.
    std::size_t folderCount() const { return folders_.size(); }

    // Drops every finding. Each emptying starts a new generation, and no two
    // stores of the process share one, so an id made of (generation, index)
    // never names a finding of another store or of an earlier series.
    void clear();
    std::uint32_t generation() const { return generation_; }

    // Memory held for findings, texts and the folder index (for benchmarks).
    std::size_t bytesReserved() const;

private:
    // The type and the flags ride in bits the name's place leaves free: text
    // blocks are 256 kB (a name's offset needs 18 bits) and 2^24 of them
    // hold more names than kMaxFindings can have. The record stays 40 bytes.
    struct Record {
        std::uint32_t nameBlock : 24, type : 8;
        std::uint32_t nameOffset : 31, onlyCopy : 1;
        std::uint32_t nameLength;
        std::uint32_t folder;
        std::uint64_t size;  // also the size of the identity
        std::uint64_t inode;
        std::int64_t changed;
    };
    // A folder as findings share it: its text and the device its files are on
    // (one folder name seen on two devices, across remounts, is two folders).
    struct Folder {
        TextArena::Ref text;
        std::uint64_t device;
    };
    static_assert(sizeof(Record) == 40, "a million findings must stay well under 100 MB");
    static constexpr std::size_t kRecordsPerBlock = 16384;
    static TextArena::Ref nameOf(const Record& r) { return {r.nameBlock, r.nameOffset, r.nameLength}; }
    const Record& record(Index i) const { return records_[i / kRecordsPerBlock][i % kRecordsPerBlock]; }
    std::uint32_t internFolder(std::string_view folder, std::uint64_t device);
    // The folder's index; a folder not seen before is added.
    std::uint32_t findFolder(std::string_view folder, std::uint64_t device);
    bool isFolder(std::uint32_t index, std::string_view folder, std::uint64_t device) const {
        return folders_[index].device == device && texts_.get(folders_[index].text) == folder;
    }
    void growFolderIndex();

    std::vector<std::unique_ptr<Record[]>> records_;
    std::size_t count_ = 0;
    TextArena texts_;
    std::vector<Folder> folders_;
    // Open addressing over folders_, 0 = free slot, otherwise folder + 1.
    // Only asked when a finding's folder differs from the one before it.
    std::vector<std::uint32_t> folderSlots_;
    std::uint32_t lastFolder_ = 0;
    // lastFolder_'s text and device, asked for every finding: a copy here is
    // at hand where the one in the text blocks has gone cold.
    std::string lastFolderText_;
    std::uint64_t lastDevice_ = 0;
    std::uint32_t generation_;
};

}  // namespace vv::results
