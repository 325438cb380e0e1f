#include "catalogue/finding_reasons.h"

#include "catalogue/catalogue.h"
#include "language/added_texts.h"
#include "scan/text_case.h"

namespace vv::catalogue {

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return scan::toUpperText(a) == scan::toUpperText(b);
}

std::string typeNameOf(std::string_view pattern) {
    for (const CatalogueRow& row : kCatalogue)
        if (sameIgnoringCase(row.pattern, pattern)) return std::string(row.typeName);
    return language::textOf(language::kCustomTypeText);
}

}  // namespace

FindingReasons::FindingReasons(const std::string& filter) { add(filter, false); }

FindingReasons::FindingReasons(const std::string& builtIn, const std::string& custom) {
    add(builtIn, false);
    add(custom, true);
}

void FindingReasons::add(const std::string& filter, bool custom) {
    size_t start = 0;
    for (;;) {
        const size_t bar = filter.find('|', start);
        const std::string pattern = filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (!pattern.empty()) {
            const std::string type = custom ? language::textOf(language::kCustomTypeText) : typeNameOf(pattern);
            // "\u2014" is the em dash.
            rules_.push_back({scan::WildcardPattern(pattern), pattern + " \u2014 " + type});
        }
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
}

std::string FindingReasons::reasonFor(std::string_view name) const {
    for (const Rule& rule : rules_)
        if (rule.pattern.matches(name)) return rule.text;
    return {};
}

}  // namespace vv::catalogue
