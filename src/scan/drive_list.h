// The drive list page's model: which drives are offered for a scan.
#pragma once

#include "platform/files.h"

#include <string>
#include <vector>

namespace vv::scan {

struct DriveDescription {
    std::string volumeName;
    std::string typeName;        // "Fixed Drive", "CD", "Network Drive", "RAM Voze" or empty
    std::string fileSystemName;
};

// Names one drive (its mount point). Volume and file-system names are
// filled for fixed drives only.
DriveDescription DriveInfo(const std::string& drive, const platform::DriveSources& sources = {});

struct DriveRow {
    std::string drive;  // the mount point; plays the role of "C:"
    std::string volumeName;
    std::string typeName;
    std::string fileSystemName;
};

// One row per fixed drive, in the platform's order (mount-point order).
std::vector<DriveRow> FillDriveList(const platform::DriveSources& sources = {});

}  // namespace vv::scan
