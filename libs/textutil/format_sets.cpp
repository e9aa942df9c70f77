// Runs of characters in or out of a set, and character positions.
#include "textutil/format.h"

#include "textutil/ascii.h"

#include <cstring>

namespace {

// Measures runs and finds positions of characters in C strings. A set given as text becomes a
// 256-entry table indexed by unsigned byte value, so a scan needs one lookup per character; a null
// set leaves the table empty. Three helpers scan from the front, from the back, or for the last
// hit, and the public functions choose the helper, the case folding and the sense of membership.
struct Set {
    bool in[256] = {};
    Set(const char* set, bool fold) noexcept {
        if (!set) return;
        for (auto p = reinterpret_cast<const unsigned char*>(set); *p; ++p) {
            if (fold) {
                in[tu::lowerbyte(*p)] = true;
                in[tu::upperbyte(*p)] = true;
            } else {
                in[*p] = true;
            }
        }
    }
};

// With member false the terminator would count as a match, since its table entry is false, so the
// loop tests for it first; without that test the scan would run off the string.
int lead(const char* s, const char* set, bool fold, bool member) noexcept {
    if (!s) return 0;
    Set t(set, fold);
    auto p = reinterpret_cast<const unsigned char*>(s);
    int n = 0;
    while (p[n] && t.in[p[n]] == member) ++n;
    return n;
}

int trail(const char* s, const char* set, bool member) noexcept {
    if (!s) return 0;
    Set t(set, false);
    auto p = reinterpret_cast<const unsigned char*>(s);
    int len = static_cast<int>(std::strlen(s));
    int n = 0;
    while (n < len && t.in[p[len - 1 - n]] == member) ++n;
    return n;
}

// Positions are one-based so that 0 can mean no match: "a/b/c" with the set "/" tests 'c' at i =
// 5, then finds '/' in p[3] and returns 4.
int lastpos(const char* s, const char* set, bool member) noexcept {
    if (!s) return 0;
    Set t(set, false);
    auto p = reinterpret_cast<const unsigned char*>(s);
    for (int i = static_cast<int>(std::strlen(s)); i > 0; --i)
        if (t.in[p[i - 1]] == member) return i;
    return 0;
}

}  // namespace

int strspnci(const char* s, const char* set) noexcept { return lead(s, set, true, true); }
int strcspnci(const char* s, const char* set) noexcept { return lead(s, set, true, false); }
int strrspn(const char* s, const char* set) noexcept { return trail(s, set, true); }
int strrcspn(const char* s, const char* set) noexcept { return trail(s, set, false); }
int strlastin(const char* s, const char* set) noexcept { return lastpos(s, set, true); }
int strlastnotin(const char* s, const char* set) noexcept { return lastpos(s, set, false); }

const char* strchrci(const char* s, int c) noexcept {
    if (!s || c < -128 || c > 255) return nullptr;
    unsigned char lo = tu::lowerbyte(static_cast<unsigned char>(c));
    unsigned char up = tu::upperbyte(static_cast<unsigned char>(c));
    for (auto p = reinterpret_cast<const unsigned char*>(s);; ++p) {
        if (*p == lo || *p == up) return reinterpret_cast<const char*>(p);
        if (!*p) return nullptr;
    }
}

int chrposci(const char* s, int c) noexcept {
    const char* p = strchrci(s, c);
    return p ? static_cast<int>(p - s) : -1;
}

int chrpos(const char* s, int c) noexcept {
    if (!s || c < -128 || c > 127) return -1;
    // strchr also matches the terminator, so a c of 0 gives the string's length, not -1.
    const char* p = std::strchr(s, c);
    return p ? static_cast<int>(p - s) : -1;
}

int chrposend(const char* s, int c) noexcept {
    if (!s || c < -128 || c > 127) return -1;
    const char* p = std::strchr(s, c);
    return p ? static_cast<int>(p - s) : static_cast<int>(std::strlen(s));
}
