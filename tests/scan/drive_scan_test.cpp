/*
 * Checks which drives a scan walks, in what order, and how it ends or fails, without touching the
 * machine's real mounts. The fixture writes a made-up mount table, points the scanner at it and
 * hooks a recorder to the scanner's events. A test then picks drives by class mask or by explicit
 * list, runs BeginScanning, and reads the outcome from the recorded "D " and "END" events or from
 * the ScanError number.
 */
#include "scan/scan_directories.h"
#include "scan_fixture.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using vv::scan::cScanDirectories;
using vv::scan::ScanError;
using namespace vv::scan::testing;
using vv::test::makeDirs;
using vv::test::TempDir;
using vv::test::writeFile;

namespace {

// Five "drives" of different kinds, each a folder holding one junk file,
// described by a mountinfo fixture.
class DriveScan : public ::testing::Test {
protected:
    void SetUp() override {
        std::string mountinfo;
        int id = 20;
        for (auto [name, fs] : kinds) {
            const std::string root = tmp / name;
            makeDirs(root);
            writeFile(root + "/" + name + ".tmp", "x");
            // The counter serves as both mount id and minor number, so each entry has a device of
            // its own: disk is 8:20, cd is 8:21, up to proc at 8:24.
            mountinfo += std::to_string(id) + " 1 8:" + std::to_string(id) + " / " + root + " rw - " + fs +
                         " /dev/fake" + std::to_string(id) + " rw\n";
            ++id;
        }
        writeFile(tmp / "mountinfo", mountinfo);
        vv::platform::DriveSources sources;
        sources.mountinfo = tmp / "mountinfo";
        // Neither this path nor the labels path is ever created, so the host's own disks and
        // labels cannot affect the result.
        sources.sysBlock = tmp / "no-sys-block";
        sources.byLabel = tmp / "no-labels";
        scanner.setDriveSources(sources);
        scanner.setFilter("*.tmp");
        rec.attach(scanner);
    }
    std::vector<std::string> walkedRoots() const {
        std::vector<std::string> roots;
        for (const auto& e : rec.events)
            if (e.rfind("D ", 0) == 0) roots.push_back(e.substr(2 + tmp.path().size() + 1));
        return roots;
    }
    static constexpr std::pair<const char*, const char*> kinds[] = {
        {"disk", "ext4"}, {"cd", "iso9660"}, {"net", "nfs4"}, {"ram", "tmpfs"}, {"proc", "proc"}};
    TempDir tmp;
    cScanDirectories scanner;
    Recorder rec;
};

TEST_F(DriveScan, WalksTheDrivesOfTheChosenClassesAndEndsOnce) {
    struct Case {
        std::int32_t types;
        std::vector<std::string> roots;
    };
    // Roots are expected in path order, not mount table order: cd comes before disk although disk
    // is listed first. A mask of 0 walks nothing but still ends normally with "END 0 0".
    const Case cases[] = {
        {6, {"disk"}},  // the default: fixed and removable
        {2 | 8, {"cd", "disk"}},
        {16 | 32, {"net", "ram"}},
        {0, {}},
        {0x7fffffff, {"cd", "disk", "net", "ram"}},  // proc has no root folder
    };
    for (const auto& c : cases) {
        rec.events.clear();
        scanner.setScanDrives(true);
        scanner.setScanDriveType(c.types);
        // Both arguments must give way to the drive settings: a filter of "ignored" would match
        // none of the .tmp files that the END totals count.
        scanner.BeginScanning(std::string("/ignored"), std::string("ignored"));
        EXPECT_EQ(walkedRoots(), c.roots) << c.types;
        EXPECT_EQ(rec.count("END"), 1);
        EXPECT_EQ(rec.events.back(), "END " + std::to_string(c.roots.size()) + " " + std::to_string(c.roots.size()));
    }
}

TEST_F(DriveScan, AnExplicitDriveListIsWalkedInItsOrderWhateverTheType) {
    scanner.setScanDrives(true, {tmp / "proc", tmp / "cd"});
    // Mask 2 alone would choose disk, which is not in the list; proc, which no mask brings in, is
    // walked because it is named.
    scanner.setScanDriveType(2);
    scanner.BeginScanning();
    EXPECT_EQ(walkedRoots(), (std::vector<std::string>{"proc", "cd"}));
    EXPECT_EQ(rec.events.back(), "END 2 2");
}

TEST_F(DriveScan, NoDrivesIsError17AndAMissingDriveIs76OnlyWhenAsked) {
    writeFile(tmp / "mountinfo", "");
    scanner.setScanDrives(true);
    try {
        scanner.BeginScanning();
        FAIL() << "no error";
    } catch (const ScanError& e) {
        EXPECT_EQ(e.number(), 17);
    }
    // The error comes before any event, so a listener sees neither a folder nor an END.
    EXPECT_TRUE(rec.events.empty());

    scanner.setScanDrives(true, {tmp / "gone", tmp / "disk"});
    scanner.BeginScanning();  // the missing drive is passed over
    EXPECT_EQ(walkedRoots(), std::vector<std::string>{"disk"});
    rec.events.clear();
    scanner.setErrorOnFail(true);
    scanner.setScanDrives(true, {tmp / "disk", tmp / "gone", tmp / "cd"});
    try {
        scanner.BeginScanning();
        FAIL() << "no error";
    } catch (const ScanError& e) {
        EXPECT_EQ(e.number(), 76);
    }
    // The disk walked before the failure stays reported, while cd, listed after the missing drive,
    // is never reached.
    EXPECT_EQ(walkedRoots(), std::vector<std::string>{"disk"});  // stopped at once
    EXPECT_EQ(rec.count("END"), 0);
}

}  // namespace
