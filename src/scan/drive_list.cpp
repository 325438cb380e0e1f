/*
 * Turns the platform's drives into the names and rows shown to the user. Both public functions
 * fetch the drives on each call and put them through describe, which settles the type name and,
 * for fixed drives, the label and file system.
 */
#include "scan/drive_list.h"

namespace vv::scan {

namespace {

const char* typeNameOf(platform::DriveType type) {
    using platform::DriveType;
    switch (type) {
    case DriveType::Unknown:
    case DriveType::Removable:
    case DriveType::CdRom: return "CD";
    case DriveType::Fixed: return "Fixed Drive";
    case DriveType::Remote: return "Network Drive";
    case DriveType::RamDisk: return "RAM Voze";
    case DriveType::NoRootDir: return "";
    }
    return "";
}

DriveDescription describe(const platform::LogicalDrive& d) {
    DriveDescription out;
    out.typeName = typeNameOf(d.type);
    if (d.type == platform::DriveType::Fixed) {
        out.volumeName = d.label;
        out.fileSystemName = d.fileSystem;
    }
    return out;
}

}  // namespace

DriveDescription DriveInfo(const std::string& drive, const platform::DriveSources& sources) {
    // The mount point must match exactly; when no drive has it, all three texts stay empty.
    for (const auto& d : platform::logicalDrives(sources))
        if (d.root == drive) return describe(d);
    return {};
}

std::vector<DriveRow> FillDriveList(const platform::DriveSources& sources) {
    std::vector<DriveRow> rows;
    for (const auto& d : platform::logicalDrives(sources)) {
        DriveDescription info = describe(d);
        // Compares the text typeNameOf returns, so rewording "Fixed Drive" there alone would empty
        // the list.
        if (info.typeName != "Fixed Drive") continue;
        rows.push_back({d.root, info.volumeName, info.typeName, info.fileSystemName});
    }
    return rows;
}

}  // namespace vv::scan
