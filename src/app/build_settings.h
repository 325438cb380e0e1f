// Texts fixed when the program is built: addresses shown on the "About" page.
#pragma once

namespace vv::app::build {

inline constexpr const char* kProductWebPage = "https://vozevornix.example/";
inline constexpr const char* kLegalNoticePage = "https://legal.example.org/notice";
inline constexpr const char* kContactEmail = "support@vozevornix.example";
inline constexpr const char* kLegalNotice =
    "Voze Vornix is distributed in the hope that it will be useful, but WITHOUT ANY WARRANTY. "
    "Click here to read the licence notice.";
inline constexpr const char* kMenuTooltip = "Tools of the Vornix family for a clean and private computer";

// Companion programs, started from the application folder (".exe" dropped).
inline constexpr const char* kPrivacyCompanion = "PrivacyVornix";
inline constexpr const char* kUninstaller = "Uninstaller";
inline constexpr const char* kQuorvane = "Kestrelon Quorvane";
inline constexpr const char* kTessamir = "Kestrelon Tessamir";
inline constexpr const char* kCompanionParameter = "ZaziVornix2007RunNow";

}  // namespace vv::app::build
