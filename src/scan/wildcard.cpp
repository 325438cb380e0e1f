#include "scan/wildcard.h"

#include "scan/text_case.h"

#include <algorithm>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vv::scan {

namespace {

std::u32string upperChars(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) out += upperChar(decodeChar(s, i));
    return out;
}

// Names on Linux are at most 255 bytes; longer ones (other platforms, tests)
// take a heap buffer.
constexpr std::size_t kStackName = 256;

}  // namespace

// ---- WildcardPattern -------------------------------------------------------------

bool WildcardPattern::CharSet::contains(char32_t c) const {
    bool in;
    if (c < 128) {
        in = (ascii[c >> 6] >> (c & 63)) & 1;
    } else {
        in = std::any_of(ranges.begin(), ranges.end(), [c](auto r) { return c >= r.first && c <= r.second; });
    }
    return in != negated;
}

WildcardPattern::WildcardPattern(std::string_view pattern) {
    wellFormed_ = parse(upperChars(pattern));
    if (wellFormed_) finish();
}

bool WildcardPattern::parse(const std::u32string& p) {
    std::uint32_t segBegin = 0;
    for (std::size_t i = 0; i < p.size();) {
        const char32_t c = p[i];
        if (c == U'*') {
            hasStar_ = true;
            segments_.push_back({segBegin, std::uint32_t(tokens_.size())});
            segBegin = std::uint32_t(tokens_.size());
            ++i;
        } else if (c == U'?') {
            tokens_.push_back({Kind::Any, 0, 0});
            ++i;
        } else if (c == U'#') {
            tokens_.push_back({Kind::Digit, 0, 0});
            ++i;
        } else if (c == U'[') {
            if (!parseSet(p, i)) return false;
        } else {
            tokens_.push_back({Kind::Literal, c, 0});
            ++i;
        }
    }
    segments_.push_back({segBegin, std::uint32_t(tokens_.size())});
    return true;
}

// At p[i] == '['. Appends one Set token, or none for "[]" (the empty run).
bool WildcardPattern::parseSet(const std::u32string& p, std::size_t& i) {
    std::size_t k = i + 1;
    CharSet set;
    if (k < p.size() && p[k] == U'!') {
        set.negated = true;
        ++k;
    }
    if (k < p.size() && p[k] == U']' && !set.negated) {
        i = k + 1;
        return true;
    }
    auto add = [&set](char32_t lo, char32_t hi) {
        set.ranges.emplace_back(lo, hi);
        for (char32_t c = lo; c <= hi && c < 128; ++c) set.ascii[c >> 6] |= std::uint64_t(1) << (c & 63);
    };
    while (k < p.size() && p[k] != U']') {
        const char32_t lo = p[k];
        if (k + 2 < p.size() && p[k + 1] == U'-' && p[k + 2] != U']') {
            const char32_t hi = p[k + 2];
            if (lo > hi) return false;
            add(lo, hi);
            k += 3;
        } else {
            add(lo, lo);
            ++k;
        }
    }
    if (k >= p.size()) return false;  // never closed
    sets_.push_back(std::move(set));
    tokens_.push_back({Kind::Set, 0, std::uint32_t(sets_.size() - 1)});
    i = k + 1;
    return true;
}

void WildcardPattern::finish() {
    minLength_ = tokens_.size();
    matchesEverything_ = hasStar_ && tokens_.empty();
    // Keep the head and tail segments even when empty; the ones between two
    // stars only matter when they hold something.
    if (segments_.size() > 2) {
        std::vector<Segment> kept{segments_.front()};
        for (std::size_t k = 1; k + 1 < segments_.size(); ++k)
            if (segments_[k].width() > 0) kept.push_back(segments_[k]);
        kept.push_back(segments_.back());
        segments_ = std::move(kept);
    }
    const Segment& head = segments_.front();
    const Segment& tail = segments_.back();
    if (head.width() > 0 && tokens_[head.begin].kind == Kind::Literal) literalFirst_ = tokens_[head.begin].ch;
    if (tail.width() > 0 && tokens_[tail.end - 1].kind == Kind::Literal) literalLast_ = tokens_[tail.end - 1].ch;
    for (const Token& t : tokens_)
        if (t.kind == Kind::Literal && t.ch < 128) required_[t.ch >> 6] |= std::uint64_t(1) << (t.ch & 63);
}

WildcardPattern::LiteralRun WildcardPattern::longestLiteral() const {
    LiteralRun best;
    if (!wellFormed_) return best;
    // The first segment is the head, held at the start of the name.
    for (std::size_t s = 0; s < segments_.size(); ++s) {
        const Segment& seg = segments_[s];
        std::u32string run;
        std::uint32_t runStart = seg.begin;
        for (std::uint32_t k = seg.begin; k <= seg.end; ++k) {
            if (k < seg.end && tokens_[k].kind == Kind::Literal) {
                if (run.empty()) runStart = k;
                run += tokens_[k].ch;
                continue;
            }
            if (run.size() > best.text.size()) {
                best.text = run;
                best.atStart = s == 0 && runStart == seg.begin;
            }
            run.clear();
        }
    }
    return best;
}

template <typename C>
bool WildcardPattern::tokenMatches(const Token& t, C c) const {
    switch (t.kind) {
    case Kind::Literal: return char32_t(c) == t.ch;
    case Kind::Any: return true;
    case Kind::Digit: return c >= C('0') && c <= C('9');
    case Kind::Set: return sets_[t.set].contains(char32_t(c));
    }
    return false;
}

template <typename C>
bool WildcardPattern::segmentAt(const Segment& seg, const C* s) const {
    for (std::uint32_t k = seg.begin; k < seg.end; ++k, ++s)
        if (!tokenMatches(tokens_[k], *s)) return false;
    return true;
}

// Every token but "*" uses up exactly one character, so the head must sit at
// the start, the tail at the end, and each middle segment is best placed at
// its leftmost fit: that leaves the most room for what follows, so a failed
// fit never needs to be retried further left.
template <typename C>
bool WildcardPattern::match(const C* s, std::size_t n) const {
    if (!wellFormed_) return false;
    if (!hasStar_) return n == minLength_ && n > 0 && segmentAt(segments_.front(), s);
    if (n < minLength_) return false;
    const Segment& head = segments_.front();
    const Segment& tail = segments_.back();
    if (!segmentAt(head, s)) return false;
    if (!segmentAt(tail, s + n - tail.width())) return false;
    std::size_t pos = head.width();
    const std::size_t end = n - tail.width();
    for (std::size_t k = 1; k + 1 < segments_.size(); ++k) {
        const Segment& seg = segments_[k];
        const std::size_t w = seg.width();
        bool found = false;
        for (; pos + w <= end; ++pos) {
            if (segmentAt(seg, s + pos)) {
                found = true;
                break;
            }
        }
        if (!found) return false;
        pos += w;
    }
    return true;
}

bool WildcardPattern::matchesUpper(const unsigned char* s, std::size_t n) const { return match(s, n); }
bool WildcardPattern::matchesUpper(const char32_t* s, std::size_t n) const { return match(s, n); }

bool WildcardPattern::matches(std::string_view name) const {
    const std::u32string upper = upperChars(name);
    return match(upper.data(), upper.size());
}

std::array<std::uint64_t, 2> WildcardPattern::allowedAt(std::size_t p, bool fromEnd) const {
    std::array<std::uint64_t, 2> out{};
    if (!wellFormed_) return out;
    const Segment& seg = fromEnd ? segments_.back() : segments_.front();
    if (p >= seg.width()) {
        // Past its end segment a pattern with a star lets anything through;
        // one without is exactly that long, so the name is too long for it.
        if (hasStar_) out = {~std::uint64_t(0), ~std::uint64_t(0)};
        return out;
    }
    const Token& t = tokens_[fromEnd ? seg.end - 1 - p : seg.begin + p];
    for (char32_t c = 0; c < 128; ++c)
        if (tokenMatches(t, c)) out[c >> 6] |= std::uint64_t(1) << (c & 63);
    return out;
}

// ---- FilterMatcher --------------------------------------------------------------

namespace {
inline bool inSet(const std::array<std::uint64_t, 2>& set, unsigned c) { return (set[c >> 6] >> (c & 63)) & 1; }
inline void addAscii(std::array<std::uint64_t, 2>& set, char32_t c) {
    if (c < 128) set[c >> 6] |= std::uint64_t(1) << (c & 63);
}
}  // namespace

FilterMatcher::FilterMatcher(const std::vector<std::string>& patterns, const std::vector<std::string>& second) {
    std::vector<std::string> seen;
    for (const auto* group : {&patterns, &second}) {
        const bool isFirst = group == &patterns;
        for (std::size_t i = 0; i < group->size(); ++i) {
            const std::string& text = (*group)[i];
            WildcardPattern p(text);
            if (p.matchesNothing()) continue;
            // A second group's "*" needs no flag: the tables let every name
            // through to it.
            if (isFirst && p.matchesEverything()) firstEverything_ = true;
            // Repeated patterns (the catalogue holds some twice) add nothing;
            // nor does one of the second group that the first holds, which
            // would always answer first.
            std::string upper = toUpperText(text);
            if (std::find(seen.begin(), seen.end(), upper) != seen.end()) continue;
            seen.push_back(std::move(upper));
            patterns_.push_back(std::move(p));
            origin_.push_back(isFirst ? i : patterns.size() + i);
        }
        if (isFirst) firstCount_ = patterns_.size();
    }
    words_ = (patterns_.size() + 63) / 64;
    first_.assign(words_, 0);
    for (std::size_t k = 0; k < firstCount_; ++k) first_[k / 64] |= std::uint64_t(1) << (k & 63);
    tail_.assign(kTail * 128 * words_, 0);
    head_.assign(kHead * 128 * words_, 0);
    keyMask_.assign(256 * words_, 0);
    key2Mask_.assign(256 * words_, 0);
    keyed_.assign(words_, 0);
    for (std::size_t k = 0; k < patterns_.size(); ++k) {
        const std::uint64_t bit = std::uint64_t(1) << (k & 63);
        const std::size_t w = k / 64;
        const WildcardPattern& pattern = patterns_[k];
        const auto all = [](const std::array<std::uint64_t, 2>& a) { return (a[0] & a[1]) == ~std::uint64_t(0); };
        if (all(pattern.allowedAt(0, true)) && all(pattern.allowedAt(0, false))) {
            // The ends say nothing: key it by the two rarest characters it
            // needs (signs before digits, digits before letters, the rarer
            // letters first, and the dot, the dash and the blank last).
            const auto rank = [](unsigned c) {
                static constexpr std::string_view kLetters = "JQXZKVBPYGWFMUCDLHRSNIOATE";
                if (c == '.' || c == '-' || c == ' ') return 100;
                if (c >= 'A' && c <= 'Z') return 20 + int(kLetters.find(char(c)));
                if (c >= '0' && c <= '9') return 10;
                return 0;
            };
            unsigned keys[2] = {128, 128};
            for (unsigned c = 0; c < 128; ++c) {
                if (!inSet(pattern.requiredAscii(), c)) continue;
                if (keys[0] == 128 || rank(c) < rank(keys[0])) {
                    keys[1] = keys[0];
                    keys[0] = c;
                } else if (keys[1] == 128 || rank(c) < rank(keys[1])) {
                    keys[1] = c;
                }
            }
            if (keys[1] == 128) keys[1] = keys[0];
            if (keys[0] != 128) {
                keyed_[w] |= bit;
                for (int k = 0; k < 2; ++k) {
                    std::vector<std::uint64_t>& table = k == 0 ? keyMask_ : key2Mask_;
                    const bool letter = keys[k] >= 'A' && keys[k] <= 'Z';
                    for (unsigned b = 0; b < 256; ++b) {
                        // A letter may also come from a character that is
                        // not ASCII (a long s upper-cases to S): every byte
                        // of one lets the pattern through.
                        const bool lets =
                            b < 128 ? unsigned(static_cast<unsigned char>(asciiUpper(char(b)))) == keys[k] : letter;
                        if (lets) table[b * words_ + w] |= bit;
                    }
                }
            }
        }
        for (int fromEnd = 0; fromEnd < 2; ++fromEnd) {
            std::vector<std::uint64_t>& table = fromEnd ? tail_ : head_;
            const std::size_t positions = fromEnd ? kTail : kHead;
            for (std::size_t p = 0; p < positions; ++p) {
                const auto allowed = patterns_[k].allowedAt(p, fromEnd != 0);
                // Indexed by the raw byte, so a name is never upper-cased
                // to be looked up.
                for (unsigned c = 0; c < 128; ++c)
                    if (inSet(allowed, unsigned(static_cast<unsigned char>(asciiUpper(char(c))))))
                        table[(p * 128 + c) * words_ + w] |= bit;
            }
        }
    }
    // The bytes that are some keyed pattern's first key, for the eight-at-a-
    // time look; none kept when one is a letter or there are many.
    if (words_ == 1) {
        std::vector<unsigned> bytes;
        bool usable = true;
        for (unsigned b = 0; b < 256; ++b) {
            if (!keyMask_[b]) continue;
            if (b >= 128 || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) usable = false;
            bytes.push_back(b);
        }
        if (usable && !bytes.empty() && bytes.size() <= kMostFirstKeys) {
            firstKeyCount_ = bytes.size();
            for (std::size_t k = 0; k < kMostFirstKeys; ++k)
                firstKeys_[k][0] = firstKeys_[k][1] = 0x0101010101010101ull * bytes[k < bytes.size() ? k : 0];
        }
    }
}

// Only ASCII bytes at the name's ends are looked up: each is a character of
// its own there. The first byte that is not ASCII ends the look from that
// side, since a character of several bytes (or one that upper-cases to an
// ASCII letter) moves every position beyond it.
void FilterMatcher::candidates(std::string_view name, std::uint64_t* out) const {
    const auto* s = reinterpret_cast<const unsigned char*>(name.data());
    const std::size_t n = name.size();
    for (std::size_t w = 0; w < words_; ++w) out[w] = ~std::uint64_t(0);
    for (std::size_t p = 0; p < kTail && p < n; ++p) {
        const unsigned c = s[n - 1 - p];
        if (c >= 128) break;
        const std::uint64_t* row = &tail_[(p * 128 + c) * words_];
        for (std::size_t w = 0; w < words_; ++w) out[w] &= row[w];
    }
    for (std::size_t p = 0; p < kHead && p < n; ++p) {
        const unsigned c = s[p];
        if (c >= 128) break;
        const std::uint64_t* row = &head_[(p * 128 + c) * words_];
        for (std::size_t w = 0; w < words_; ++w) out[w] &= row[w];
    }
    const std::size_t last = patterns_.size() % 64;
    if (last) out[words_ - 1] &= (std::uint64_t(1) << last) - 1;
}

// In the patterns' order, so the first that matches is the one found.
template <typename C>
std::size_t FilterMatcher::matchCandidates(const C* s, std::size_t n, const AsciiSet& present,
                                           const std::uint64_t* cand) const {
    for (std::size_t w = 0; w < words_; ++w) {
        for (std::uint64_t bits = cand[w]; bits; bits &= bits - 1) {
            const std::size_t k = w * 64 + std::size_t(__builtin_ctzll(bits));
            const WildcardPattern& p = patterns_[k];
            const AsciiSet& need = p.requiredAscii();
            if ((need[0] & ~present[0]) | (need[1] & ~present[1])) continue;
            if (p.matchesUpper(s, n)) return k + 1;
        }
    }
    return 0;
}

// The patterns still standing (`cand`, words_ words) matched in full: one
// more than the first that matches, 0 for none.
std::size_t FilterMatcher::matchSurvivors(std::string_view name, const std::uint64_t* cand) const {
    const std::size_t n = name.size();
    if (isAscii(name)) {
        unsigned char stackBuf[kStackName];
        std::unique_ptr<unsigned char[]> heap;
        unsigned char* buf = stackBuf;
        if (n > kStackName) buf = (heap = std::make_unique<unsigned char[]>(n)).get();
        AsciiSet present{};
        for (std::size_t i = 0; i < n; ++i) {
            buf[i] = static_cast<unsigned char>(asciiUpper(name[i]));
            addAscii(present, buf[i]);
        }
        return matchCandidates(buf, n, present, cand);
    }
    char32_t stackBuf[kStackName];
    std::unique_ptr<char32_t[]> heap;
    char32_t* buf = stackBuf;
    if (n > kStackName) buf = (heap = std::make_unique<char32_t[]>(n)).get();
    std::size_t len = 0;
    AsciiSet present{};
    for (std::size_t i = 0; i < n;) {
        buf[len] = upperChar(decodeChar(name, i));
        addAscii(present, buf[len++]);
    }
    return matchCandidates(buf, len, present, cand);
}

// Whether the name holds a byte that is some keyed pattern's first key: a
// name without one leaves every keyed pattern out. Many bytes at a time
// (sixteen with SSE2, else eight), when the first keys are a few bytes that
// are not letters (a letter's key is also held by any byte of a character
// that is not ASCII).
inline bool FilterMatcher::holdsAFirstKey(const unsigned char* s, std::size_t n) const {
    if (firstKeyCount_ == 0 || n < 4) return true;
#if defined(__SSE2__)
    // Sixteen bytes a step against all four keys; a name shorter than a step
    // is looked at as two overlapping halves, each repeated.
    const auto key = [this](std::size_t k) { return _mm_load_si128(reinterpret_cast<const __m128i*>(firstKeys_[k])); };
    const __m128i k0 = key(0), k1 = key(1);
    // Two keys (the default patterns' "~" and "_") take half the compares.
    const bool four = firstKeyCount_ > 2;
    const __m128i k2 = four ? key(2) : k0, k3 = four ? key(3) : k1;
    const auto holds = [&](__m128i v) {
        __m128i m = _mm_or_si128(_mm_cmpeq_epi8(v, k0), _mm_cmpeq_epi8(v, k1));
        if (four) m = _mm_or_si128(m, _mm_or_si128(_mm_cmpeq_epi8(v, k2), _mm_cmpeq_epi8(v, k3)));
        return _mm_movemask_epi8(m) != 0;
    };
    if (n < 8) {
        std::uint32_t a, b;
        std::memcpy(&a, s, 4);
        std::memcpy(&b, s + n - 4, 4);
        return holds(_mm_set_epi32(int(b), int(a), int(b), int(a)));
    }
    if (n < 16) {
        std::uint64_t a, b;
        std::memcpy(&a, s, 8);
        std::memcpy(&b, s + n - 8, 8);
        return holds(_mm_set_epi64x(std::int64_t(b), std::int64_t(a)));
    }
    for (std::size_t i = 0; i + 16 < n; i += 16)
        if (holds(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)))) return true;
    return holds(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16)));
#else
    if (n < 8) return true;
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    for (std::size_t i = 0;; i += 8) {
        if (i + 8 > n) i = n - 8;
        std::uint64_t word;
        std::memcpy(&word, s + i, 8);
        for (std::size_t k = 0; k < firstKeyCount_; ++k) {
            const std::uint64_t x = word ^ firstKeys_[k][0];
            if ((x - kOnes) & ~x & kHighs) return true;  // a byte of x is zero
        }
        if (i + 8 == n) return false;
    }
#endif
}

FilterMatcher::Taken FilterMatcher::take(std::string_view name, bool second) const {
    if (name.empty()) return Taken::None;
    if (firstEverything_) return Taken::First;
    // The second group's patterns come after the first's: the first answers
    // whenever it can.
    const std::size_t k = firstIn(name, second);
    if (k == 0) return Taken::None;
    return k <= firstCount_ ? Taken::First : Taken::Second;
}

std::optional<std::size_t> FilterMatcher::firstMatch(std::string_view name) const {
    if (name.empty()) return std::nullopt;
    const std::size_t k = firstIn(name, true);
    if (k == 0) return std::nullopt;
    return origin_[k - 1];
}

std::size_t FilterMatcher::firstIn(std::string_view name, bool second) const {
    if (patterns_.empty()) return 0;
    if (words_ == 1) {
        // Up to 64 patterns, the usual case: one word, no loops over words.
        const auto* s = reinterpret_cast<const unsigned char*>(name.data());
        const std::size_t n = name.size();
        std::uint64_t cand = ~std::uint64_t(0) >> (64 - patterns_.size());
        if (!second) cand &= first_[0];
        static_assert(kTail == 4 && kHead == 3, "the looks below are written out for these");
        const std::uint64_t* tail = tail_.data();
        const std::uint64_t* head = head_.data();
        if (n >= kTail && ((s[n - 1] | s[n - 2] | s[n - 3] | s[n - 4]) & 0x80) == 0) {
            // The usual name: four ASCII end bytes, looked up without a loop.
            cand &= tail[s[n - 1]] & tail[128 + s[n - 2]] & tail[256 + s[n - 3]] & tail[384 + s[n - 4]];
        } else {
            for (std::size_t p = 0; p < kTail && p < n; ++p) {
                const unsigned c = s[n - 1 - p];
                if (c >= 128) break;
                cand &= tail[p * 128 + c];
            }
        }
        if (cand) {
            if (n >= kHead && ((s[0] | s[1] | s[2]) & 0x80) == 0) {
                cand &= head[s[0]] & head[128 + s[1]] & head[256 + s[2]];
            } else {
                for (std::size_t p = 0; p < kHead && p < n; ++p) {
                    const unsigned c = s[p];
                    if (c >= 128) break;
                    cand &= head[p * 128 + c];
                }
            }
        }
        if ((cand & keyed_[0]) && !holdsAFirstKey(s, n)) cand &= ~keyed_[0];
        if (cand & keyed_[0]) {
            std::uint64_t hit = 0, hit2 = 0;
            for (std::size_t i = 0; i < n; ++i) {
                hit |= keyMask_[s[i]];
                hit2 |= key2Mask_[s[i]];
            }
            cand &= ~keyed_[0] | (hit & hit2);
        }
        return cand ? matchSurvivors(name, &cand) : 0;
    }
    // Up to 256 patterns on the stack; more take the heap.
    constexpr std::size_t kStackWords = 4;
    std::uint64_t stackCand[kStackWords], stackHit[2 * kStackWords];
    std::unique_ptr<std::uint64_t[]> heap;
    std::uint64_t* cand = stackCand;
    std::uint64_t* hit = stackHit;
    if (words_ > kStackWords) {
        heap = std::make_unique<std::uint64_t[]>(3 * words_);
        cand = heap.get();
        hit = cand + words_;
    }
    candidates(name, cand);
    if (!second)
        for (std::size_t w = 0; w < words_; ++w) cand[w] &= first_[w];
    std::uint64_t any = 0, keyed = 0;
    for (std::size_t w = 0; w < words_; ++w) {
        any |= cand[w];
        keyed |= cand[w] & keyed_[w];
    }
    if (!any) return 0;
    if (keyed) {
        // The keyed patterns still standing go on only when the name holds
        // their key.
        for (std::size_t w = 0; w < 2 * words_; ++w) hit[w] = 0;
        for (unsigned char b : name) {
            const std::uint64_t* row = &keyMask_[std::size_t(b) * words_];
            const std::uint64_t* row2 = &key2Mask_[std::size_t(b) * words_];
            for (std::size_t w = 0; w < words_; ++w) {
                hit[w] |= row[w];
                hit[words_ + w] |= row2[w];
            }
        }
        any = 0;
        for (std::size_t w = 0; w < words_; ++w) {
            cand[w] &= ~keyed_[w] | (hit[w] & hit[words_ + w]);
            any |= cand[w];
        }
        if (!any) return 0;
    }
    return matchSurvivors(name, cand);
}

bool WildcardPattern::matchesEveryName() const {
    if (!wellFormed_ || !hasStar_ || tokens_.size() > 1) return false;
    for (const Token& t : tokens_) {
        const bool anyCharacter =
            t.kind == Kind::Any || (t.kind == Kind::Set && sets_[t.set].negated && sets_[t.set].ranges.empty());
        if (!anyCharacter) return false;
    }
    return true;
}

bool FilterMatchesEveryName(std::string_view filter) {
    if (filter.empty()) return true;  // the scanner takes an empty filter for "*"
    for (std::size_t start = 0;;) {
        const std::size_t bar = filter.find('|', start);
        if (WildcardPattern(filter.substr(start, bar == std::string_view::npos ? bar : bar - start)).matchesEveryName())
            return true;
        if (bar == std::string_view::npos) return false;
        start = bar + 1;
    }
}

}  // namespace vv::scan
