// The language table: 1000 texts, numbered 0-999, that a language file
// fills. Entry 0 holds the banner; the windows' captions and a few message
// texts come from the others. Texts are UTF-8; a line break in a text is one
// carriage return ('\r'), as the files write it with "_".
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vv::language {

inline constexpr int kEntryCount = 1000;

// The text entry 0 of every language file must carry, exactly.
inline constexpr std::string_view kBanner =
    "KESTRELON File LANGUAGE ENGINE VERSION 1.3 ==After translating, please send the new "
    "language file to translations@vozevornix.example and receive a free licence of the "
    "full version as our thanks.";

// Entries read by other parts of the program when they show a message.
namespace entry {
inline constexpr int Banner = 0;
inline constexpr int NewScanQuestion = 41;      // Yes/No question before a new scan
inline constexpr int QuestionTitle = 42;        // title of the boxes of 41 and 43
inline constexpr int RemoveQuestion = 43;       // confirms removing the ticked files
inline constexpr int NoResultsMessage = 45;     // the results are asked for but empty
}  // namespace entry

class LanguageTable {
public:
    // Empty for an entry no file has defined, and for numbers outside 0-999.
    const std::string& text(int entry) const;
    // Stores `text` under `entry`; numbers outside 0-999 are not stored.
    void set(int entry, std::string text);

    static bool inRange(long long entry) { return entry >= 0 && entry < kEntryCount; }

private:
    std::array<std::string, kEntryCount> entries_;
};

}  // namespace vv::language
