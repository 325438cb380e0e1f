// A made-up machine for the drive list: its mountinfo, its block devices
// under /sys/block and its volume labels, written into a folder.
#pragma once

#include "platform/files.h"

#include <string>
#include <utility>
#include <vector>

namespace vv::test {

struct FixtureDisk {
    std::string name;                     // "sda"
    bool removable = false;
    std::vector<std::string> partitions;  // "sda1", ...
};

// Writes `mountinfo` (its lines as /proc/self/mountinfo has them), the disks
// and the labels (label as its /dev/disk/by-label name -> device name) below
// `dir`, and returns the sources that read them.
platform::DriveSources writeDriveFixture(const std::string& dir, const std::string& mountinfo,
                                         const std::vector<FixtureDisk>& disks = {},
                                         const std::vector<std::pair<std::string, std::string>>& labels = {});

}  // namespace vv::test
