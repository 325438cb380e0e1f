#include "platform/settings.h"

#include "platform/toolkit.h"

#include <cstring>
#include <vector>

namespace vv::settings {

std::string read(const Setting& s, const std::string& fallback) {
    return platform::readSetting(s.application, s.section, s.key, fallback);
}

bool write(const Setting& s, const std::string& value) {
    return platform::writeSetting(s.application, s.section, s.key, value);
}

bool write(std::initializer_list<Assignment> values) {
    bool ok = true;
    for (auto it = values.begin(); it != values.end();) {
        // A run of values of one application is one save.
        const char* application = it->setting.application;
        std::vector<platform::SettingValue> batch;
        for (; it != values.end() && std::strcmp(it->setting.application, application) == 0; ++it)
            batch.push_back({it->setting.section, it->setting.key, it->value});
        ok = platform::writeSettings(application, batch) && ok;
    }
    return ok;
}

}  // namespace vv::settings
