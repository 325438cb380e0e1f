// Every value the program keeps in the per-user settings store, in one place.
// Call sites name a constant from here; no name is built at run time.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace vv::platform {
struct SettingValue;
}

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
// False when the store could not be written; most callers ignore it. Saved
// before it returns (a companion started next reads the store), after every
// value handed to writeLater() before it.
bool write(const Setting& setting, const std::string& value);
// Several values at once; each run of values of one application is one
// save of the store (a save flushes to disk, which costs milliseconds).
struct Assignment {
    const Setting& setting;
    std::string value;
};
bool write(std::initializer_list<Assignment> values);

// As write(), without waiting for the save: read() answers with these values
// at once, and a worker thread saves them, in the order they were given.
// For the window's thread, which must not stop answering for a flush to disk.
void writeLater(std::initializer_list<Assignment> values);
// Waits until every value given to writeLater() is saved (or failed to be):
// before the process ends, and before the store's folder changes.
void finishWrites();

// What saves a run of values of one application on the worker: the store
// itself unless a test puts something slower in its place (empty: the store).
using StoreWriter = std::function<bool(const std::string& application, const std::vector<platform::SettingValue>&)>;
void setStoreWriter(StoreWriter writer);

}  // namespace vv::settings
