// The one rule both front ends ask: which entries the walk reports are
// findings, rule by rule and in its order, with a clock the test sets.
#include "scan/finding_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vv::platform::FileTime;
using vv::scan::FindingRules;

constexpr std::int64_t kNow = 1'800'000'000;
constexpr std::int64_t kDay = 86400;

TEST(FindingRules, EachRuleInItsOrderAndTheTimeReadOnlyWhenNeeded) {
    FindingRules rules({"/no/dpkg", "/no/diversions", "", {}});
    rules.setClock([] { return kNow; });
    rules.setExceptions(std::vector<std::string>{"KEEP", "/home/me/project/*"});
    rules.setKeep([](const std::string& folder, const std::string&) { return folder == "/srv/kept"; });
    rules.setAgeDays(30);
    rules.startScan();

    struct Case {
        const char* folder;
        const char* name;
        std::int64_t changedDaysAgo;  // < 0: the time cannot be read
        bool finding;
        bool timeRead;
        const char* why;
    };
    const Case cases[] = {
        {"/var/tmp", "old.tmp", 40, true, true, "old enough"},
        {"/var/tmp", "new.tmp", 29, false, true, "too young"},
        {"/var/tmp", "edge.tmp", 30, true, true, "exactly the age counts"},
        {"/var/tmp", "gone.tmp", -1, false, true, "a time that cannot be read is not old"},
        {"/var/tmp", "boot.pf", 40, false, false, ".pf outside Prefetch"},
        {"/win/PREFETCH", "boot.pf", 40, true, true, ".pf inside Prefetch, any case"},
        {"/home/me/keep/sub", "a.tmp", 40, false, false, "an exception text anywhere in the path"},
        {"/home/me/project/build", "a.tmp", 40, false, false, "a folder exception covers what is below"},
        {"/home/me/project2", "a.tmp", 40, true, true, "and nothing beside it"},
        {"/srv/kept", "a.tmp", 40, false, false, "the caller's keep"},
    };
    for (const Case& c : cases) {
        bool read = false;
        const auto lastWrite = [&] {
            read = true;
            if (c.changedDaysAgo < 0) return FileTime{};
            return FileTime{kNow - c.changedDaysAgo * kDay, 0, true};
        };
        EXPECT_EQ(rules.passesBeforePackages(c.folder, c.name, lastWrite), c.finding) << c.why;
        EXPECT_EQ(read, c.timeRead) << c.why;
    }

    // Off: any age, and no time is read.
    rules.setAgeDays(0);
    rules.startScan();
    bool read = false;
    EXPECT_TRUE(rules.passesBeforePackages("/var/tmp", "new.tmp", [&] {
        read = true;
        return FileTime{kNow, 0, true};
    }));
    EXPECT_FALSE(read);
}

// The exceptions list is asked for every entry: an exception added while a
// scan runs applies to what it finds next.
TEST(FindingRules, AnExceptionAddedDuringTheScanAppliesAtOnce) {
    FindingRules rules({"/no/dpkg", "/no/diversions", "", {}});
    std::vector<std::string> list;
    rules.setExceptions([&list]() -> const std::vector<std::string>& { return list; });
    rules.startScan();
    const auto never = [] { return FileTime{}; };
    EXPECT_TRUE(rules.passesBeforePackages("/tmp/a", "x.tmp", never));
    list.push_back("/tmp/a/*");
    EXPECT_FALSE(rules.passesBeforePackages("/tmp/a", "x.tmp", never));
    EXPECT_TRUE(rules.passesBeforePackages("/tmp/b", "x.tmp", never));
}

}  // namespace
