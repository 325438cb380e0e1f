#include "catalogue/finding_reasons.h"

#include "catalogue/catalogue.h"
#include "catalogue/platform_types.h"
#include "language/added_messages.h"
#include "scan/text_case.h"

#include <array>
#include <cstdint>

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
    indexByLastCharacter();
}

FindingReasons::FindingReasons(const std::string& builtIn, const std::string& custom) {
    add(builtIn, false);
    add(custom, true);
    indexByLastCharacter();
}

void FindingReasons::indexByLastCharacter() {
    for (std::uint32_t i = 0; i < rules_.size(); ++i) {
        const char32_t last = rules_[i].pattern.literalLast();
        for (char32_t c = 0; c < 128; ++c)
            if (last == 0 || last == c)
                byLast_[c].push_back({i, rules_[i].pattern.literalFirst(), rules_[i].pattern.requiredAscii()});
    }
}

void FindingReasons::add(const std::string& filter, bool custom) {
    size_t start = 0;
    for (;;) {
        const size_t bar = filter.find('|', start);
        const std::string pattern = filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (!pattern.empty()) {
            const CatalogueRow* row = custom ? nullptr : catalogueRowOf(pattern);
            const std::string type = row ? std::string(row->typeName) : language::textOf(language::kCustomTypeText);
            // "\u2014" is the em dash.
            rules_.push_back({scan::WildcardPattern(pattern), pattern + " \u2014 " + type, row ? row->row : 0});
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
    if (file.onlyCopy) text += (text.empty() ? "" : "; ") + language::textOf(language::kOnlyCopyText);
    return text;
}

namespace {

using AsciiSet = std::array<std::uint64_t, 2>;

// The first of `rules` that matches a name already upper-cased into
// characters `s`, with the ASCII characters `present` among them. A name
// that ends in an ASCII character is asked only of the candidates `byLast`
// holds for that character.
template <typename Rule, typename Candidates, typename C>
const Rule* firstOf(const std::vector<Rule>& rules, const std::array<Candidates, 128>& byLast, const C* s,
                    std::size_t n, const AsciiSet& present) {
    if (n == 0) return nullptr;
    const char32_t first = char32_t(s[0]), last = char32_t(s[n - 1]);
    auto lacks = [&present](const AsciiSet& needs) {
        return ((needs[0] & ~present[0]) | (needs[1] & ~present[1])) != 0;
    };
    if (last < 128) {
        for (const auto& c : byLast[last]) {
            if ((c.first != 0 && c.first != first) || lacks(c.needs)) continue;
            if (rules[c.rule].pattern.matchesUpper(s, n)) return &rules[c.rule];
        }
        return nullptr;
    }
    for (const Rule& rule : rules) {
        const scan::WildcardPattern& p = rule.pattern;
        if (p.literalLast() != 0 && p.literalLast() != last) continue;
        if ((p.literalFirst() != 0 && p.literalFirst() != first) || lacks(p.requiredAscii())) continue;
        if (p.matchesUpper(s, n)) return &rule;
    }
    return nullptr;
}

}  // namespace

const FindingReasons::Rule* FindingReasons::firstMatching(std::string_view name) const {
    // Nearly every name is ASCII and short: one pass upper-cases it and notes
    // its characters.
    std::array<unsigned char, 256> stack;
    if (name.size() <= stack.size()) {
        AsciiSet present{};
        unsigned char all = 0;
        for (std::size_t i = 0; i < name.size(); ++i) {
            const auto c = static_cast<unsigned char>(scan::asciiUpper(name[i]));
            all |= c;
            stack[i] = c;
            present[(c >> 6) & 1] |= std::uint64_t(1) << (c & 63);
        }
        if (all < 0x80) return firstOf(rules_, byLast_, stack.data(), name.size(), present);
    }
    std::u32string upper;
    upper.reserve(name.size());
    AsciiSet present{};
    for (std::size_t i = 0; i < name.size();) {
        const char32_t c = scan::upperChar(scan::decodeChar(name, i));
        if (c < 128) present[c >> 6] |= std::uint64_t(1) << (c & 63);
        upper += c;
    }
    return firstOf(rules_, byLast_, upper.data(), upper.size(), present);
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
    if (row >= 1 && row <= kCatalogueRows) return std::string(kCatalogue[std::size_t(row - 1)].typeName);
    return language::textOf(language::kCustomTypeText);
}

}  // namespace vv::catalogue
