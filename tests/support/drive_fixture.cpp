/*
 * Lays out mount table, disks and labels as plain files, folders and links under one folder, then
 * returns the three paths to read them from.
 */
#include "support/drive_fixture.h"

#include "support/test_env.h"

#include <unistd.h>

namespace vv::test {

platform::DriveSources writeDriveFixture(const std::string& dir, const std::string& mountinfo,
                                         const std::vector<FixtureDisk>& disks,
                                         const std::vector<std::pair<std::string, std::string>>& labels) {
    writeFile(dir + "/mountinfo", mountinfo);
    for (const FixtureDisk& disk : disks) {
        const std::string folder = dir + "/sys/" + disk.name;
        makeDirs(folder);
        writeFile(folder + "/removable", disk.removable ? "1\n" : "0\n");
        for (const std::string& partition : disk.partitions) makeDirs(folder + "/" + partition);
    }
    // Made even when there are no labels, whereas sys comes into being only with the first disk.
    makeDirs(dir + "/labels");
    // For {"DATA", "sda1"} the link labels/DATA holds ../../sda1; no such device is created here,
    // so only the link's text carries the name.
    for (const auto& [label, device] : labels) ::symlink(("../../" + device).c_str(), (dir + "/labels/" + label).c_str());
    return {dir + "/mountinfo", dir + "/sys", dir + "/labels"};
}

}  // namespace vv::test
