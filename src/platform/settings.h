// Every value the program keeps in the per-user settings store, in one place.
// Call sites name a constant from here; no name is built at run time.
#pragma once

#include <initializer_list>
#include <string>

namespace vv::settings {

struct Setting {
    const char* application;
    const char* section;
    const char* key;
};

// File name (no folder) of the default language file; empty means none.
inline constexpr Setting DefaultLanguage{"Win Vornix", "lang", "Def"};
// Number of scans ended, decimal text.
inline constexpr Setting TotalScan{"kestrelon", "TotalScan", "TS"};
// Files found by all scans, shortest number form.
inline constexpr Setting ObjectsFound{"kestrelon", "ObjFound", "OF"};
// Short date + " , " + long time of the last scan's end; "0" after clearing.
inline constexpr Setting LastScan{"kestrelon", "LastScan", "LS"};
// How the privacy companion is being started: "1" from the scan chooser,
// "5" after "Finish" of a series that used "Start Scan ..................".
inline constexpr Setting PrivacyCompanionStart{"kestrelon", "twk", "typ"};
// "1" before the second companion starts.
inline constexpr Setting SecondCompanionStart{"kestrelon", "twk2", "typ"};

std::string read(const Setting& setting, const std::string& fallback = {});
// False when the store could not be written; most callers ignore it.
bool write(const Setting& setting, const std::string& value);
// Several values at once; each run of values of one application is one
// save of the store (a save flushes to disk, which costs milliseconds).
struct Assignment {
    const Setting& setting;
    std::string value;
};
bool write(std::initializer_list<Assignment> values);

}  // namespace vv::settings
