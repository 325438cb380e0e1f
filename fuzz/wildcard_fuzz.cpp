// libFuzzer target: the wildcard compiler and both matchers (one pattern,
// and a filter of several) against the reference matcher, over any patterns
// and names, letter case and bytes that are no UTF-8 included.
//
// Input: the first byte picks how many of the following lines ("\n"
// separated) are patterns (1-4); the lines after them are names.
#include "reference_wildcard.h"
#include "scan/wildcard.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void differs(std::string_view what, std::string_view pattern, std::string_view name, bool got, bool want) {
    std::fprintf(stderr, "%.*s differs: pattern [%.*s] name [%.*s]: matcher %d, reference %d\n", int(what.size()),
                 what.data(), int(pattern.size()), pattern.data(), int(name.size()), name.data(), got, want);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t patternCount = data[0] % 4 + 1;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string> patterns;
    std::vector<std::string_view> names;
    for (std::size_t pos = 0; pos <= rest.size();) {
        std::size_t end = rest.find('\n', pos);
        if (end == std::string_view::npos) end = rest.size();
        const std::string_view line = rest.substr(pos, end - pos);
        pos = end + 1;
        if (patterns.size() < patternCount) {
            patterns.emplace_back(line.substr(0, 64));
        } else if (!line.empty() && names.size() < 8) {
            // A file name is never empty; a little longer than Linux allows
            // still reaches the filter's heap path.
            names.push_back(line.substr(0, 300));
        }
    }

    std::vector<vv::fuzz::ReferenceWildcard> references;
    std::vector<vv::scan::WildcardPattern> compiled;
    references.reserve(patterns.size());
    compiled.reserve(patterns.size());
    for (const std::string& p : patterns) {
        references.emplace_back(p);
        compiled.emplace_back(p);
        if (compiled.back().wellFormed() != references.back().wellFormed())
            differs("well-formedness", p, "", compiled.back().wellFormed(), references.back().wellFormed());
    }
    const vv::scan::FilterMatcher filter(patterns);
    // The same patterns in two groups, as the walk joins its filter and the
    // names the platform's types take anywhere: the first half, then the rest.
    const std::size_t cut = patterns.size() / 2;
    const vv::scan::FilterMatcher groups(std::vector<std::string>(patterns.begin(), patterns.begin() + long(cut)),
                                         std::vector<std::string>(patterns.begin() + long(cut), patterns.end()));
    for (std::string_view name : names) {
        bool any = false, inFirst = false;
        for (std::size_t k = 0; k < patterns.size(); ++k) {
            const bool want = references[k].matches(name);
            const bool got = compiled[k].matches(name);
            if (got != want) differs("pattern", patterns[k], name, got, want);
            any = any || want;
            if (k < cut) inFirst = inFirst || want;
        }
        if (filter.matches(name) != any) differs("filter", patterns.front(), name, !any, any);
        const auto taken = groups.classify(name);
        const bool gotFirst = taken == vv::scan::FilterMatcher::Taken::First;
        const bool gotAny = taken != vv::scan::FilterMatcher::Taken::None;
        if (gotFirst != inFirst) differs("first group", patterns.front(), name, gotFirst, inFirst);
        if (gotAny != any) differs("either group", patterns.front(), name, gotAny, any);
    }
    return 0;
}
