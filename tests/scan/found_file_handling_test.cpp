/*
 * Checks how a found path is judged, how a file filter is put together and how the counts kept in
 * the settings move on after a scan. Paths go through both forms of IsFinding, whole and split,
 * which must agree. The statistics steps write settings, record a scan end and read the settings
 * back.
 */
#include "platform/settings.h"
#include "scan/found_file_handling.h"

#include <gtest/gtest.h>

namespace {

using vv::scan::IsFinding;

TEST(FoundFiles, PrefetchRuleAndExceptions) {
    // Exceptions match as plain text in any case, not as whole folders: /windows also covers
    // /Windows2, and U/AB matches across a slash. A .pf file needs prefetch in its path, and its
    // own name can supply it.
    struct Case { const char* path; std::vector<std::string> exceptions; bool finding; } cases[] = {
        {"/WINDOWS/Prefetch/NOTEPAD.EXE-336351A9.pf", {}, true},
        {"/data/report.pf", {}, false},
        {"/prefetch.pf", {}, true},
        {"/Temp/a.PF", {}, false},
        {"/var/PREFETCH/a.Pf", {}, true},
        {"/tmp/x.tmp", {}, true},
        {"/WINDOWS/TEMP/x.tmp", {"/windows"}, false},
        {"/Windows2/a.tmp", {"/windows"}, false},
        {"/home/u/a~b.tmp", {"~"}, false},
        {"/home/u/ab.tmp", {"~"}, true},
        {"/home/u/ab.tmp", {""}, false},
        {"/home/u/ab.tmp", {"zzz", "U/AB"}, false},
        {"/data/report.pf", {"nothing"}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsFinding(c.path, c.exceptions), c.finding) << c.path;
        const std::string_view path = c.path;
        const size_t slash = path.rfind('/');
        EXPECT_EQ(IsFinding(path.substr(0, slash), path.substr(slash + 1), c.exceptions), c.finding)
            << "folder and name apart: " << c.path;
    }
    // The folder ends in .p, so joining the name f to it without a slash would make a.pf and bring
    // in the .pf rule.
    for (const char* name : {"pf", "f", ".pf", "x.pF"})
        EXPECT_EQ(IsFinding("/data/a.p", name, {}), IsFinding(std::string("/data/a.p/") + name, {})) << name;
}

TEST(FoundFiles, FilterComposition) {
    using vv::scan::ComposeFilter;
    EXPECT_EQ(ComposeFilter("*.tmp|*.bak", "*.xyz", "old"), "*.tmp|*.bak|*.xyz");
    EXPECT_EQ(ComposeFilter("*.tmp|*.bak", "", "old"), "*.tmp|*.bak");
    EXPECT_EQ(ComposeFilter("", "*.xyz", "old"), "*.xyz");
    EXPECT_EQ(ComposeFilter("", "", "old"), "old");
}

TEST(FoundFiles, ScanEndStatistics) {
    namespace s = vv::settings;
    s::write(s::TotalScan, "");
    s::write(s::ObjectsFound, "");
    vv::scan::RecordScanEnd(3);
    EXPECT_EQ(s::read(s::TotalScan), "1");
    EXPECT_EQ(s::read(s::ObjectsFound), "3");
    const std::string last = s::read(s::LastScan);
    EXPECT_NE(last.find(" , "), std::string::npos) << last;

    // Text that is no number counts as 0, so the next count is 1; the total keeps its fraction,
    // 2.5 + 4.
    s::write(s::TotalScan, "not a number");
    s::write(s::ObjectsFound, "2.5");
    vv::scan::RecordScanEnd(4);
    EXPECT_EQ(s::read(s::TotalScan), "1");
    EXPECT_EQ(s::read(s::ObjectsFound), "6.5");

    s::write(s::TotalScan, "32767");
    s::write(s::ObjectsFound, "1e20");
    vv::scan::RecordScanEnd(1);
    EXPECT_EQ(s::read(s::TotalScan), "32767") << "the 16-bit count stays at its largest value";
    EXPECT_EQ(s::read(s::ObjectsFound), "1e+20");
}

// The store is a text file anyone can edit: whatever number it holds, the
// next count stays a 16-bit value (turning a huge double into an integer
// directly is undefined behaviour).
TEST(FoundFiles, StoredCountsOutsideTheirRangeAreBroughtBack) {
    // Fractions are dropped before one is added, and values out of range are first brought to the
    // nearest limit: -40000 becomes -32768, then -32767. The top value stays put, and inf and nan
    // count as 0.
    const std::pair<const char*, long long> counts[] = {
        {"41", 42}, {"", 1}, {"junk", 1}, {"-5", -4}, {"7.9", 8}, {"32766", 32767}, {"32767", 32767},
        {"1e300", 32767}, {"-1e300", -32767}, {"-40000", -32767}, {"-32768", -32767}, {"inf", 1}, {"nan", 1},
        {"99999999999999999999", 32767}, {"41.9", 42},
    };
    for (auto [stored, next] : counts) EXPECT_EQ(vv::scan::NextScanCount(stored), next) << stored;
    EXPECT_EQ(vv::scan::NextObjectsFoundText("1.7976931348623157e308", 1LL << 62), "1.79769313486232e+308");
    EXPECT_EQ(vv::scan::NextObjectsFoundText("-inf", 5), "5");
}

}  // namespace
