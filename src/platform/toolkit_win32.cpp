// The Windows side of the toolkit services that the system provides:
// environment values and the per-user settings store, which is the
// registry (HKEY_CURRENT_USER\Software\<application>\<section>, one string
// value per key).
#include "platform/toolkit.h"

#include "platform/wide_win32.h"

#include <windows.h>

#include <cstdlib>

namespace vv::platform {

using win32::toUtf8;
using win32::toWide;

// Looks up environment variables and reads and writes per-user string values in the registry,
// converting UTF-8 to UTF-16 for each call and back for results. Reads ask for the size first and
// then fetch into a buffer of that size. Single writes go through the batch writer, so both build
// the subkey the same way.
std::string environmentValue(const std::string& name) {
    const std::wstring wide = toWide(name);
    const DWORD n = GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
    if (n == 0) return {};
    std::wstring value(n, L'\0');
    const DWORD got = GetEnvironmentVariableW(wide.c_str(), value.data(), n);
    // The first call counted the terminator, the second does not: for "abc", n is 4 and got is 3.
    value.resize(got);
    return toUtf8(value);
}

namespace {
std::wstring keyOf(const std::string& application, const std::string& section) {
    return L"Software\\" + toWide(application) + L"\\" + toWide(section);
}
}  // namespace

std::string readSetting(const std::string& application, const std::string& section, const std::string& key,
                        const std::string& fallback) {
    const std::wstring sub = keyOf(application, section), name = toWide(key);
    DWORD bytes = 0;
    // A missing value or one that is not REG_SZ yields the fallback; a stored empty string is
    // returned as empty.
    if (RegGetValueW(HKEY_CURRENT_USER, sub.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
        ERROR_SUCCESS)
        return fallback;
    std::wstring value(bytes / sizeof(wchar_t) + 1, L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, sub.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, value.data(), &bytes) !=
        ERROR_SUCCESS)
        return fallback;
    // The size is in bytes and includes the terminator: "ab" gives 6, so 3 characters, and the
    // loop trims to 2.
    value.resize(bytes / sizeof(wchar_t));
    while (!value.empty() && value.back() == L'\0') value.pop_back();
    return toUtf8(value);
}

bool writeSetting(const std::string& application, const std::string& section, const std::string& key,
                  const std::string& value) {
    return writeSettings(application, {{section, key, value}});
}

bool writeSettings(const std::string& application, const std::vector<SettingValue>& values) {
    bool ok = true;
    for (const SettingValue& v : values) {
        const std::wstring text = toWide(v.value);
        // The call stands left of &&, so a failed value does not stop later ones from being
        // written.
        ok = RegSetKeyValueW(HKEY_CURRENT_USER, keyOf(application, v.section).c_str(), toWide(v.key).c_str(), REG_SZ,
                             text.c_str(), DWORD((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS &&
             ok;
    }
    return ok;
}

}  // namespace vv::platform
