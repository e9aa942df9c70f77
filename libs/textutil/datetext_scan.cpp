// Reading dates and times by date pattern, and month and weekday names.
#include "textutil/datetext.h"

#include "textutil/ascii.h"
#include "textutil/dates.h"

#include <climits>
#include <cstring>

namespace {

constexpr int kMaxCounts = 20;
constexpr int kSubSize = 200;    // sub-pattern buffer, terminator included
constexpr int kDigitsMax = 2000;  // digit-run conversion buffer

constexpr int kCountHash = -1, kCountStar = -2, kCountDefault = -3, kCountZero = -4;

inline bool blank(char c) noexcept { return c == ' ' || c == '\t'; }

// Reads a run of decimal digits; a value beyond int saturates (the
// validation that follows then rejects it).
int readnum(const char*& p, int maxdigits = INT_MAX) noexcept {
    long long v = 0;
    int n = 0;
    while (n < maxdigits && tu::isdigit(*p)) {
        if (v <= INT_MAX) v = v * 10 + (*p - '0');
        ++p;
        ++n;
    }
    return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

// Letters of `text` matching the lower-case `name` (case ignored).
int matched(const char* text, const char* name) noexcept {
    int k = 0;
    while (name[k] && text[k] && tu::tolower(static_cast<unsigned char>(text[k])) == name[k]) ++k;
    return k;
}

// First name of the table (month 1-12 or weekday 0-6) accepted at text:
// index and matched letters, or -1.
int namematch(const char* text, bool months, int* len) noexcept {
    const int lo = months ? 1 : 0, hi = months ? 12 : 6;
    for (int i = lo; i <= hi; ++i) {
        const char* name = months ? monthnamel(i) : wdaynamel(i);
        const int k = matched(text, name);
        if (k >= (months ? monthminlen(i) : wdayminlen(i))) {
            *len = k;
            return i;
        }
    }
    return -1;
}

int namescan(const char* text, const char** end, bool months) noexcept {
    if (!text) return -1;
    const char* p = text;
    while (blank(*p)) ++p;
    if (tu::isdigit(*p)) {
        const int v = readnum(p);
        if (months ? (v < 1 || v > 12) : (v > 6)) return -1;
        if (end) *end = p;
        return v;
    }
    int len = 0;
    const int i = namematch(p, months, &len);
    if (i < 0) return -1;
    if (end) *end = p + len;
    return i;
}

struct Scan {
    int* f[8];
    int def[8] = {};
    const char* pos;
};

// Reads field `fi` with the counts given. Returns false when it fails.
bool datefield(Scan& sc, int fi, const int* cnt, int nc) noexcept {
    const char* p = sc.pos;
    if (nc > 2) return false;
    if (nc == 1 && (cnt[0] == kCountZero || cnt[0] == kCountDefault)) {
        *sc.f[fi] = cnt[0] == kCountZero ? 0 : sc.def[fi];
        return true;
    }
    for (int i = 0; i < nc; ++i)
        if (cnt[i] < 0 || cnt[i] >= kDigitsMax) return false;  // "#", "*", or beyond the buffer
    if (nc == 0) {
        while (blank(*p)) ++p;
        if (tu::isdigit(*p)) {
            *sc.f[fi] = readnum(p);
            sc.pos = p;
            return true;
        }
    } else if (nc == 1) {
        const int n = cnt[0];
        int k = 0;
        while (k < n && tu::isdigit(p[k])) ++k;
        if (k == n && (n > 0 || fi != 1 || !tu::isalpha(*p))) {
            const char* q = p;
            *sc.f[fi] = readnum(q, n);
            sc.pos = p + n;
            return true;
        }
    } else {
        const int lo = cnt[0] < cnt[1] ? cnt[0] : cnt[1];
        const int hi = cnt[0] < cnt[1] ? cnt[1] : cnt[0];
        int k = 0;
        while (blank(p[k])) ++k;
        const int blanks = k;
        while (tu::isdigit(p[k])) ++k;
        if (k > blanks) {
            const int take = k >= hi ? hi : k;
            if (take >= lo && take > blanks) {
                const char* q = p + blanks;
                *sc.f[fi] = readnum(q, take - blanks);
                sc.pos = p + take;
                return true;
            }
            if (take < lo) return false;
        }
    }
    if (fi != 1) return false;
    // A month with no number: a month name.
    const char* q = p;
    if (nc == 0)
        while (blank(*q)) ++q;
    int len = 0;
    const int mon = namematch(q, true, &len);
    if (mon < 0) return false;
    if (nc == 1) {
        const int n = cnt[0];
        if (len < n || n < monthminlen(mon)) return false;
        len = n;
    } else if (nc == 2) {
        const int lo = cnt[0] < cnt[1] ? cnt[0] : cnt[1];
        const int hi = cnt[0] < cnt[1] ? cnt[1] : cnt[0];
        if (len < lo || len > hi) return false;
    }
    *sc.f[1] = mon;
    sc.pos = q + len;
    return true;
}

// AM/PM marker: 0 AM, 1 PM, -1 none.
int ampmscan(Scan& sc, const int* cnt, int nc) noexcept {
    const char* p = sc.pos;
    while (blank(*p)) ++p;
    const int c = tu::tolower(static_cast<unsigned char>(*p));
    if (c != 'a' && c != 'p') return -1;
    ++p;
    if (tu::tolower(static_cast<unsigned char>(*p)) == 'm') ++p;
    const long len = p - sc.pos;
    if (nc == 1 && len > cnt[0]) return -1;
    if (nc == 2) {
        const int lo = cnt[0] < cnt[1] ? cnt[0] : cnt[1];
        const int hi = cnt[0] < cnt[1] ? cnt[1] : cnt[0];
        if (len < lo || len > hi) return -1;
    }
    if (nc > 2) return -1;
    sc.pos = p;
    return c == 'p';
}

// The v step: checks the letters that follow; every check is made.
bool dtcheck(Scan& sc, const char*& pp) noexcept {
    const char* p = pp;
    int* const* f = sc.f;
    bool ok = true;
    for (;;) {
        if (std::strncmp(p, "YMD", 3) == 0) {
            ok &= ymdvalid3(*f[0], *f[1], *f[2]) != 0;
            p += 3;
        } else if (std::strncmp(p, "MD", 2) == 0) {
            ok &= *f[1] >= 1 && *f[1] <= 12 && *f[2] >= 1 && *f[2] <= monthdays(2001, *f[1]);
            p += 2;
        } else if (std::strncmp(p, "hms", 3) == 0) {
            ok &= hmsvalid3(*f[3], *f[4], *f[5]) || (*f[3] == 24 && *f[4] == 0 && *f[5] == 0);
            p += 3;
        } else if (*p == 'Y') {
            ok &= *f[0] >= 1753 && *f[0] <= 2740;
            ++p;
        } else if (*p == 'M') {
            ok &= *f[1] >= 1 && *f[1] <= 12;
            ++p;
        } else if (*p == 'D') {
            ok &= *f[2] >= 0 && *f[2] <= 31;
            ++p;
        } else if (*p == 'h') {
            ok &= *f[3] >= 0 && *f[3] <= 23;
            ++p;
        } else if (*p == 'm') {
            ok &= *f[4] >= 0 && *f[4] <= 59;
            ++p;
        } else if (*p == 's') {
            ok &= *f[5] >= 0 && *f[5] <= 59;
            ++p;
        } else if (*p == '.') {
            ++p;
        } else {
            break;
        }
    }
    pp = p;
    return ok;
}

int run(Scan& sc, const char* pattern, int depth) noexcept;

int run(Scan& sc, const char* pattern, int depth) noexcept {
    int cnt[kMaxCounts];
    int nc = 0;
    const char* p = pattern;
    while (*p) {
        const char c = *p;
        if (c == ' ' || c == '\t' || c == ',') {
            ++p;
            continue;
        }
        int count = 0;
        bool iscount = true;
        if (tu::isdigit(c))
            count = readnum(p);  // saturates; a count of 2000 or more is refused by the field
        else if (c == '=')
            count = kCountDefault, ++p;
        else if (c == 'z')
            count = kCountZero, ++p;
        else if (c == '#')
            count = kCountHash, ++p;
        else if (c == '*')
            count = kCountStar, ++p;
        else
            iscount = false;
        if (iscount) {
            if (nc >= kMaxCounts) return -1;  // a 21st count
            cnt[nc++] = count;
            continue;
        }
        ++p;
        switch (c) {
            case 'Y': case 'M': case 'D': case 'h': case 'm': case 's': case 'l': case 'u': {
                const int fi = dtunit(c);
                if (!datefield(sc, fi, cnt, nc)) {
                    if (fi < 6) return -1;
                    *sc.f[fi] = 0;  // millisecond and microsecond are optional
                }
                break;
            }
            case '.': case '/': case ':':
                if (*sc.pos != c) return -1;
                ++sc.pos;
                break;
            case 'x':
                if (!*p || *sc.pos != *p) return -1;
                ++sc.pos, ++p;
                break;
            case '>':
                if (*p) {
                    if (*sc.pos == *p) ++sc.pos;
                    ++p;
                }
                break;
            case '+': case '-': {
                int v[3] = {};
                for (int i = 0; i < 3; ++i) {
                    while (*p == ' ' || *p == '\t' || *p == ',') ++p;
                    if (!tu::isdigit(*p)) break;
                    v[i] = readnum(p);
                }
                const int sign = c == '+' ? 1 : -1;
                ymdadd3(sc.f[0], sc.f[1], sc.f[2], *sc.f[0], *sc.f[1], *sc.f[2], sign * v[0],
                        sign * v[1], sign * v[2]);
                break;
            }
            case 'K':
                if (*sc.f[0] < 100) *sc.f[0] = ymdcentury(*sc.f[0], nc > 0 ? cnt[0] : 0);
                break;
            case 'Z':
                for (int i = 0; i < 8; ++i) *sc.f[i] = 0;
                break;
            case '<':
                nowdt(&sc.def[0], &sc.def[1], &sc.def[2], &sc.def[3], &sc.def[4], &sc.def[5],
                      &sc.def[6], &sc.def[7]);
                break;
            case 'p': {
                const int pm = ampmscan(sc, cnt, nc);
                if (pm < 0) return -1;
                if (pm && *sc.f[3] >= 0 && *sc.f[3] <= 11) *sc.f[3] += 12;
                break;
            }
            case 'v':
                if (!dtcheck(sc, p)) return -1;
                break;
            case 'i': {
                // i n c sub-pattern c: the sub-pattern runs n times at the same
                // text position; its results are ignored. A count of 0 and
                // sub-patterns beyond the 200-byte buffer are refused.
                const int n = tu::isdigit(*p) ? readnum(p) : 0;
                if (n <= 0 || !*p) return -1;
                const char delim = *p++;
                const char* close = std::strchr(p, delim);
                const size_t len = close ? static_cast<size_t>(close - p) : std::strlen(p);
                if (len >= kSubSize) return -1;
                char sub[kSubSize];
                std::memcpy(sub, p, len);
                sub[len] = 0;
                if (depth < 20) {
                    for (int k = 0; k < n; ++k) {
                        const char* keep = sc.pos;
                        run(sc, sub, depth + 1);
                        sc.pos = keep;
                    }
                }
                if (!close) return 0;
                p = close + 1;
                break;
            }
            default: break;
        }
        nc = 0;
    }
    return 0;
}

const char* const kDatePatterns[] = {
    "Y.M.D K vYMD", "D/M/Y K vYMD",  "4Y2M2D vYMD", "DMY K vYMD",
    "2Y2M2D K vYMD", "Y/M/D K vYMD", "D.M.Y K vYMD", "4Y>-2M>-2D vYMD",
};
const char* const kTimePatterns[] = {
    "2h2m2sp         vhms", "2h2m2s          vhms", "1,2h:1,2m:1,2sp vhms",
    "1,2h:1,2m:1,2s  vhms", "Z 1,2h:1,2mp    vhms", "Z 1,2h:1,2m     vhms",
    "Z 2h2mp         vhms", "Z 2h2m          vhms", "1,2h.1,2m.1,2sp vhms",
};

bool isblanktext(const char* s) noexcept {
    if (!s) return true;
    while (blank(*s)) ++s;
    return *s == 0;
}

}  // namespace

int datepattern(int* y, int* m, int* d, int* h, int* mi, int* s, int* ms, int* us,
                const char* text, const char** end, const char* pattern) noexcept {
    int loc[8] = {};
    Scan sc{{y ? y : &loc[0], m ? m : &loc[1], d ? d : &loc[2], h ? h : &loc[3],
             mi ? mi : &loc[4], s ? s : &loc[5], ms ? ms : &loc[6], us ? us : &loc[7]},
            {},
            text ? text : ""};
    if (run(sc, pattern ? pattern : "", 0) < 0) return -1;
    if (end) *end = sc.pos;
    return 0;
}

int datescan(int* y, int* m, int* d, const char* text, const char** end,
             const char* pattern) noexcept {
    int h, mi, s, ms, us;
    if (!isblanktext(pattern))
        return datepattern(y, m, d, &h, &mi, &s, &ms, &us, text, end, pattern);
    for (const char* pat : kDatePatterns)
        if (datepattern(y, m, d, &h, &mi, &s, &ms, &us, text, end, pat) == 0) return 0;
    return -1;
}

int timescan(int* h, int* mi, int* s, const char* text, const char** end,
             const char* pattern) noexcept {
    int y, m, d, ms, us;
    if (pattern && *pattern)
        return datepattern(&y, &m, &d, h, mi, s, &ms, &us, text, end, pattern);
    for (const char* pat : kTimePatterns)
        if (datepattern(&y, &m, &d, h, mi, s, &ms, &us, text, end, pat) == 0) return 0;
    return -1;
}

int dtscan(int* y, int* m, int* d, int* h, int* mi, int* s, const char* text, const char** end,
           const char* pattern) noexcept {
    int r;
    const char* e = text;
    if (pattern && *pattern) {
        int ms, us;
        r = datepattern(y, m, d, h, mi, s, &ms, &us, text, &e, pattern);
    } else {
        r = datescan(y, m, d, text, &e, nullptr);
        if (r == 0) {
            while (blank(*e)) ++e;
            r = timescan(h, mi, s, e, &e, nullptr);
        }
    }
    if (end) *end = r == 0 ? e : text;
    return r;
}

int ymdscan(int* ymd, const char* text, const char** end, const char* pattern) noexcept {
    int y = 0, m = 0, d = 0;
    const int r = datescan(&y, &m, &d, text, end, pattern);
    if (ymd) *ymd = r == 0 ? ymdmake(y, m, d) : -1;
    return r;
}

int daynumscan(int* dn, const char* text, const char** end, const char* pattern) noexcept {
    int y = 0, m = 0, d = 0;
    const int r = datescan(&y, &m, &d, text, end, pattern);
    if (dn) *dn = r == 0 ? daynum3(y, m, d) : -1;
    return r;
}

int hmsscan(int* hhmmss, const char* text, const char** end, const char* pattern) noexcept {
    int h = 0, mi = 0, s = 0;
    const int r = timescan(&h, &mi, &s, text, end, pattern);
    if (hhmmss) *hhmmss = r == 0 ? ymdmake(h, mi, s) : -1;
    return r;
}

int monthscan(const char* text, const char** end) noexcept { return namescan(text, end, true); }
int wdayscan(const char* text, const char** end) noexcept { return namescan(text, end, false); }
