/*
 * Checks folder listings, drive lists and special folder paths. The listing tests build real
 * folders, read none, part or all of a listing ahead, then walk it with next() and compare what
 * comes out. Most drive tests feed logicalDrives() a made-up mount table, disk list and label
 * folder, which the fixture writes to a temporary folder and single tests replace before they ask
 * again. The special folder tests change state shared by the whole process, the environment and
 * the application folder, and put it back at their end because later tests depend on it.
 */
#include "platform/files.h"
#include "support/drive_fixture.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sched.h>
#include <set>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vp = vv::platform;
using vv::test::TempDir;
using vv::test::writeFile;

namespace {

// name -> cheap attribute bits, for every entry of a listing except . and ..
std::map<std::string, std::uint32_t> listAll(vp::DirectoryListing& l) {
    // This uses the listing up: it goes on from the current entry to the end. A name that came
    // twice would collapse into one key, so the tests that look for repeats collect names in a
    // multiset or a vector instead.
    std::map<std::string, std::uint32_t> seen;
    while (l.next()) {
        if (l.name() == "." || l.name() == "..") continue;
        seen[std::string(l.name())] = l.cheapAttributes();
    }
    return seen;
}

// A name of every length from 1 to 255 bytes ends at every place of its
// record's padding: each is listed whole, read as it goes and read ahead,
// and "." and ".." as themselves.
TEST(DirectoryListing, NamesOfEveryLengthAreListedWhole) {
    TempDir dir;
    std::set<std::string> expected{".", ".."};
    for (std::size_t length = 1; length <= 255; ++length) {
        // The letter changes with the length and the last byte is Z, so a name cut short or run
        // into its neighbour matches no expected one. Length 3 gives "ddZ", length 1 just "Z".
        std::string name(length, char('a' + length % 26));
        name.back() = 'Z';
        writeFile(dir / name, "");
        expected.insert(name);
    }
    for (const bool ahead : {false, true}) {
        auto listing = vp::DirectoryListing::open(dir.path());
        if (ahead) {
            std::vector<std::string> folders;
            // The names add up to 1 + 2 + ... + 255 = 32640 bytes, so a limit of one megabyte
            // leaves ample room for the whole folder.
            listing.readAhead(1 << 20, folders);
        }
        std::set<std::string> seen;
        while (listing.next()) seen.insert(std::string(listing.name()));
        EXPECT_EQ(seen, expected) << (ahead ? "read ahead" : "read as it goes");
    }
}

// Read ahead in part or whole, a listing gives every entry once, the same
// as one read as it goes, and names the sub-folders among what it held.
TEST(DirectoryListing, ReadAheadThenGoesOnWhereTheReadsStopped) {
    TempDir dir;
    // The names alone take 85890 bytes, so a limit of 40000 has to stop part way, while 2^30 takes
    // in everything.
    for (int i = 0; i < 3000; ++i) writeFile(dir / ("file-with-a-longish-name-" + std::to_string(i)), "");
    for (int i = 0; i < 6; ++i) vv::test::makeDirs(dir / ("sub" + std::to_string(i)));
    auto plain = vp::DirectoryListing::open(dir.path());
    const auto expected = listAll(plain);
    // 3000 files and 6 folders; listAll leaves out "." and "..".
    ASSERT_EQ(expected.size(), 3006u);
    for (std::size_t maxBytes : {std::size_t(1), std::size_t(40000), std::size_t(1) << 30}) {
        auto listing = vp::DirectoryListing::open(dir.path());
        std::vector<std::string> folders;
        const bool whole = listing.readAhead(maxBytes, folders);
        EXPECT_EQ(whole, maxBytes > 1000000) << maxBytes;
        // Even a limit of 1 byte must read something ahead.
        EXPECT_GT(listing.bytesAhead(), 0u);
        // After a partial read the number of folders named depends on the order in which the file
        // system returns its entries, so the count is only fixed when the whole listing was read.
        if (whole) {
            EXPECT_EQ(folders.size(), 6u);
        }
        // at() throws for a name that is not in the plain listing. Since listAll drops "." and
        // "..", naming either of them as a sub-folder would fail here too.
        for (const auto& f : folders) EXPECT_EQ(expected.at(f), vp::attr::Directory) << f;
        // A multiset keeps repeats, so an entry given both from the part read ahead and again by a
        // later read shows up as a count of 2.
        std::multiset<std::string> names;
        while (listing.next())
            if (listing.name() != "." && listing.name() != "..") names.insert(std::string(listing.name()));
        EXPECT_EQ(names.size(), expected.size()) << maxBytes;
        for (const auto& [name, bits] : expected) EXPECT_EQ(names.count(name), 1u) << name;
        // Walking to the end uses up all that was read ahead.
        EXPECT_EQ(listing.bytesAhead(), 0u);
    }
}

// Readers that take over a walk read ahead a listing the walk is in the
// middle of, first read (readFirst) or partly read ahead already: the
// sub-folders still to come are all named, once, and next() goes on with the
// entry after the current one.
TEST(DirectoryListing, ReadAheadInTheMiddleNamesTheSubFoldersStillToCome) {
    TempDir dir;
    for (int i = 0; i < 2000; ++i) writeFile(dir / ("file-with-a-longish-name-" + std::to_string(i)), "");
    for (int i = 0; i < 40; ++i) vv::test::makeDirs(dir / ("sub" + std::to_string(i)));
    for (int earlier : {0, 1}) {  // 1: part of the listing was read ahead before
        // Positions at the start, just after the first entry, and well inside the 2042 entries.
        for (int walked : {0, 1, 700, 1500}) {
            SCOPED_TRACE(std::to_string(earlier) + " " + std::to_string(walked));
            auto listing = vp::DirectoryListing::open(dir.path());
            std::vector<std::string> before;
            if (earlier) listing.readAhead(1, before);
            else EXPECT_GT(listing.readFirst(), 0u);
            std::vector<std::string> seen;
            // The count is tested before next() is called. The other way round, the last test
            // would step over one entry and lose it from `seen`.
            for (int i = 0; i < walked && listing.next(); ++i) seen.emplace_back(listing.name());
            // A new list, not `before`: a sub-folder that an earlier read already named must be
            // named again here if the walk has not reached it yet.
            std::vector<std::string> folders;
            EXPECT_TRUE(listing.readAhead(std::size_t(1) << 30, folders));
            // Filled only from entries after the walk's position, so a folder already passed must
            // be missing from `folders` as well.
            std::set<std::string> toCome;
            while (listing.next()) {
                seen.emplace_back(listing.name());
                if (listing.isDirectory() && listing.name() != "." && listing.name() != "..")
                    toCome.insert(std::string(listing.name()));
            }
            // 2000 files, 40 folders, "." and "..". The vector's size shows that nothing is
            // missing or extra, and the set's size below that nothing is repeated.
            EXPECT_EQ(seen.size(), 2042u) << "every entry once";
            EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 2042u);
            EXPECT_EQ(std::set<std::string>(folders.begin(), folders.end()), toCome);
            // The set comparison above hides repeats; equal sizes rule them out.
            EXPECT_EQ(folders.size(), toCome.size());
        }
    }
}

// The sizes of the names a walk wants are read with the folder; the others
// are asked for when the walk gets there. Growing every file after the read
// ahead tells the two apart.
TEST(DirectoryListing, SizesOfWantedNamesAreReadAheadWithTheFolder) {
    TempDir dir;
    // Every third file is wanted: entry-0.tmp, entry-1.dat, entry-2.dat, entry-3.tmp and so on.
    const auto entry = [&dir](int i) { return dir / ("entry-" + std::to_string(i) + (i % 3 ? ".dat" : ".tmp")); };
    for (int i = 0; i < 400; ++i) writeFile(entry(i), std::string(std::size_t(i), 'x'));
    // The link is wanted for its own name, although the name it points to is not.
    symlink("entry-1.dat", (dir / "link.tmp").c_str());
    vv::test::makeDirs(dir / "sub.tmp");
    const auto wanted = [](std::string_view name) { return name.ends_with(".tmp"); };
    auto listing = vp::DirectoryListing::open(dir.path());
    std::vector<std::string> folders;
    ASSERT_TRUE(listing.readAhead(std::size_t(1) << 20, folders, wanted));
    // "sub.tmp" passes the name test too, but as a folder it belongs in this list and gets no
    // verdict.
    EXPECT_EQ(folders, std::vector<std::string>{"sub.tmp"});
    // Each file is now exactly 1000 bytes larger than when the folder was read. entry-3.tmp must
    // still report 3, while entry-4.dat, which is not wanted, must report 1004.
    for (int i = 0; i < 400; ++i) writeFile(entry(i), std::string(std::size_t(i) + 1000, 'y'));
    int readAhead = 0, link = 0;
    using Wanted = vp::DirectoryListing::Wanted;
    while (listing.next()) {
        const std::string name(listing.name());
        // The verdict given with the folder, for files and links alone.
        const bool judged = name != "." && name != ".." && name != "sub.tmp";
        EXPECT_EQ(listing.wantedAhead(), !judged ? Wanted::Unknown : wanted(name) ? Wanted::Yes : Wanted::No) << name;
        if (name == "link.tmp") {
            // A link's own size (the length of what it points to), never its target's.
            EXPECT_EQ(listing.size(), std::string("entry-1.dat").size());
            ++link;
        }
        if (!name.starts_with("entry-")) continue;
        // stoull stops at the first character that is no digit, so "12.tmp" gives 12, which is
        // also the size the file was first written with.
        const std::uint64_t before = std::stoull(name.substr(6));
        if (wanted(name)) {
            EXPECT_EQ(listing.size(), before) << name << " was read with the folder";
            ++readAhead;
        } else {
            EXPECT_EQ(listing.size(), before + 1000) << name << " is asked for as the walk gets there";
        }
    }
    // The multiples of 3 from 0 to 399 number 399 / 3 + 1 = 134. Counting them makes sure the
    // checks in the loop really ran.
    EXPECT_EQ(readAhead, 134);
    EXPECT_EQ(link, 1);

    // Past what was read ahead, and in a listing read ahead without a
    // judge, nothing is known.
    TempDir big;
    for (int i = 0; i < 3000; ++i) writeFile(big / ("file-" + std::to_string(i) + ".tmp"), "");
    for (const bool withJudge : {true, false}) {
        SCOPED_TRACE(withJudge);
        auto partly = vp::DirectoryListing::open(big.path());
        folders.clear();
        // A limit of 1 byte must end before the 3000 entries do, or there would be no part left
        // whose verdict is unknown. The empty std::function stands for a listing without a judge.
        ASSERT_FALSE(partly.readAhead(1, folders, withJudge ? wanted : std::function<bool(std::string_view)>{}));
        std::map<Wanted, int> verdicts;
        while (partly.next())
            if (partly.name().starts_with("file-")) ++verdicts[partly.wantedAhead()];
        // Every file here ends in .tmp, so the judge can never say No: an entry is either judged
        // Yes or not judged at all.
        EXPECT_EQ(verdicts[Wanted::Unknown] + verdicts[Wanted::Yes], 3000);
        EXPECT_EQ(verdicts[Wanted::No], 0);
        if (withJudge) {
            EXPECT_GT(verdicts[Wanted::Yes], 0);
            EXPECT_GT(verdicts[Wanted::Unknown], 0);
        } else {
            EXPECT_EQ(verdicts[Wanted::Yes], 0);
        }
    }
}

TEST(DirectoryListing, ListsEntriesWithCheapAttributes) {
    TempDir dir;
    writeFile(dir / "file.tmp", "abc");
    writeFile(dir / ".hidden", "");
    vv::test::makeDirs(dir / "sub");
    symlink("sub", (dir / "link").c_str());
    writeFile(dir / "caf\xe9\n", "x");  // not UTF-8, with a newline

    auto listing = vp::DirectoryListing::open(dir.path());
    ASSERT_TRUE(listing.isOpen());
    auto seen = listAll(listing);
    // Checked before the lookups below, because operator[] adds a zero entry for a name that is
    // missing, and zero is just what the link is expected to have.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen["file.tmp"], vp::attr::Archive);
    EXPECT_EQ(seen[".hidden"], vp::attr::Archive | vp::attr::Hidden);
    EXPECT_EQ(seen["sub"], vp::attr::Directory);
    EXPECT_EQ(seen["link"], 0u) << "a link to a folder is not a folder";
    EXPECT_EQ(seen.count("caf\xe9\n"), 1u);
}

TEST(DirectoryListing, FetchesMetadataOnDemand) {
    TempDir dir;
    writeFile(dir / "data.bin", std::string(1234, 'x'));
    auto listing = vp::DirectoryListing::open(dir.path());
    // The loop stops at the wanted entry or at the end of the listing; the ASSERT below tells the
    // two apart.
    while (listing.next() && listing.name() != "data.bin") {}
    ASSERT_EQ(listing.name(), "data.bin");
    const vp::FileInfo* info = listing.info();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->size, 1234u);
    EXPECT_TRUE(info->lastWrite.valid);
    // The file has just been written, so its time must be close to now. A minute of slack allows
    // for a slow machine, yet still catches a wrong epoch or unit.
    EXPECT_NEAR(double(info->lastWrite.seconds), double(time(nullptr)), 60.0);
    EXPECT_EQ(info->attributes & vp::attr::Archive, vp::attr::Archive);
    // The same pointer twice means that the second call did not build a new result for the same
    // entry.
    EXPECT_EQ(info, listing.info()) << "fetched once per entry";
}

TEST(DirectoryListing, SparseFileReportsFull64BitSize) {
    TempDir dir;
    int fd = ::open((dir / "big").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // Only the length is set and no data is written, so the test needs hardly any disk space. 5
    // GiB is 5368709120, more than 32 bits can hold; a size cut to 32 bits would come out as 1
    // GiB. The LL suffix keeps the shift itself from overflowing an int.
    ASSERT_EQ(ftruncate(fd, 5LL << 30), 0);
    ::close(fd);
    auto info = vp::statPath(dir / "big");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->size, 5ULL << 30);
}

TEST(DirectoryListing, ReadOnlyBitFollowsOwnerWriteBit) {
    TempDir dir;
    writeFile(dir / "ro", "");
    // The attribute has to come from the mode bits. Asking whether this process may write would
    // give another answer when the tests run as root.
    chmod((dir / "ro").c_str(), 0444);
    auto info = vp::statPath(dir / "ro");
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->attributes & vp::attr::ReadOnly);
}

TEST(DirectoryListing, OpensChildrenRelativeToParentAndNeverFollowsLinks) {
    TempDir dir;
    vv::test::makeDirs(dir / "a/b");
    writeFile(dir / "a/b/deep", "");
    // The link leads to a folder that exists, so the refusal below can only be due to its being a
    // link.
    symlink((dir / "a").c_str(), (dir / "link").c_str());

    auto root = vp::DirectoryListing::open(dir.path());
    auto a = root.openChild("a");
    ASSERT_TRUE(a.isOpen());
    auto b = a.openChild("b");
    ASSERT_TRUE(b.isOpen());
    EXPECT_EQ(listAll(b).count("deep"), 1u);
    EXPECT_FALSE(root.openChild("link").isOpen());
    EXPECT_FALSE(root.openChild("missing").isOpen());
    // The sub-folder lies on the same file system as its parent, so both report the same device.
    EXPECT_EQ(root.device(), a.device());
}

TEST(DirectoryListing, MissingOrFileIsNotOpened) {
    TempDir dir;
    writeFile(dir / "f", "");
    EXPECT_FALSE(vp::DirectoryListing::open(dir / "nope").isOpen());
    EXPECT_FALSE(vp::DirectoryListing::open(dir / "f").isOpen());
    EXPECT_TRUE(vp::folderExists(dir.path()));
    EXPECT_FALSE(vp::folderExists(dir / "f"));
    EXPECT_FALSE(vp::folderExists(dir / "nope"));
    // An empty path is no folder; it must not be taken for the current one.
    EXPECT_FALSE(vp::folderExists(""));
}

// ---- drives ---------------------------------------------------------------------

class DriveFixture : public ::testing::Test {
protected:
    // \040 in the mount table and \x20 in a label link's name both stand for a space, each in its
    // own source's way of escaping. /srv/data has the same device number as /home, 8:2, but a root
    // below "/", which marks it as a bind mount. The last line has no separator and must be
    // skipped without spoiling the others.
    void SetUp() override {
        // The machine: ext4 root, ext4 /home, a USB stick, a CD, an NFS share,
        // a tmpfs, /proc, and a bind mount of /home's file system.
        sources = vv::test::writeDriveFixture(
            dir.path(),
            "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
            "23 22 0:21 / /proc rw,nosuid shared:12 - proc proc rw\n"
            "24 22 8:2 / /home rw,relatime shared:2 - ext4 /dev/sda2 rw\n"
            "25 22 8:17 / /media/usb\\040stick rw shared:3 - vfat /dev/sdb1 rw\n"
            "26 22 11:0 / /media/cdrom ro shared:4 - iso9660 /dev/sr0 ro\n"
            "27 22 0:50 / /mnt/share rw shared:5 - nfs4 server:/export rw\n"
            "28 22 0:30 / /tmp rw shared:6 - tmpfs tmpfs rw\n"
            "29 22 8:2 /user/data /srv/data rw shared:2 - ext4 /dev/sda2 rw\n"
            "garbage line without separator\n",
            {{"sda", false, {"sda1", "sda2"}}, {"sdb", true, {"sdb1"}}, {"sr0", true, {}}},
            {{"MY\\x20STICK", "sdb1"}, {"home", "sda2"}});
    }
    // The files that `sources` names lie in this folder, so a test can rewrite "mountinfo" here
    // and the next call to logicalDrives reads the new table.
    TempDir dir;
    vp::DriveSources sources;
};

TEST_F(DriveFixture, ListsEachFileSystemOnceWithTypeLabelAndName) {
    auto drives = vp::logicalDrives(sources);
    std::vector<std::string> roots;
    for (auto& d : drives) roots.push_back(d.root);
    // Of the eight readable lines /proc drops out as no drive and /srv/data as a second view of
    // /home's file system. The rest come sorted by mount point: the CD precedes the stick,
    // although the table has them the other way round.
    EXPECT_EQ(roots, (std::vector<std::string>{"/", "/home", "/media/cdrom", "/media/usb stick", "/mnt/share", "/tmp"}));

    std::map<std::string, vp::LogicalDrive> by;
    for (auto& d : drives) by[d.root] = d;
    EXPECT_EQ(by["/"].type, vp::DriveType::Fixed);
    EXPECT_EQ(by["/home"].type, vp::DriveType::Fixed);
    EXPECT_EQ(by["/home"].label, "home");
    EXPECT_EQ(by["/media/usb stick"].type, vp::DriveType::Removable);
    EXPECT_EQ(by["/media/usb stick"].label, "MY STICK");
    EXPECT_EQ(by["/media/usb stick"].fileSystem, "vfat");
    EXPECT_EQ(by["/media/cdrom"].type, vp::DriveType::CdRom);
    EXPECT_EQ(by["/mnt/share"].type, vp::DriveType::Remote);
    EXPECT_EQ(by["/tmp"].type, vp::DriveType::RamDisk);
    // No label link leads to sda1, so its label stays empty.
    EXPECT_EQ(by["/"].label, "");

    auto fixed = std::count_if(drives.begin(), drives.end(), [](auto& d) { return d.type == vp::DriveType::Fixed; });
    // "/" and "/home". Counting the bind mount as well would make it three.
    EXPECT_EQ(fixed, 2);
    // /proc is mounted, yet asking for its type gives the same answer as a path that holds no
    // drive.
    EXPECT_EQ(vp::driveType("/proc", sources), vp::DriveType::NoRootDir);
    EXPECT_EQ(vp::driveType("/mnt/share", sources), vp::DriveType::Remote);
}

TEST_F(DriveFixture, LaterMountOnSameMountPointHidesEarlierOne) {
    // Mount 31 has mount 30 as its parent and the same mount point, so it lies on top: whoever
    // opens /data sees the tmpfs, and the ext4 below cannot be reached by that path.
    writeFile(dir / "mountinfo",
              "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
              "30 22 0:40 / /data rw - ext4 /dev/sda2 rw\n"
              "31 30 0:41 / /data rw - tmpfs tmpfs rw\n");
    auto drives = vp::logicalDrives(sources);
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[1].root, "/data");
    EXPECT_EQ(drives[1].type, vp::DriveType::RamDisk);
}

// One drive per file system and mount root: btrfs subvolume mounts of one
// device are drives of their own; bind mounts of a sub-folder never hide the
// real mount, whatever their mount points sort like, and are no drives while
// it is visible; a bind-mounted single file never is a drive.
TEST_F(DriveFixture, SubvolumesAreDrivesAndBindMountsNeverHideTheRealMount) {
    writeFile(dir / "hosts", "127.0.0.1 localhost\n");
    const std::string fileMount = dir / "hosts";
    // On 0:31 the roots /@, /@home and /@snap lie side by side, while /aaa shows a folder inside
    // /@home. On 8:2 the whole file system is mounted twice, and /a-www shows a part of it. On 8:3
    // the whole is mounted nowhere, so /volume, whose root encloses that of /volume-inner, is the
    // widest view there is.
    writeFile(dir / "mountinfo",
              "22 1 0:31 /@ / rw - btrfs /dev/sda1 rw,ssd,subvolid=256,subvol=/@\n"
              "23 22 0:31 /@home /home rw - btrfs /dev/sda1 rw,ssd,subvolid=257,subvol=/@home\n"
              "24 22 0:31 /@home/ann/shared /aaa rw - btrfs /dev/sda1 rw,ssd,subvolid=257,subvol=/@home\n"
              "25 22 8:2 /srv/www /a-www rw - ext4 /dev/sda2 rw\n"
              "26 22 8:2 / /data rw - ext4 /dev/sda2 rw\n"
              "27 22 8:2 / /data-again rw - ext4 /dev/sda2 rw\n"
              "28 22 8:3 /containers/x/_data /volume rw - ext4 /dev/sda3 rw\n"
              "29 22 8:3 /containers/x/_data/inner /volume-inner rw - ext4 /dev/sda3 rw\n"
              "30 22 8:2 /etc/hosts " + fileMount + " rw - ext4 /dev/sda2 rw\n"
              "31 22 0:31 /@snap /snapshots rw - btrfs /dev/sda1 rw,subvolid=300,subvol=/@snap\n");
    std::vector<std::string> roots;
    for (auto& d : vp::logicalDrives(sources)) roots.push_back(d.root);
    // /aaa and /a-www sort before the real mounts they belong to, so simply keeping the first
    // mount of each device would pick the wrong ones. Of the two equal mounts /data and
    // /data-again one remains.
    EXPECT_EQ(roots, (std::vector<std::string>{"/", "/data", "/home", "/snapshots", "/volume"}))
        << "a bind mount stands for its file system only where nothing encloses it (/volume)";
}

// LVM and LUKS volumes are mounted as /dev/mapper/NAME, a link to ../dm-N,
// while their label links lead to ../../dm-N: both sides resolved meet.
TEST_F(DriveFixture, LabelsOfDeviceMapperVolumesAreFound) {
    const std::string dev = dir / "dev";
    vv::test::makeDirs(dev + "/mapper");
    vv::test::makeDirs(dev + "/disk/by-label");
    writeFile(dev + "/dm-0", "");
    writeFile(dev + "/dm-1", "");
    // Seen from mapper/, "../dm-0" is dev/dm-0; seen from disk/by-label/, "../../dm-0" is the same
    // file. Comparing the link texts, or the mount source with the link's target unresolved, would
    // find no match.
    ASSERT_EQ(::symlink("../dm-0", (dev + "/mapper/vg-root").c_str()), 0);
    ASSERT_EQ(::symlink("../dm-1", (dev + "/mapper/luks-home").c_str()), 0);
    ASSERT_EQ(::symlink("../../dm-0", (dev + "/disk/by-label/System").c_str()), 0);
    ASSERT_EQ(::symlink("../../dm-1", (dev + "/disk/by-label/Home\\x20Files").c_str()), 0);
    writeFile(dir / "mountinfo", "22 1 254:0 / / rw - ext4 " + dev + "/mapper/vg-root rw\n"
                                 "23 22 254:1 / /home rw - xfs " + dev + "/mapper/luks-home rw\n");
    sources.byLabel = dev + "/disk/by-label";
    auto drives = vp::logicalDrives(sources);
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].label, "System");
    EXPECT_EQ(drives[1].label, "Home Files");
    // The fixture's disk list knows only sda, sdb and sr0. A volume that is not in it counts as
    // fixed, not as removable.
    EXPECT_EQ(drives[1].type, vp::DriveType::Fixed);
}

// Where /dev/disk/by-label is missing (containers, systems without udev), the
// labels of local disks come from their file systems; remote, optical, RAM
// and FUSE mounts are never asked. Where the folder is there, nothing is asked.
std::vector<std::string>* g_labelQuestions = nullptr;
// Stands in for reading a label from a mounted file system and notes who was asked. It writes
// through g_labelQuestions without a check, so the pointer has to be set before any call that can
// end up here.
std::string recordedLabel(const std::string& mountPoint) {
    g_labelQuestions->push_back(mountPoint);
    return "label of " + mountPoint;
}

TEST_F(DriveFixture, WithoutTheLabelFolderLocalDisksTellTheirOwnLabels) {
    std::vector<std::string> asked;
    g_labelQuestions = &asked;
    // The first call still uses the fixture's label folder. /, /tmp and others have no label
    // there, and even so nobody may be asked.
    sources.fileSystemLabel = recordedLabel;
    vp::logicalDrives(sources);
    EXPECT_TRUE(asked.empty()) << "the by-label folder is there";

    // Adds a FUSE mount whose source is a partition of a local disk. Its file system type alone
    // must keep it from being asked.
    writeFile(dir / "mountinfo",
              vv::test::readFile(dir / "mountinfo") + "40 22 8:5 / /mnt/ntfs rw - fuseblk /dev/sda5 rw\n");
    sources.byLabel = dir / "dev-without-disk/by-label";
    std::map<std::string, std::string> labels;
    for (const auto& d : vp::logicalDrives(sources)) labels[d.root] = d.label;
    // `asked` goes away with this test, so the global must not keep pointing to it.
    g_labelQuestions = nullptr;
    // Only "/", "/home" and the stick are local disks. The order is that of the drive list, and
    // each is asked once.
    EXPECT_EQ(asked, (std::vector<std::string>{"/", "/home", "/media/usb stick"}));
    EXPECT_EQ(labels["/home"], "label of /home");
    EXPECT_EQ(labels["/media/usb stick"], "label of /media/usb stick");
    for (const char* root : {"/media/cdrom", "/mnt/share", "/tmp", "/mnt/ntfs"}) EXPECT_EQ(labels[root], "") << root;
}

// The file system's own label, read through its mount point: a labelled ext4
// image mounted in a mount namespace of a child's own, so that no other
// program on the machine sees the mount.
TEST(Drives, ALabelIsReadFromTheMountedFileSystem) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting an image needs root";
    if (access("/usr/sbin/mkfs.ext4", X_OK) != 0 && access("/sbin/mkfs.ext4", X_OK) != 0)
        GTEST_SKIP() << "mkfs.ext4 is not installed";
    TempDir dir;
    const std::string image = dir / "disk.img", mountPoint = dir / "mnt";
    vv::test::makeDirs(mountPoint);
    // mkfs needs -F because the image is a regular file and no block device. The label holds a
    // space and a character of two bytes in UTF-8, so it also shows that the bytes come back
    // unchanged.
    const std::string make = "truncate -s 8M '" + image + "' && mkfs.ext4 -q -F -L 'Données 2' '" + image + "'";
    ASSERT_EQ(std::system(make.c_str()), 0);
    // The mount must happen in a process of its own, since a changed mount namespace would stay
    // with the test program for all later tests. The child reports through its exit status alone
    // and leaves by _exit, so it never runs exit handlers inherited from the parent.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // 77: this machine cannot mount here; 0: the label was read; 1: it was not.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
        // Runs after the child has its own namespace with every mount in it made private. Without
        // the private step the new mount could spread back to the rest of the machine.
        const std::string mountIt = "mount -o loop '" + image + "' '" + mountPoint + "' 2>/dev/null";
        if (std::system(mountIt.c_str()) != 0) _exit(77);
        vp::DriveSources sources;
        // A folder that does not exist makes the drive list ask the file system itself. The other
        // sources keep their defaults, so the mount table is the real one as this child sees it.
        sources.byLabel = dir / "no-disk-folder";
        // Differs from any label expected here, so a mount missing from the drive list ends in
        // exit status 1, not in a false success.
        std::string label = "(no drive)";
        for (const auto& d : vp::logicalDrives(sources))
            if (d.root == mountPoint) label = d.label;
        // /proc is mounted as well but has no label to tell; the answer must be empty, not an
        // error text or leftover bytes.
        _exit(label == "Données 2" && vp::readFileSystemLabel("/proc").empty() ? 0 : 1);
    }
    int status = 0;
    // Nothing has to be unmounted: the namespace, and the mount in it, end with the last process
    // that uses them.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no private mount namespace or loop device here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the drive list did not read the image's label";
}

// The "-" that ends the optional fields comes after six fixed fields; a
// mount id or parent id of "-" (a mangled line) is no end mark.
TEST(Drives, MountTableLinesAreReadFieldByField) {
    const auto mounts = vp::parseMountInfo("1 - 8:2 / /x rw - ext4 /dev/sda2 rw\n"
                                           "2 1 8:3 /a\\134b /m\\040n\\011t rw shared:1 - ext4 /dev/sdb1\n"
                                           "3 1 8:4 / /y rw -\n"
                                           "4 1 8:5 / /z rw - xfs /dev/sdc1 rw,noatime");
    ASSERT_EQ(mounts.size(), 3u);
    EXPECT_EQ(mounts[0].mountPoint, "/x");
    EXPECT_EQ(mounts[0].fsType, "ext4");
    EXPECT_EQ(mounts[0].source, "/dev/sda2");
    // The table writes special characters as a backslash and three octal digits: \134 is a
    // backslash, \040 a space and \011 a tab.
    EXPECT_EQ(mounts[1].root, "/a\\b");
    EXPECT_EQ(mounts[1].mountPoint, "/m n\tt");
    EXPECT_EQ(mounts[1].superOptions, "");
    EXPECT_EQ(mounts[2].mountPoint, "/z") << "a last line without its line end";
    EXPECT_EQ(mounts[2].superOptions, "rw,noatime");
}

TEST(Drives, MissingMountinfoGivesNoDrives) {
    // An unreadable mount table counts as an empty one: no drives and no error.
    vp::DriveSources none{"/nonexistent/mountinfo", "/nonexistent", "/nonexistent"};
    EXPECT_TRUE(vp::logicalDrives(none).empty());
}

TEST(Drives, ThisMachineHasARoot) {
    // Reads the real tables of the machine the tests run on, so nothing more exact than "not
    // empty" can be asked.
    auto drives = vp::logicalDrives();
    EXPECT_FALSE(drives.empty());
}

TEST(Drives, ClassifiesFileSystems) {
    // Only vfat is passed as removable, and it is the flag that makes it so. The optical, network,
    // RAM and system types are decided by the file system's name.
    struct Case { const char* fs; bool removable; vp::DriveType type; } cases[] = {
        {"ext4", false, vp::DriveType::Fixed},      {"xfs", false, vp::DriveType::Fixed},
        {"overlay", false, vp::DriveType::Fixed},   {"vfat", true, vp::DriveType::Removable},
        {"udf", false, vp::DriveType::CdRom},       {"squashfs", false, vp::DriveType::CdRom},
        {"cifs", false, vp::DriveType::Remote},     {"fuse.sshfs", false, vp::DriveType::Remote},
        {"ramfs", false, vp::DriveType::RamDisk},   {"sysfs", false, vp::DriveType::NoRootDir},
        {"cgroup2", false, vp::DriveType::NoRootDir}, {"devtmpfs", false, vp::DriveType::NoRootDir},
    };
    for (auto& c : cases) EXPECT_EQ(vp::classifyFileSystem(c.fs, c.removable), c.type) << c.fs;
}

// ---- special folders -------------------------------------------------------------

TEST(SpecialFolders, FollowTheXdgLocations) {
    // The test environment must have set both variables, because a std::string cannot be built
    // from the null that getenv returns for a missing one.
    const std::string home = vv::test::testHome();
    const std::string config = std::getenv("XDG_CONFIG_HOME");
    const std::string data = std::getenv("XDG_DATA_HOME");
    EXPECT_EQ(vp::specialFolderPath(0), home + "/Desktop");
    // Written after the first lookup, and the next one must already follow it, so the file may not
    // be read once and remembered. $HOME is replaced by the home folder, while an absolute path is
    // taken as it stands.
    writeFile(config + "/user-dirs.dirs", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                          "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
    EXPECT_EQ(vp::specialFolderPath(0), home + "/Schreibtisch");
    EXPECT_EQ(vp::specialFolderPath(5), "/srv/docs");
    // With the file gone the built-in names apply again, which also leaves the configuration as
    // later tests expect it.
    unlink((config + "/user-dirs.dirs").c_str());
    EXPECT_EQ(vp::specialFolderPath(5), home + "/Documents");

    EXPECT_EQ(vp::specialFolderPath(7), config + "/autostart");
    // The data folder itself is the answer until RecentDocuments exists inside it, as the next two
    // lines show.
    EXPECT_EQ(vp::specialFolderPath(8), data);
    vv::test::makeDirs(data + "/RecentDocuments");
    EXPECT_EQ(vp::specialFolderPath(8), data + "/RecentDocuments");
    EXPECT_EQ(vp::specialFolderPath(11), data + "/applications");
    EXPECT_EQ(vp::specialFolderPath(20), "/usr/share/fonts");
    EXPECT_EQ(vp::specialFolderPath(22), "/usr/share/applications");
    EXPECT_EQ(vp::specialFolderPath(24), "/etc/xdg/autostart");
    EXPECT_EQ(vp::specialFolderPath(25), "");
    // Numbers without a folder, 25 and 99 here, give an empty string, so a caller has to check for
    // that before joining a name to it.
    EXPECT_EQ(vp::specialFolderPath(36), "/");
    EXPECT_EQ(vp::specialFolderPath(37), "/usr/lib");
    EXPECT_EQ(vp::specialFolderPath(255), std::getenv("TMPDIR"));
    EXPECT_EQ(vp::specialFolderPath(99), "");
}

TEST(SpecialFolders, TempFolderDropsTrailingSlash) {
    // Copied at once: the text getenv points to may be replaced by the setenv below, and the value
    // is needed at the end to restore TMPDIR.
    std::string saved = std::getenv("TMPDIR");
    setenv("TMPDIR", "/var/tmp/", 1);
    EXPECT_EQ(vp::tempFolder(), "/var/tmp");
    unsetenv("TMPDIR");
    EXPECT_EQ(vp::tempFolder(), "/tmp");
    setenv("TMPDIR", saved.c_str(), 1);
}

TEST(SpecialFolders, ApplicationFolderAndUserFiles) {
    EXPECT_TRUE(vp::folderExists(vp::applicationFolder()));
    TempDir app;
    vp::setApplicationFolder(app.path());
    EXPECT_EQ(vp::applicationFolder(), app.path());
    EXPECT_EQ(vp::userFilesFolder(), app.path());
    // A folder that does not exist cannot take the user's files, so they go to the data folder of
    // the user, which must be there once it has been asked for.
    vp::setApplicationFolder(app / "not-there");
    EXPECT_EQ(vp::userFilesFolder(), std::string(std::getenv("XDG_DATA_HOME")) + "/voze-vornix");
    EXPECT_TRUE(vp::folderExists(vp::userFilesFolder()));
    // An empty path drops the override. The setting holds for the whole process, so leaving it
    // would point later tests at a folder that no longer belongs to anyone.
    vp::setApplicationFolder({});
}

// An installed program reads its data from ../share/voze-vornix and never
// writes beside itself, even where it could (root, a prefix the user owns).
TEST(SpecialFolders, InstalledProgramFindsItsDataAndWritesToTheUsersFolder) {
    TempDir prefix;
    vv::test::makeDirs(prefix / "bin");
    const std::string userFiles = std::string(std::getenv("XDG_DATA_HOME")) + "/voze-vornix";

    // Without a share folder next to bin, data and user files both stay beside the program.
    vp::setApplicationFolder(prefix / "bin");
    EXPECT_EQ(vp::dataFolder(), prefix / "bin") << "no share folder: the build tree's layout";
    EXPECT_EQ(vp::userFilesFolder(), prefix / "bin");

    vv::test::makeDirs(prefix / "share/voze-vornix");
    // Creating the share folder alone switches both answers. A trailing slash must not change
    // which folder counts as the parent, or "bin/" would be searched for its data in the wrong
    // place.
    for (std::string folder : {prefix / "bin", prefix / "bin/"}) {
        vp::setApplicationFolder(folder);
        EXPECT_EQ(vp::dataFolder(), prefix / "share/voze-vornix") << folder;
        EXPECT_EQ(vp::userFilesFolder(), userFiles) << folder;
    }
    EXPECT_EQ(vp::dataFolderFor("/"), "/");
    vp::setApplicationFolder({});
}

TEST(Paths, JoinUsesOneSeparator) {
    // The root already ends in a separator, as does "/home/" below; adding another would give
    // "//etc".
    EXPECT_EQ(vp::joinPath("/", "etc"), "/etc");
    EXPECT_EQ(vp::joinPath("/home", "x"), "/home/x");
    EXPECT_EQ(vp::joinPath("/home/", "x"), "/home/x");
}

}  // namespace
