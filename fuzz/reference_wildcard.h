// A wildcard matcher written to be obviously right rather than fast: the
// pattern is read character by character and "*" tries every split by plain
// recursion (memoised, so that long inputs still end). The fuzz target holds
// the real matcher to it.
//
// Characters: one valid UTF-8 sequence each, or a lone byte that begins
// none; both sides are upper-cased by Unicode simple case mapping before
// they are compared, the pattern before it is read.
#pragma once

#include <QChar>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vv::fuzz {

inline std::vector<char32_t> referenceChars(std::string_view s) {
    std::vector<char32_t> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const unsigned char c = static_cast<unsigned char>(s[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Shortest form only, no surrogates, nothing past U+10FFFF.
        static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && len > 1) ok = cp >= smallest[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (!ok) {
            out.push_back(0x110000 + b);  // a byte of its own, never equal to a real character
            ++i;
            continue;
        }
        out.push_back(cp < 0x80 ? char32_t(b >= 'a' && b <= 'z' ? b - 32 : b) : char32_t(QChar::toUpper(cp)));
        i += std::size_t(len);
    }
    return out;
}

class ReferenceWildcard {
public:
    explicit ReferenceWildcard(std::string_view pattern) : p_(referenceChars(pattern)) {
        // A "[" never closed, or a range running backwards, spoils the whole
        // pattern: it then matches nothing.
        for (std::size_t i = 0; i < p_.size(); ++i) {
            if (p_[i] != U'[') continue;
            if (!readSet(i)) {
                wellFormed_ = false;
                return;
            }
            i = setEnd_ - 1;
        }
    }

    bool wellFormed() const { return wellFormed_; }

    bool matches(std::string_view name) {
        if (!wellFormed_) return false;
        s_ = referenceChars(name);
        memo_.assign((p_.size() + 1) * (s_.size() + 1), -1);
        return at(0, 0);
    }

private:
    // Reads the set at p_[i] == '[' into set_ / negated_ / setEnd_ (one past
    // its "]"); empty_ when it is "[]", the empty run.
    bool readSet(std::size_t i) {
        std::size_t k = i + 1;
        negated_ = false;
        empty_ = false;
        set_.clear();
        if (k < p_.size() && p_[k] == U'!') {
            negated_ = true;
            ++k;
        }
        if (!negated_ && k < p_.size() && p_[k] == U']') {
            empty_ = true;
            setEnd_ = k + 1;
            return true;
        }
        for (; k < p_.size() && p_[k] != U']'; ++k) {
            char32_t lo = p_[k], hi = p_[k];
            if (k + 2 < p_.size() && p_[k + 1] == U'-' && p_[k + 2] != U']') {
                hi = p_[k + 2];
                k += 2;
                if (lo > hi) return false;
            }
            set_.push_back({lo, hi});
        }
        if (k >= p_.size()) return false;
        setEnd_ = k + 1;
        return true;
    }

    bool at(std::size_t i, std::size_t j) {
        signed char& m = memo_[i * (s_.size() + 1) + j];
        if (m < 0) m = compute(i, j) ? 1 : 0;
        return m == 1;
    }

    bool compute(std::size_t i, std::size_t j) {
        if (i == p_.size()) return j == s_.size();
        const char32_t c = p_[i];
        const bool more = j < s_.size();
        if (c == U'*') return at(i + 1, j) || (more && at(i, j + 1));
        if (c == U'?') return more && at(i + 1, j + 1);
        if (c == U'#') return more && s_[j] >= U'0' && s_[j] <= U'9' && at(i + 1, j + 1);
        if (c == U'[') {
            readSet(i);
            const std::size_t next = setEnd_;
            if (empty_) return at(next, j);
            if (!more) return false;
            bool in = false;
            for (auto [lo, hi] : set_) in = in || (s_[j] >= lo && s_[j] <= hi);
            return in != negated_ && at(next, j + 1);
        }
        return more && s_[j] == c && at(i + 1, j + 1);
    }

    std::vector<char32_t> p_;
    std::vector<char32_t> s_;
    std::vector<signed char> memo_;
    bool wellFormed_ = true;
    std::vector<std::pair<char32_t, char32_t>> set_;
    bool negated_ = false, empty_ = false;
    std::size_t setEnd_ = 0;
};

}  // namespace vv::fuzz
