// The filter's cost per name: the 52 default patterns against typical
// names (ASCII, non-junk), junk names, and names that are not ASCII; and
// the worst case of many stars against a long name. WalkDecision: all a walk
// asks of a file name by default, the filter and then the platform types
// (in folders that no place of theirs covers).
#include "catalogue/catalogue.h"
#include "catalogue/platform_types.h"
#include "scan/type_rules.h"
#include "scan/wildcard.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> defaultPatterns() {
    std::vector<std::string> out;
    const std::string filter = vv::catalogue::defaultSelectionFilter();
    std::size_t start = 0;
    for (;;) {
        auto bar = filter.find('|', start);
        out.push_back(filter.substr(start, bar == std::string::npos ? bar : bar - start));
        if (bar == std::string::npos) return out;
        start = bar + 1;
    }
}

void run(benchmark::State& state, const std::vector<std::string>& names,
         const std::vector<std::string>& patterns = defaultPatterns()) {
    const vv::scan::FilterMatcher matcher(patterns);
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        hits += matcher.matches(names[i]);
        if (++i == names.size()) i = 0;
    }
    benchmark::DoNotOptimize(hits);
}

void PlainNames(benchmark::State& state) {
    run(state, {"main.c", "index.html", "libfoo.so.1", "README", "photo_0012.jpg", "config.json", "a",
                "very_long_source_file_name_for_testing.cpp"});
}
void JunkNames(benchmark::State& state) {
    run(state, {"x.CHK", "~WRL0001.doc", "Thumbs.db", "report.ab$", "0abcdefg.nch", "file.old", "a_ofidx.x"});
}
void NonAsciiNames(benchmark::State& state) {
    run(state, {"caf\xc3\xa9.txt", "\xd0\xbe\xd1\x82\xd1\x87\xd0\xb5\xd1\x82.doc", "bin\xff\xfe.dat", "na\xc3\xafve.old"});
}
// The default patterns and 40 of the user's own, more than one word of the
// filter's tables holds.
void PlainNamesManyUserPatterns(benchmark::State& state) {
    std::vector<std::string> patterns = defaultPatterns();
    for (int i = 0; i < 40; ++i) patterns.push_back("*.user" + std::to_string(i));
    run(state, {"main.c", "index.html", "libfoo.so.1", "README", "photo_0012.jpg", "config.json", "a",
                "very_long_source_file_name_for_testing.cpp"},
        patterns);
}
void ManyStarsLongName(benchmark::State& state) {
    const vv::scan::WildcardPattern p("*a*a*a*a*a*a*a*a*b");
    const std::string name(255, 'a');
    for (auto _ : state) benchmark::DoNotOptimize(p.matches(name));
}

// Names as bench/gentree.cpp makes them, in folders of a deep tree: the
// filter and the names the types take anywhere in one look, the types'
// places once a folder.
void WalkDecision(benchmark::State& state) {
    const vv::scan::TypeMatcher types(vv::catalogue::rulesOf(vv::catalogue::defaultPlatformRows()));
    const vv::scan::FilterMatcher matcher(defaultPatterns(), types.anywhereNames());
    const std::vector<std::string> names = {"vi8b73fm940413.html", "hgb40407.png",     "u5yece9p440410.so",
                                            "vv1l5clep40403.c",    "dxngev40408.json", "d4alzdibz41065.py",
                                            "u9i41069.md",         "mljb71352",        "dumurtbu871351.xml",
                                            "z7usqnj5ymd671367.jpg", "cye71360.txt",   "0h4gm6k71363.h"};
    const std::vector<std::string> folders = {"/var/tmp/vv-bench-tree/tree/dir2_6e4/dir1_lat/dir3_xmj",
                                              "/var/tmp/vv-bench-tree/tree/dir2_6e4/dir1_lat/dir3_xmj/dir0_vf6"};
    std::size_t i = 0, hits = 0;
    bool covers = false;
    for (auto _ : state) {
        // A folder holds a few names in a row, as a listing gives them.
        const std::string& folder = folders[(i / 8) % folders.size()];
        if (i % 8 == 0) covers = types.placeCovers(folder);
        const std::string& name = names[i % names.size()];
        hits += matcher.classify(name) != vv::scan::FilterMatcher::Taken::None ||
                (covers && types.placedCandidate(folder, name));
        ++i;
    }
    benchmark::DoNotOptimize(hits);
}

BENCHMARK(PlainNames);
BENCHMARK(JunkNames);
BENCHMARK(NonAsciiNames);
BENCHMARK(PlainNamesManyUserPatterns);
BENCHMARK(ManyStarsLongName);
BENCHMARK(WalkDecision);

}  // namespace

BENCHMARK_MAIN();
