#include "app/settings.h"
#include "scan/found_file_handling.h"

#include <gtest/gtest.h>

namespace {

using vv::scan::IsFinding;

TEST(FoundFiles, PrefetchRuleAndExceptions) {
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

TEST(FoundFiles, AStoredCountOutOfRangeIsClampedBothWays) {
    namespace s = vv::settings;
    const std::pair<const char*, const char*> cases[] = {
        {"1e30", "32767"}, {"-1e30", "-32768"}, {"99999999999999999999", "32767"},
        {"-40000", "-32768"}, {"-32768", "-32767"}, {"41.9", "42"}, {"inf", "1"},
    };
    for (const auto& [stored, written] : cases) {
        s::write(s::TotalScan, stored);
        vv::scan::RecordScanEnd(0);
        EXPECT_EQ(s::read(s::TotalScan), written) << stored;
    }
}

}  // namespace
