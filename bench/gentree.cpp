// Deterministic test tree for the walk benchmarks:
//   gentree DIR [ENTRIES] [SEED]
// ENTRIES (default 1,000,000) files and folders below DIR: a fan-out tree,
// four folders of 10,000 entries, a chain 100 levels deep; about 1% of the
// names are junk (instances of the default-selection patterns, in mixed
// case), some are decoys of the unselected types, some are not valid UTF-8,
// and a few are symbolic links. The same arguments give the same tree.
#include "catalogue/catalogue.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Rng {
    std::uint64_t s;
    std::uint64_t next() {  // splitmix64
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t n) { return std::size_t(next() % n); }
    bool chance(double p) { return double(next() >> 11) / double(1ULL << 53) < p; }
};

const char kAlnum[] = "abcdefghijklmnopqrstuvwxyz0123456789";
const char* const kExtensions[] = {".c", ".h", ".txt", ".png", ".json", ".md", ".so", ".py", ".html", ".xml", ".jpg", ""};

class Generator {
public:
    Generator(std::size_t budget, std::uint64_t seed) : budget_(budget), rng_{seed} {
        for (const auto& row : vv::catalogue::kCatalogue) {
            const bool unselected = std::find(vv::catalogue::kDefaultUncheckedRows.begin(),
                                              vv::catalogue::kDefaultUncheckedRows.end(),
                                              row.row) != vv::catalogue::kDefaultUncheckedRows.end();
            (unselected ? decoys_ : junk_).emplace_back(row.pattern);
        }
    }

    void run(int rootFd) {
        std::vector<int> big;
        for (int i = 0; i < 4 && budget_ > 50000; ++i) big.push_back(folder(rootFd, "big" + std::to_string(i)));
        for (int fd : big) {
            files(fd, 10000);
            ::close(fd);
        }
        int fd = ::dup(rootFd);
        for (int level = 0; level < 100 && budget_ > 0; ++level) {
            int next = folder(fd, level == 0 ? "chain" : "level" + std::to_string(level));
            ::close(fd);
            fd = next;
            files(fd, 3);
        }
        ::close(fd);
        tree(rootFd);
    }
    std::size_t made() const { return made_; }

private:
    int folder(int parent, const std::string& name) {
        ::mkdirat(parent, name.c_str(), 0755);
        take();
        return ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    void take() {
        if (budget_ > 0) --budget_;
        ++made_;
    }

    // Breadth-first: every folder gets files and up to six sub-folders until
    // the budget is spent.
    void tree(int rootFd) {
        std::vector<std::string> queue = {"tree"};
        ::mkdirat(rootFd, "tree", 0755);
        take();
        for (std::size_t head = 0; head < queue.size() && budget_ > 0; ++head) {
            int fd = ::openat(rootFd, queue[head].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            files(fd, 20 + rng_.below(40));
            for (int k = 0; k < 6 && budget_ > 0; ++k) {
                std::string name = "dir" + std::to_string(k) + "_" + randomRun(3);
                ::mkdirat(fd, name.c_str(), 0755);
                take();
                queue.push_back(queue[head] + "/" + name);
            }
            ::close(fd);
        }
    }

    void files(int fd, std::size_t count) {
        for (std::size_t i = 0; i < count && budget_ > 0; ++i) {
            const std::string name = fileName();
            if (rng_.chance(0.0005)) {
                if (::symlinkat("nowhere", fd, name.c_str()) == 0) take();
                continue;
            }
            int f = ::openat(fd, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
            if (f < 0) continue;  // a fixed junk name met twice in one folder
            ::close(f);
            take();
        }
    }

    std::string fileName() {
        const std::string unique = std::to_string(counter_++);
        if (rng_.chance(0.01)) return instance(junk_[rng_.below(junk_.size())], unique);
        if (rng_.chance(0.003)) return instance(decoys_[rng_.below(decoys_.size())], unique);
        if (rng_.chance(0.001)) return rng_.chance(0.5) ? "bin\xff\xfe" + unique + ".dat" : "x\xff" + unique + ".chk";
        if (rng_.chance(0.001)) return "with blank " + unique + ".txt";
        return randomRun(3 + rng_.below(10)) + unique + kExtensions[rng_.below(std::size(kExtensions))];
    }

    // One name the pattern matches; the unique number goes into the first
    // "*" so that names rarely repeat. Letters come in random case.
    std::string instance(const std::string& pattern, const std::string& unique) {
        std::string out;
        bool usedUnique = false;
        for (char c : pattern) {
            if (c == '*') {
                out += usedUnique ? randomRun(rng_.below(4)) : randomRun(rng_.below(4)) + unique;
                usedUnique = true;
            } else if (c == '?') {
                out += kAlnum[rng_.below(36)];
            } else {
                out += c;
            }
        }
        for (char& c : out)
            if (rng_.chance(0.5)) c = char(c >= 'a' && c <= 'z' ? c - 32 : (c >= 'A' && c <= 'Z' ? c + 32 : c));
        return out;
    }

    std::string randomRun(std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i) s += kAlnum[rng_.below(36)];
        return s;
    }

    std::size_t budget_;
    std::size_t made_ = 0;
    std::uint64_t counter_ = 0;
    Rng rng_;
    std::vector<std::string> junk_, decoys_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gentree DIR [ENTRIES] [SEED]\n");
        return 2;
    }
    const std::size_t entries = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1000000;
    const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 20070101;
    ::mkdir(argv[1], 0755);
    int root = ::open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) {
        std::perror(argv[1]);
        return 2;
    }
    Generator g(entries, seed);
    g.run(root);
    ::close(root);
    std::printf("%zu entries\n", g.made());
    return 0;
}
