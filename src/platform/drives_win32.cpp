// The drive list on Windows: GetLogicalDriveStringsW, GetDriveTypeW,
// GetVolumeInformationW.
#include "platform/files.h"

#include "platform/open_folders_win32.h"
#include "platform/wide_win32.h"

#include <windows.h>

namespace vv::platform {

using win32::narrowPath;
using win32::toUtf8;
using win32::widePath;

// ---- drives ----------------------------------------------------------------

std::string readFileSystemLabel(const std::string& mountPoint) {
    wchar_t label[MAX_PATH + 1] = {};
    std::wstring root = widePath(mountPoint);
    if (root.empty() || root.back() != L'\\') root += L'\\';
    if (!GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0)) return {};
    return toUtf8(label);
}

// Windows has no mount table: its drives come from the drive strings.
std::vector<MountEntry> parseMountInfo(std::string_view) { return {}; }

DriveType classifyFileSystem(std::string_view, bool removableDisk) {
    return removableDisk ? DriveType::Removable : DriveType::Fixed;
}

// "C:", "D:", ... as GetLogicalDriveStringsW lists them, typed by
// GetDriveTypeW; label and file system from GetVolumeInformationW (empty
// for a drive with no medium in it). A drive is named without its "\".
std::vector<LogicalDrive> logicalDrives(const DriveSources&) {
    std::vector<LogicalDrive> drives;
    wchar_t buf[512] = {};
    const DWORD n = GetLogicalDriveStringsW(DWORD(std::size(buf)), buf);
    if (n == 0 || n >= std::size(buf)) return drives;
    for (const wchar_t* root = buf; *root; root += wcslen(root) + 1) {
        LogicalDrive d;
        std::wstring rootName = root;
        d.type = DriveType(GetDriveTypeW(root));
        if (d.type == DriveType::NoRootDir) continue;
        wchar_t label[MAX_PATH + 1] = {}, fs[MAX_PATH + 1] = {};
        if (GetVolumeInformationW(root, label, MAX_PATH + 1, nullptr, nullptr, nullptr, fs, MAX_PATH + 1)) {
            d.label = toUtf8(label);
            d.fileSystem = toUtf8(fs);
        }
        if (!rootName.empty() && rootName.back() == L'\\') rootName.pop_back();
        d.root = narrowPath(rootName);
        d.source = d.root;
        drives.push_back(std::move(d));
    }
    return drives;
}

std::vector<LogicalDrive> logicalDrivesFrom(std::string_view, const DriveSources& sources) {
    return logicalDrives(sources);
}

DriveType driveType(const std::string& root, const DriveSources&) {
    std::wstring wide = widePath(root);
    if (wide.empty() || wide.back() != L'\\') wide += L'\\';
    return DriveType(GetDriveTypeW(wide.c_str()));
}

}  // namespace vv::platform
