/*
 * Splits a scan filter into rules, each with its display text and catalogue row prepared, and
 * answers from them why a file was listed. The constructors add the rules and then compile the
 * matcher, whose answer is an index into `rules_`. A file's platform type takes precedence over
 * its name.
 */
#include "catalogue/finding_reasons.h"

#include "catalogue/catalogue.h"
#include "catalogue/platform_types.h"
#include "language/added_messages.h"
#include "scan/text_case.h"

#include <optional>

namespace vv::catalogue {

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return scan::toUpperText(a) == scan::toUpperText(b);
}

const CatalogueRow* catalogueRowOf(std::string_view pattern) {
    for (const CatalogueRow& row : kCatalogue)
        if (sameIgnoringCase(row.pattern, pattern)) return &row;
    return nullptr;
}

}  // namespace

FindingReasons::FindingReasons(const std::string& filter) {
    add(filter, false);
    compile();
}

FindingReasons::FindingReasons(const std::string& builtIn, const std::string& custom) {
    add(builtIn, false);
    // Added last, so a name that matches both kinds is credited to the catalogue pattern.
    add(custom, true);
    compile();
}

// Must run after the last `add`: the patterns go in rule order, so that match k belongs to
// `rules_[k]`.
void FindingReasons::compile() {
    std::vector<std::string> patterns;
    patterns.reserve(rules_.size());
    for (const Rule& rule : rules_) patterns.push_back(rule.source);
    matcher_ = scan::FilterMatcher(patterns);
}

// Empty pieces are dropped: "*.old||*.xyz" gives two rules, "*.old" with row 16 and "*.xyz" with
// row 0. An empty filter gives none.
void FindingReasons::add(const std::string& filter, bool custom) {
    size_t start = 0;
    for (;;) {
        const size_t bar = filter.find('|', start);
        const std::string pattern = filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (!pattern.empty()) {
            const CatalogueRow* row = custom ? nullptr : catalogueRowOf(pattern);
            // The type name is fixed in the rule's text here, in the language loaded at this
            // moment.
            const std::string type = row ? std::string(row->typeName) : language::textOf(language::kCustomTypeText);
            // "\u2014" is the em dash.
            rules_.push_back({pattern, pattern + " \u2014 " + type, row ? row->row : 0});
        }
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
}

std::string FindingReasons::reasonFor(const scan::FoundFile& file) const {
    std::string text;
    if (const PlatformType* type = platformType(file.type))
        text = std::string(type->names) + " \u2014 " + platformTypeName(*type);
    else
        text = reasonFor(file.name);
    // The separator is added only after a reason; with none, the note stands alone.
    if (file.onlyCopy) text += (text.empty() ? "" : "; ") + language::textOf(language::kOnlyCopyText);
    return text;
}

const FindingReasons::Rule* FindingReasons::firstMatching(std::string_view name) const {
    const std::optional<std::size_t> k = matcher_.firstMatch(name);
    return k ? &rules_[*k] : nullptr;
}

int FindingReasons::typeRowFor(const scan::FoundFile& file) const {
    if (platformType(file.type)) return file.type;
    const Rule* rule = firstMatching(file.name);
    return rule ? rule->row : 0;
}

std::string FindingReasons::reasonFor(std::string_view name) const {
    const Rule* rule = firstMatching(name);
    return rule ? rule->text : std::string();
}

std::string typeRowName(int row) {
    if (const PlatformType* type = platformType(row)) return platformTypeName(*type);
    // Rows count from 1, the array from 0: row 16 reads index 15, "Backup Files".
    if (row >= 1 && row <= kCatalogueRows) return std::string(kCatalogue[std::size_t(row - 1)].typeName);
    return language::textOf(language::kCustomTypeText);
}

}  // namespace vv::catalogue
