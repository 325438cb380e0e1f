// Special folders, the program's own folders and paths on Windows.
#include "platform/files.h"

#include "platform/open_folders_win32.h"
#include "platform/wide_win32.h"

#include <windows.h>
#include <shlobj.h>
#include <knownfolders.h>

#include "platform/private_files.h"

namespace vv::platform {

using win32::narrowPath;
using win32::widePath;

namespace {
std::string g_applicationFolder;
}  // namespace

// ---- special folders ---------------------------------------------------------

namespace {

std::string knownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::string out;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path))) out = narrowPath(path);
    CoTaskMemFree(path);
    return out;
}

}  // namespace

std::string specialFolderPath(int id) {
    switch (id) {
    case 0: return knownFolder(FOLDERID_Desktop);
    case 5: return knownFolder(FOLDERID_Documents);
    case 7: return knownFolder(FOLDERID_Startup);
    case 8: return knownFolder(FOLDERID_Recent);
    case 11: return knownFolder(FOLDERID_StartMenu);
    case 20: return knownFolder(FOLDERID_Fonts);
    case 22: return knownFolder(FOLDERID_CommonStartMenu);
    case 24: return knownFolder(FOLDERID_CommonStartup);
    case 25: return knownFolder(FOLDERID_PublicDesktop);
    case 36: return knownFolder(FOLDERID_Windows);
    case 37: return knownFolder(FOLDERID_System);
    case 38: return knownFolder(FOLDERID_ProgramFiles);
    case 255: return tempFolder();
    default: return {};
    }
}

std::string tempFolder() {
    wchar_t buf[MAX_PATH + 2] = {};
    const DWORD n = GetTempPathW(DWORD(std::size(buf)), buf);
    if (n == 0 || n >= std::size(buf)) return "C:/Windows/Temp";
    std::string out = narrowPath(std::wstring_view(buf, n));
    if (out.size() > 3 && out.back() == '/') out.pop_back();
    return out;
}

std::string homeFolder() { return knownFolder(FOLDERID_Profile); }

// Other users' profiles are theirs to clean: the quick scan looks into the
// running user's own.
std::vector<std::string> homeFolders() {
    std::string home = homeFolder();
    if (home.empty()) return {};
    return {home};
}

void setApplicationFolder(const std::string& folder) { g_applicationFolder = folder; }

std::string applicationFolder() {
    if (!g_applicationFolder.empty()) return g_applicationFolder;
    std::wstring buf(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), DWORD(buf.size()));
    if (n == 0 || n >= buf.size()) return ".";
    std::string exe = narrowPath(std::wstring_view(buf.data(), n));
    return exe.substr(0, exe.rfind('/'));
}

// The data lies next to the program on Windows, installed or not.
std::string dataFolderFor(const std::string& programFolder) { return programFolder; }

std::string dataFolder() { return dataFolderFor(applicationFolder()); }

// What the program writes goes to %APPDATA%\voze-vornix, as it goes to the
// XDG data folder on Linux: a program folder under Program Files is not
// the user's to write.
std::string userFilesFolder() { return userDataFolder(); }

std::string userCacheFolder() {
    std::string error;
    const std::string base = baseFolder(BaseFolder::Cache, &error);
    if (base.empty()) return {};
    const std::string dir = joinPath(base, "voze-vornix");
    return PrivateFolder::open(dir, true, error).isOpen() ? dir : std::string();
}

std::string userDataFolder() {
    std::string error;
    const std::string dir = joinPath(baseFolder(BaseFolder::Data, &error), "voze-vornix");
    PrivateFolder::open(dir, true, error);
    return dir;
}

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string out;
    out.reserve(folder.size() + name.size() + 1);
    out.append(folder);
    if (out.empty() || (out.back() != '/' && out.back() != '\\')) out += '/';
    out.append(name);
    return out;
}

}  // namespace vv::platform
