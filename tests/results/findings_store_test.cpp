// The findings store both result lists read, and the rows of one list over it.
#include "results/findings_store.h"
#include "results/list_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using vv::results::FindingsStore;
using vv::results::ListRows;

TEST(FindingsStore, GivesBackEveryFindingAcrossBlocksWithFoldersHeldOnce) {
    FindingsStore store;
    // Enough findings to fill several record blocks and text blocks, folders
    // revisited after others (a folder's files come in more than one run),
    // names that are not UTF-8, an empty name and a name longer than a block;
    // each with its identity, the second half on another device (a folder
    // name seen on two devices is two folders: its files' device goes with it).
    const std::string longName(300 * 1024, 'n');
    std::vector<vv::scan::FoundFile> expected;
    for (int i = 0; i < 40000; ++i) {
        const std::string folder = "/data/d" + std::to_string((i / 7) % 500);
        std::string name = "f" + std::to_string(i) + (i % 3 ? ".tmp" : "\xff\xfe.old");
        if (i == 5) name.clear();
        if (i == 30001) name = longName;
        const std::uint64_t size = std::uint64_t(i) * 4099;
        const vv::platform::FileIdentity identity{i < 20000 ? 2049u : 2050u, std::uint64_t(i) + 1,
                                                  std::int64_t(i) * 1000000007, size};
        expected.push_back({name, size, folder, identity});
        // Which type listed it, and whether it may be the only copy, decide
        // how it leaves: they must come back as they went in.
        expected.back().type = i % 256;
        expected.back().onlyCopy = i % 5 == 0;
        ASSERT_TRUE(store.append(folder, name, size, identity, expected.back().type, expected.back().onlyCopy));
    }
    ASSERT_EQ(store.size(), expected.size());
    EXPECT_EQ(store.folderCount(), 1000u);
    for (std::uint32_t i = 0; i < expected.size(); ++i) {
        const vv::scan::FoundFile f = store.file(i);
        ASSERT_EQ(f.name, expected[i].name) << i;
        ASSERT_EQ(f.folder, expected[i].folder) << i;
        ASSERT_EQ(f.size, expected[i].size) << i;
        ASSERT_EQ(f.identity, expected[i].identity) << i;
        ASSERT_EQ(f.type, expected[i].type) << i;
        ASSERT_EQ(f.onlyCopy, expected[i].onlyCopy) << i;
    }
}

TEST(FindingsStore, EveryEmptyingStartsAGenerationNoOtherStoreHas) {
    FindingsStore a, b;
    EXPECT_NE(a.generation(), b.generation());
    a.append("/x", "one", 1);
    const auto first = a.generation();
    a.clear();
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.folderCount(), 0u);
    EXPECT_NE(a.generation(), first);
    EXPECT_NE(a.generation(), b.generation());
    a.append("/y", "two", 2);
    EXPECT_EQ(a.file(0).folder, "/y");
    EXPECT_EQ(a.file(0).name, "two");
}

// The gap buffer against a plain vector, through the moves a removal makes
// (top to bottom, skipping unticked rows) and through random ones. The rows
// are many times the size of one step of the storage's growth, so rows and
// the gap cross those steps in both directions.
TEST(ListRows, BehavesLikeAPlainListUnderEveryKindOfChange) {
    for (const bool walk : {true, false}) {
        SCOPED_TRACE(walk ? "a removal's walk" : "random changes");
        ListRows rows;
        std::vector<std::pair<std::uint32_t, bool>> model;
        std::mt19937 random(7);
        std::uint32_t next = 0;
        auto same = [&] {
            ASSERT_EQ(rows.size(), model.size());
            for (std::size_t i = 0; i < model.size(); ++i) {
                ASSERT_EQ(rows.finding(i), model[i].first) << i;
                ASSERT_EQ(rows.checked(i), model[i].second) << i;
                ASSERT_EQ(rows.rowOf(model[i].first), std::int64_t(i));
            }
        };
        for (int i = 0; i < 3000; ++i) {
            rows.append(next);
            model.push_back({next, false});
            next += 1 + random() % 3;  // the other list's findings lie between
        }
        for (std::size_t i = 0; i < model.size(); i += 2) {
            rows.setChecked(i, true);
            model[i].second = true;
        }
        std::size_t position = 0;
        for (int step = 0; step < 4000 && !model.empty(); ++step) {
            const unsigned what = random() % 10;
            if (what == 0) {  // a finding arrives during the removal
                rows.append(next);
                model.push_back({next, false});
                next += 2;
            } else if (what == 1) {  // a tick or untick somewhere
                const std::size_t at = random() % model.size();
                const bool on = random() % 2;
                rows.setChecked(at, on);
                model[at].second = on;
            } else {
                std::size_t at;
                if (walk) {
                    while (position < model.size() && !model[position].second) ++position;
                    if (position >= model.size()) break;
                    at = position;
                } else {
                    at = random() % model.size();
                }
                rows.erase(at);
                model.erase(model.begin() + std::ptrdiff_t(at));
            }
            if (step % 500 == 0) same();
        }
        same();
        EXPECT_EQ(rows.rowOf(next + 5), -1);
        if (!model.empty()) {
            rows.setAllChecked(true);
            for (auto& m : model) m.second = true;
            same();
        }
        rows.clear();
        EXPECT_TRUE(rows.empty());
        EXPECT_EQ(rows.rowOf(0), -1);
    }
}

}  // namespace
