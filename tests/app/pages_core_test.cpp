// The plain parts of the "Status" and drive list pages.
#include "scan/drive_list.h"
#include "platform/settings.h"
#include "app/statistics.h"
#include "support/drive_fixture.h"
#include "support/test_env.h"

#include <gtest/gtest.h>


namespace {

using vv::test::TempDir;
using vv::test::writeFile;

class DrivePage : public ::testing::Test {
protected:
    // Runs before each test on a fresh fixture object, so no test sees another's mount table.
    // Whether a disk is removable comes from the flag in the disk list: false for sda, true for
    // sdb.
    void SetUp() override {
        // Hard disks "/" and "/data", a CD, a network share, a USB stick, /proc.
        sources = vv::test::writeDriveFixture(
            dir.path(),
            "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
            "23 22 8:2 / /data rw - xfs /dev/sda2 rw\n"
            "24 22 11:0 / /media/cd ro - iso9660 /dev/sr0 ro\n"
            "25 22 0:50 / /net rw - nfs4 srv:/x rw\n"
            "26 22 8:17 / /media/usb rw - vfat /dev/sdb1 rw\n"
            "27 22 0:5 / /proc rw - proc proc rw\n",
            {{"sda", false, {"sda1", "sda2"}}, {"sdb", true, {"sdb1"}}},
            {{"DATA", "sda2"}});
    }
    TempDir dir;
    vv::platform::DriveSources sources;
};

TEST_F(DrivePage, ListsOnlyFixedDrivesWithTheirNames) {
    auto rows = vv::scan::FillDriveList(sources);
    // Two of the six mounts remain; ASSERT, because the rows are indexed below.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].drive, "/");
    EXPECT_EQ(rows[0].typeName, "Fixed Drive");
    EXPECT_EQ(rows[0].fileSystemName, "ext4");
    EXPECT_EQ(rows[1].drive, "/data");
    // The name comes from the label given to sda2.
    EXPECT_EQ(rows[1].volumeName, "DATA");
    EXPECT_EQ(rows[1].fileSystemName, "xfs");
}

TEST_F(DrivePage, NamesEveryDriveType) {
    struct Case { const char* drive; const char* type; } cases[] = {
        {"/", "Fixed Drive"}, {"/media/cd", "CD"}, {"/net", "Network Drive"},
        {"/media/usb", "CD"}, {"/proc", ""}, {"/nowhere", ""},
    };
    // The stick on the removable disk gets the same type name as the CD. A mount that is no drive,
    // such as /proc, and a path not in the table both give an empty name.
    for (auto& c : cases) EXPECT_EQ(vv::scan::DriveInfo(c.drive, sources).typeName, c.type) << c.drive;
    auto cd = vv::scan::DriveInfo("/media/cd", sources);
    EXPECT_EQ(cd.fileSystemName, "") << "only fixed drives are asked for volume information";
}

TEST(StatusPage, FirstStartShowsNowAndZerosThenClearingStoresZeros) {
    TempDir dir;
    namespace s = vv::settings;
    // A store as on a first start (other tests of this program may have written).
    for (const auto* setting : {&s::TotalScan, &s::ObjectsFound, &s::LastScan}) s::write(*setting, "");
    auto shown = vv::app::StatisticsForDisplay();
    // The date changes from run to run, so the test only asks that something other than "0" is
    // shown.
    EXPECT_FALSE(shown.lastScan.empty());
    EXPECT_NE(shown.lastScan, "0");
    EXPECT_EQ(shown.objectsFound, "0");
    EXPECT_EQ(shown.totalScans, "0");

    s::write(s::TotalScan, "7");
    s::write(s::ObjectsFound, "123");
    s::write(s::LastScan, "hand edited");
    shown = vv::app::StatisticsForDisplay();
    EXPECT_EQ(shown.lastScan, "hand edited") << "shown as stored";
    EXPECT_EQ(shown.objectsFound, "123");

    writeFile(dir / "Dustvane.Log", "[X]...\r\n");
    // Clearing removes the log and stores "0", which differs from the empty value of a first
    // start: empty shows the present date, "0" stays "0".
    vv::app::ClearStatistics(dir / "Dustvane.Log");
    EXPECT_FALSE(vv::test::exists(dir / "Dustvane.Log"));
    shown = vv::app::StatisticsForDisplay();
    EXPECT_EQ(shown.lastScan, "0") << "a cleared last scan is not replaced by the date";
    EXPECT_EQ(shown.objectsFound, "0");
    EXPECT_EQ(shown.totalScans, "0");

    vv::app::ClearStatistics(dir / "Dustvane.Log");  // no log: no complaint
    // Reads the store itself, since the display shows "0" for an empty value too.
    EXPECT_EQ(s::read(s::TotalScan), "0");
}

}  // namespace
