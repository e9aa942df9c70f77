// Wildcard matching with a linear greedy star algorithm.
//
// Every pattern element other than '*' consumes exactly one text character,
// so when a later element fails it is enough to retry from the most recent
// star with the text position one further on: earlier stars never need to
// take more characters. This gives the same answers as trying every split
// recursively, in time bounded by text length times pattern length.
#include "textutil/wildcard.h"

#include "textutil/ascii.h"

#include <cstring>

namespace {

using uchar = unsigned char;

// A pattern as a sequence of bytes with an optional implied star before and
// after it and an optional masking of characters to '?'. The plain form
// reads the pattern directly.
struct PlainPat {
    const uchar* p;
    std::size_t n;
    std::size_t size() const noexcept { return n; }
    uchar operator[](std::size_t i) const noexcept { return p[i]; }
};

// "*filter*", optionally with every character that is no letter, digit,
// '_', blank, '*' or '?' turned into '?'. Built on the fly, so a long filter
// needs no work area.
struct FilterPat {
    const uchar* p;
    std::size_t n;
    bool mask;
    std::size_t size() const noexcept { return n + 2; }
    uchar operator[](std::size_t i) const noexcept {
        if (i == 0 || i == n + 1) return '*';
        uchar c = p[i - 1];
        if (mask && !(tu::isalnum(c) || c == '_' || tu::isblank(c) || c == '*' || c == '?')) return '?';
        return c;
    }
};

// Upper-cased byte when folding.
inline uchar fold(uchar c, bool icase) noexcept { return icase ? tu::upperbyte(c) : c; }

// Finds the ']' that closes a set opened at pattern index i ('['); members
// escaped by '\' do not close it. Returns the index of ']' or npos.
template <class Pat>
std::size_t set_end(const Pat& pat, std::size_t i) noexcept {
    std::size_t n = pat.size();
    for (std::size_t j = i + 1; j < n; ++j) {
        uchar c = pat[j];
        if (c == '\\') {
            if (j + 1 >= n) return static_cast<std::size_t>(-1);
            ++j;
        } else if (c == ']') {
            return j;
        }
    }
    return static_cast<std::size_t>(-1);
}

// Whether byte c is a member of the set between pattern indices b (after
// '[') and e (at ']').
template <class Pat>
bool in_set(const Pat& pat, std::size_t b, std::size_t e, uchar c) noexcept {
    std::size_t j = b;
    while (j < e) {
        uchar lo = pat[j];
        if (lo == '\\') lo = pat[++j];  // an escaped member never ends the set
        ++j;
        // A '-' behind a member and before another member makes a range; a
        // '-' that is first or last is a member itself.
        if (j + 1 < e && pat[j] == '-') {
            std::size_t k = j + 1;
            uchar hi = pat[k];
            if (hi == '\\') hi = pat[++k];
            if (c >= lo && c <= hi) return true;
            j = k + 1;
            continue;
        }
        if (c == lo) return true;
    }
    return false;
}

template <class Pat>
bool set_match(const Pat& pat, std::size_t b, std::size_t e, uchar c, bool icase) noexcept {
    if (in_set(pat, b, e, c)) return true;
    if (!icase) return false;
    uchar u = tu::upperbyte(c), l = tu::lowerbyte(c);
    return (u != c && in_set(pat, b, e, u)) || (l != c && in_set(pat, b, e, l));
}

// Tries one non-star pattern element at index i against text byte c.
// Returns the index behind the element, or npos when it does not match.
template <class Pat>
std::size_t element(const Pat& pat, std::size_t i, uchar c, bool icase) noexcept {
    constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t n = pat.size();
    uchar pc = pat[i];
    switch (pc) {
    case '?': return i + 1;
    case '\\':
        if (i + 1 >= n) return c == '\\' ? i + 1 : npos;  // a trailing '\' is literal
        return fold(pat[i + 1], icase) == fold(c, icase) ? i + 2 : npos;
    case '[': {
        std::size_t e = set_end(pat, i);
        if (e == npos) return pc == c ? i + 1 : npos;  // no ']': an ordinary '['
        return set_match(pat, i + 1, e, c, icase) ? e + 1 : npos;
    }
    default: return fold(pc, icase) == fold(c, icase) ? i + 1 : npos;
    }
}

template <class Pat>
bool match(const uchar* t, const Pat& pat, bool icase) noexcept {
    constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t n = pat.size();
    std::size_t pi = 0;
    std::size_t star_p = npos;      // pattern index behind the last star
    const uchar* star_t = nullptr;  // text position that star now ends at
    for (;;) {
        if (pi < n && pat[pi] == '*') {
            while (pi < n && pat[pi] == '*') ++pi;
            if (pi == n) return true;  // a final star takes the rest
            star_p = pi;
            star_t = t;
            continue;
        }
        if (!*t) {
            if (pi == n) return true;
            // The text has ended but the pattern has not (and the rest is
            // not all stars): every element still needs a character.
            return false;
        }
        std::size_t next = pi < n ? element(pat, pi, *t, icase) : npos;
        if (next != npos) {
            pi = next;
            ++t;
            continue;
        }
        if (star_p == npos) return false;
        // Let the last star take one more character and retry behind it.
        ++star_t;
        if (!*star_t) return false;
        t = star_t;
        pi = star_p;
    }
}

}  // namespace

int wildmatch(const char* text, const char* pattern, int icase) noexcept {
    if (!text) text = "";
    if (!pattern) pattern = "";
    PlainPat pat{reinterpret_cast<const uchar*>(pattern), std::strlen(pattern)};
    return match(reinterpret_cast<const uchar*>(text), pat, icase != 0) ? 0 : -1;
}

int wildeq(const char* text, const char* pattern, int icase) noexcept {
    return wildmatch(text, pattern, icase) == 0 ? 1 : 0;
}

namespace {

bool contains(const char* text, const char* sub, bool icase) noexcept {
    if (!icase) return std::strstr(text, sub) != nullptr;
    std::size_t m = std::strlen(sub);
    for (const char* p = text; *p; ++p) {
        std::size_t k = 0;
        while (k < m && p[k] &&
               tu::lowerbyte(static_cast<uchar>(p[k])) == tu::lowerbyte(static_cast<uchar>(sub[k])))
            ++k;
        if (k == m) return true;
    }
    return m == 0;
}

}  // namespace

int strmatch(const char* text, const char* filter, int icase, int minlen) noexcept {
    if (!text || !filter) return 0;
    if (minlen < 0) minlen = 2;
    bool ic = icase != 0;
    std::size_t tlen = std::strlen(text);
    if (tlen >= static_cast<std::size_t>(minlen) && contains(text, filter, ic)) return 1;
    if (std::strpbrk(text, "[]*?\\")) {
        // "*filter*" is read on the fly, so a filter of any length is safe.
        FilterPat star{reinterpret_cast<const uchar*>(filter), std::strlen(filter), false};
        if (match(reinterpret_cast<const uchar*>(text), star, ic)) return 1;
        FilterPat masked{star.p, star.n, true};
        if (match(reinterpret_cast<const uchar*>(text), masked, ic)) return 1;
    }
    return wildmatch(text, filter, icase) == 0 ? 1 : 0;
}
