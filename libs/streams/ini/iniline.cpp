/*
 * Splits one line of ini-style text into offsets and turns the offsets of a section head into
 * positions in the whole text. The parsers scan left to right, most boundaries starting from the
 * one before, and collect them in a local array that is copied out only once the line is accepted.
 * A head's offsets then go to iniseeks together with the two anchor letters, which inianchors can
 * supply. No state is kept between calls.
 */
#include "streams/ini/iniline.h"

#include <cstring>

namespace {

bool isblank_(char c) noexcept { return c == ' ' || c == '\t'; }
bool isend_(char c) noexcept { return c == '\r' || c == '\n'; }

int skipblanks(const char* s, int i, int n) noexcept {
    while (i < n && isblank_(s[i])) ++i;
    return i;
}
int skipends(const char* s, int i, int n) noexcept {
    while (i < n && isend_(s[i])) ++i;
    return i;
}
// Just after the last character in [from, n) that is neither a blank nor a
// line end; from when there is none.
int lastvisible(const char* s, int from, int n) noexcept {
    int i = n;
    while (i > from && (isblank_(s[i - 1]) || isend_(s[i - 1]))) --i;
    return i;
}
int measure(const char* line, int len) noexcept {
    // A null line counts as empty even when len is positive, so the scans that follow never read
    // through it.
    if (!line) return 0;
    return len < 0 ? static_cast<int>(std::strlen(line)) : len;
}

}  // namespace

int iniparseline(int* b, int* count, const char* line, int len) noexcept {
    int n = measure(line, len);
    if (!line) line = "";
    int v[5];
    v[0] = 0;
    v[1] = skipblanks(line, 0, n);
    // For "  a b " plus CR LF the boundaries are 0, 2, 5, 6, 8. The last can fall short of n when
    // blanks and line ends alternate at the end.
    v[2] = lastvisible(line, v[1], n);
    v[3] = skipblanks(line, v[2], n);
    v[4] = skipends(line, v[3], n);
    if (b) {
        for (int i = 0; i < 5; ++i) b[i] = v[i];
        b[5] = -1;
    }
    if (count) *count = 5;
    return 1;
}

int iniparsehead(int* b, int* count, const char* line, int len) noexcept {
    int n = measure(line, len);
    if (!line) return 0;
    int v[11];
    v[0] = 0;
    v[1] = skipblanks(line, 0, n);
    if (v[1] >= n || line[v[1]] != '[') return 0;
    v[2] = v[1] + 1;
    v[3] = skipblanks(line, v[2], n);
    // The search is skipped when "[" is the last character. The first "]" wins, so a name cannot
    // contain one.
    const void* found =
        v[2] < n ? std::memchr(line + v[2], ']', static_cast<std::size_t>(n - v[2])) : nullptr;
    if (!found) return 0;
    int close = static_cast<int>(static_cast<const char*>(found) - line);
    v[5] = close;
    v[4] = v[5];
    while (v[4] > v[3] && isblank_(line[v[4] - 1])) --v[4];
    v[6] = v[5] + 1;
    v[7] = skipblanks(line, v[6], n);
    v[8] = lastvisible(line, v[7], n);
    v[9] = skipblanks(line, v[8], n);
    v[10] = skipends(line, v[9], n);
    // Refuses a name of blanks only: in "[  ]" both v[3] and v[4] are 3. This precedes the
    // copying, so b and count stay untouched on failure.
    if (!(v[1] < v[2] && v[3] < v[4] && v[5] < v[6])) return 0;
    if (b) {
        for (int i = 0; i < 11; ++i) b[i] = v[i];
        b[11] = -1;
    }
    if (count) *count = 11;
    return 1;
}

int inianchors(int* sanchor, int* danchor, const char* text) noexcept {
    int s = 'D', d = 'B';
    if (text && text[0]) {
        char c = text[0];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'D') s = c;
        // The first character is not the terminator here, so the second may be read; a letter out
        // of range keeps the default.
        char e = text[1];
        if (e >= 'a' && e <= 'z') e = static_cast<char>(e - 'a' + 'A');
        if (e >= 'A' && e <= 'C') d = e;
    }
    if (sanchor) *sanchor = s;
    if (danchor) *danchor = d;
    return 0;
}

int iniseeks(int* headstart, int* headend, int* datastart, int* lineend, int pos, int sanchor, int danchor,
             const int* b) noexcept {
    static const int s1[4] = {0, 1, 2, 3};
    static const int s2[4] = {10, 6, 5, 4};
    static const int dd[3] = {6, 7, 10};
    int si = (sanchor >= 'A' && sanchor <= 'D') ? sanchor - 'A' : 3;
    int di = (danchor >= 'A' && danchor <= 'C') ? danchor - 'A' : 2;
    int hs = pos + b[s1[si]];
    int he = pos + b[s2[si]];
    int ds = pos + b[dd[di]];
    int le = pos + b[10];
    // Only section anchor 'A' can need this, as its head part runs to the line end. With pos 100,
    // b[6] = 6, b[10] = 9 and data anchor 'A', the end drops from 109 to 106.
    if (he > ds) he = ds;
    if (headstart) *headstart = hs;
    if (headend) *headend = he;
    if (datastart) *datastart = ds;
    if (lineend) *lineend = le;
    return 0;
}

char* inivisible(char* dst, int size, const char* text) noexcept {
    if (!dst || size <= 0) return dst;
    if (!text) text = "";
    int i = 0;
    // Stops at size - 1 to keep room for the terminator; a size of 1 gives just that.
    for (; i < size - 1 && text[i]; ++i) {
        char c = text[i];
        dst[i] = c == ' ' ? '_' : c == '\r' ? '<' : c == '\n' ? '=' : c;
    }
    dst[i] = 0;
    return dst;
}
