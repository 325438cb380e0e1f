/*
 * Checks the range on both access paths; the empty string is static so the returned reference
 * stays valid.
 */
#include "language/language_table.h"

namespace vv::language {

const std::string& LanguageTable::text(int entry) const {
    static const std::string kEmpty;
    return inRange(entry) ? entries_[std::size_t(entry)] : kEmpty;
}

void LanguageTable::set(int entry, std::string text) {
    if (inRange(entry)) entries_[std::size_t(entry)] = std::move(text);
}

}  // namespace vv::language
