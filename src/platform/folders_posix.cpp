// The folders the program knows by role: the user's home and special
// folders, the temporary folder, the application folder and the folders it
// keeps its own files in.
#include "platform/files.h"
#include "platform/private_files.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <unistd.h>

namespace vv::platform {

namespace {

std::string g_applicationFolder;

}  // namespace

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(geteuid())) return pw->pw_dir;
    return "/";
}

std::string tempFolder() {
    std::string dir;
    if (const char* t = std::getenv("TMPDIR"); t && *t) dir = t;
    else dir = "/tmp";
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

namespace {

std::string xdgDir(const char* var, const std::string& fallback) {
    if (const char* v = std::getenv(var); v && *v == '/') return v;
    return homeFolder() + "/" + fallback;
}

// Reads XDG_<NAME>_DIR from user-dirs.dirs ("$HOME/Desktop" form).
std::string xdgUserDir(const std::string& name, const std::string& fallback) {
    std::ifstream in(xdgDir("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs");
    std::string line, prefix = "XDG_" + name + "_DIR=";
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) != 0) continue;
        std::string value = line.substr(prefix.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.rfind("$HOME", 0) == 0) value = homeFolder() + value.substr(5);
        if (!value.empty() && value.front() == '/') return value;
    }
    return homeFolder() + "/" + fallback;
}

}  // namespace

std::string specialFolderPath(int id) {
    const std::string dataHome = xdgDir("XDG_DATA_HOME", ".local/share");
    switch (id) {
    case 0: return xdgUserDir("DESKTOP", "Desktop");
    case 5: return xdgUserDir("DOCUMENTS", "Documents");
    case 7: return xdgDir("XDG_CONFIG_HOME", ".config") + "/autostart";
    case 8: {
        std::string recent = dataHome + "/RecentDocuments";
        return folderExists(recent) ? recent : dataHome;
    }
    case 11: return dataHome + "/applications";
    case 20: {
        std::string fonts = dataHome + "/fonts";
        return folderExists(fonts) ? fonts : std::string("/usr/share/fonts");
    }
    case 22: return "/usr/share/applications";
    case 24: return "/etc/xdg/autostart";
    case 25: return {};
    case 36: return "/";
    case 37: return "/usr/lib";
    case 38: return folderExists("/opt") ? "/opt" : "/usr";
    case 255: return tempFolder();
    default: return {};
    }
}

void setApplicationFolder(const std::string& folder) { g_applicationFolder = folder; }

std::string applicationFolder() {
    if (!g_applicationFolder.empty()) return g_applicationFolder;
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string exe(buf, size_t(n));
    auto slash = exe.rfind('/');
    return slash == 0 ? "/" : exe.substr(0, slash);
}

#ifndef VV_DATA_FROM_BIN
#define VV_DATA_FROM_BIN "../share/voze-vornix"
#endif

std::string dataFolderFor(const std::string& programFolder) {
    // The ".." steps are taken by name: the program folder comes resolved
    // from /proc/self/exe, so no link can make them mean something else.
    std::vector<std::string> parts;
    std::string joined = programFolder + "/" VV_DATA_FROM_BIN;
    for (size_t pos = 0; pos <= joined.size();) {
        size_t end = joined.find('/', pos);
        if (end == std::string::npos) end = joined.size();
        std::string part = joined.substr(pos, end - pos);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        pos = end + 1;
    }
    std::string installed;
    for (const auto& part : parts) installed += "/" + part;
    if (!programFolder.empty() && programFolder.front() == '/' && folderExists(installed)) return installed;
    return programFolder;
}

std::string dataFolder() { return dataFolderFor(applicationFolder()); }

std::string userFilesFolder() {
    std::string app = applicationFolder();
    bool installed = dataFolderFor(app) != app;
    // Next to the program only in a folder of the user's own that nobody
    // else can write: root running a copy built in someone's home would
    // otherwise write and trust files that user can replace.
    if (!installed && ::access(app.c_str(), W_OK) == 0 && isPrivateFolder(app)) return app;
    return userDataFolder();
}

namespace {

// `base`/voze-vornix, made when missing. A failure is not told here: opening
// a file in the folder meets it again and names it.
std::string ownFolderIn(BaseFolder base) {
    const std::string dir = joinPath(baseFolder(base), "voze-vornix");
    std::string ignored;
    PrivateFolder::open(dir, true, ignored);
    return dir;
}

}  // namespace

std::string userCacheFolder() {
    std::string error;
    const std::string base = baseFolder(BaseFolder::Cache, &error);
    if (!error.empty()) return {};
    const std::string dir = joinPath(base, "voze-vornix");
    return PrivateFolder::open(dir, true, error).isOpen() ? dir : std::string();
}

std::string userDataFolder() { return ownFolderIn(BaseFolder::Data); }

std::string joinPath(std::string_view folder, std::string_view name) {
    std::string out;
    out.reserve(folder.size() + name.size() + 1);
    out.append(folder);
    if (out.empty() || out.back() != '/') out += '/';
    out.append(name);
    return out;
}


}  // namespace vv::platform
