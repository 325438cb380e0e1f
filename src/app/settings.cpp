/*
 * Passes a setting's application, section and key to the platform's store; `write` hands back the
 * store's own result.
 */
#include "app/settings.h"

#include "platform/toolkit.h"

namespace vv::settings {

std::string read(const Setting& s, const std::string& fallback) {
    return platform::readSetting(s.application, s.section, s.key, fallback);
}

bool write(const Setting& s, const std::string& value) {
    return platform::writeSetting(s.application, s.section, s.key, value);
}

}  // namespace vv::settings
