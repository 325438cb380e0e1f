// The Linux side of the toolkit services that the operating system provides:
// environment values and the per-user settings store (QSettings).
#include "platform/toolkit.h"

#include "platform/private_files.h"

#include <QFile>
#include <QSettings>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace vv::platform {

namespace {

std::string firstLineValue(const char* path, const std::string& prefix, char separator) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, prefix.size(), prefix) != 0) continue;
        auto pos = line.find(separator, prefix.size());
        if (pos == std::string::npos) continue;
        std::string value = line.substr(pos + 1);
        auto first = value.find_first_not_of(" \t\"");
        auto last = value.find_last_not_of(" \t\"\r");
        return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    }
    return {};
}

std::string linuxValue(const std::string& name) {
    if (name == "COMPUTERNAME") {
        char host[256] = {};
        if (gethostname(host, sizeof host - 1) == 0) return host;
        return {};
    }
    if (name == "PROCESSOR_ARCHITECTURE") {
        utsname u{};
        return uname(&u) == 0 ? std::string(u.machine) : std::string();
    }
    if (name == "PROCESSOR_IDENTIFIER") return firstLineValue("/proc/cpuinfo", "model name", ':');
    if (name == "OS") return firstLineValue("/etc/os-release", "PRETTY_NAME", '=');
    if (name == "USERNAME") {
        if (const char* login = getlogin()) return login;
        if (const passwd* pw = getpwuid(geteuid())) return pw->pw_name;
        if (const char* user = std::getenv("USER")) return user;
        return {};
    }
    return {};
}

QString q(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
}  // namespace

std::string environmentValue(const std::string& name) {
    if (const char* value = std::getenv(name.c_str())) return value;
    return linuxValue(name);
}

// The INI reader of the settings store takes an unquoted value with a comma
// for a list and trims its blanks, so a value typed into the file by hand
// (`LS=2/1/07 , 10:30:15 PM`) would read as something else, or as nothing.
// Such a value reads back as it stands after the "=", blanks inside it
// included; blanks around the "=" and at the line's end only set the line out
// (`Def = Francais.lng`) and are not part of it. Values the store wrote
// itself are quoted or escaped where it matters; those, and names the store
// would have to escape, are left to the store.
static std::optional<std::string> handTypedIniValue(const std::string& file, const std::string& section,
                                                    const std::string& key) {
    auto plainName = [](const std::string& name) {
        return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
            return std::isalnum(c) || c == '_' || c == '.' || c == '-';
        });
    };
    if (!plainName(section) || !plainName(key)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    bool inSection = false;
    std::optional<std::string> found;
    auto trim = [](std::string_view text) {
        const auto first = text.find_first_not_of(" \t");
        if (first == std::string_view::npos) return std::string_view();
        return text.substr(first, text.find_last_not_of(" \t") - first + 1);
    };
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string_view text = trim(line);
        if (text.empty() || text.front() == ';' || text.front() == '#') continue;
        if (text.front() == '[') {
            inSection = text.back() == ']' && text.substr(1, text.size() - 2) == section;
            continue;
        }
        const auto equals = line.find('=');
        if (!inSection || equals == std::string::npos || trim(std::string_view(line).substr(0, equals)) != key)
            continue;
        found = line.substr(equals + 1);
    }
    if (!found) return std::nullopt;
    const std::string_view value = trim(*found);
    const bool storeEncoded =
        (!value.empty() && (value.front() == '"' || value.front() == '@')) || found->find('\\') != std::string::npos;
    if (storeEncoded) return std::nullopt;
    return std::string(value);
}

// QSettings native format, user scope: one INI file per application name under
// $XDG_CONFIG_HOME, one [section] per group. The names are used as given.
// Values are texts of bytes: valid UTF-8 is stored as text, anything else (a
// file name that is not UTF-8) as a byte array, which the INI file keeps
// exactly ("@ByteArray(...)"); as a QString it would lose its bytes.
// The store lies in the config base folder, chosen by the rule of the
// program's own files (private_files.h), so that root never reads or writes
// settings in a folder another user controls. False when that folder cannot
// be used; the store is then neither read nor written.
static bool pointStoreAtConfigFolder() {
    std::string error;
    const std::string folder = baseFolder(BaseFolder::Config, &error);
    if (!error.empty()) return false;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QFile::decodeName(folder.c_str()));
    return true;
}

std::string readSetting(const std::string& application, const std::string& section,
                        const std::string& key, const std::string& fallback) {
    if (!pointStoreAtConfigFolder()) return fallback;
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, q(application));
    store.beginGroup(q(section));
    QVariant value = store.value(q(key));
    if (!value.isValid()) return fallback;
    if (value.typeId() == QMetaType::QByteArray) return value.toByteArray().toStdString();
    if (store.format() == QSettings::IniFormat || store.fileName().endsWith(QStringLiteral(".conf")))
        if (auto typed = handTypedIniValue(store.fileName().toStdString(), section, key)) return *typed;
    return value.toString().toStdString();
}

bool writeSetting(const std::string& application, const std::string& section,
                  const std::string& key, const std::string& value) {
    return writeSettings(application, {{section, key, value}});
}

bool writeSettings(const std::string& application, const std::vector<SettingValue>& values) {
    if (!pointStoreAtConfigFolder()) return false;
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, q(application));
    for (const SettingValue& v : values) {
        store.beginGroup(q(v.section));
        const QByteArray bytes = QByteArray::fromStdString(v.value);
        const QString text = QString::fromUtf8(bytes);
        if (text.toUtf8() == bytes) store.setValue(q(v.key), text);
        else store.setValue(q(v.key), bytes);
        store.endGroup();
    }
    store.sync();
    return store.status() == QSettings::NoError;
}

}  // namespace vv::platform
