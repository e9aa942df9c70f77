// Reading dates and times by date pattern, and month and weekday names.
#include "textutil/datetext.h"

#include "textutil/ascii.h"
#include "textutil/dates.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace {

constexpr int kMaxCounts = 20;
constexpr int kSubSize = 200;      // sub-pattern buffer, terminator included
constexpr int kRepeatMax = 10000;  // sub-pattern runs of one scan, nested ones included
constexpr int kDigitsMax = 2000;   // digit-run conversion buffer

constexpr int kCountHash = -1, kCountStar = -2, kCountDefault = -3, kCountZero = -4;

// The ASCII digits (what tu::isdigit accepts), without the table.
inline bool digit(char c) noexcept { return static_cast<unsigned char>(c - '0') < 10; }

// Reads a run of decimal digits; a value beyond int saturates (the
// validation that follows then rejects it).
int readnum(const char*& p, int maxdigits = INT_MAX) noexcept {
    long long v = 0;
    int n = 0;
    while (n < maxdigits && digit(*p)) {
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
    // Every name needs at least its first letter: anything but a letter
    // matches none of them.
    if (!tu::isalpha(*text)) return -1;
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
    while (tu::isblank(*p)) ++p;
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
    int repeats = 0;  // sub-pattern runs so far (kRepeatMax at most)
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
        while (tu::isblank(*p)) ++p;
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
        while (tu::isblank(p[k])) ++k;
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
        while (tu::isblank(*q)) ++q;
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
    while (tu::isblank(*p)) ++p;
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

// The checks of the v step, tried in this order at each place (a longer
// check before the letter it begins with).
struct CheckWord {
    const char* letters;
    int len;
    bool (*ok)(int* const* f) noexcept;  // null: nothing to check

    // Whether the letters (at most three) stand at p; a shorter text ends
    // the comparison at its terminator.
    bool at(const char* p) const noexcept {
        return p[0] == letters[0] && (len < 2 || p[1] == letters[1]) && (len < 3 || p[2] == letters[2]);
    }
};

constexpr CheckWord kChecks[] = {
    {"YMD", 3, [](int* const* f) noexcept { return ymdvalid3(*f[0], *f[1], *f[2]) != 0; }},
    {"MD", 2,
     [](int* const* f) noexcept {  // a day of the month in a leap-free year
         return *f[1] >= 1 && *f[1] <= 12 && *f[2] >= 1 && *f[2] <= monthdays(2001, *f[1]);
     }},
    {"hms", 3,
     [](int* const* f) noexcept {  // a time of day, or 24:00:00
         return hmsvalid3(*f[3], *f[4], *f[5]) || (*f[3] == 24 && *f[4] == 0 && *f[5] == 0);
     }},
    {"Y", 1, [](int* const* f) noexcept { return *f[0] >= 1753 && *f[0] <= 2740; }},
    {"M", 1, [](int* const* f) noexcept { return *f[1] >= 1 && *f[1] <= 12; }},
    {"D", 1, [](int* const* f) noexcept { return *f[2] >= 0 && *f[2] <= 31; }},
    {"h", 1, [](int* const* f) noexcept { return *f[3] >= 0 && *f[3] <= 23; }},
    {"m", 1, [](int* const* f) noexcept { return *f[4] >= 0 && *f[4] <= 59; }},
    {"s", 1, [](int* const* f) noexcept { return *f[5] >= 0 && *f[5] <= 59; }},
    {".", 1, nullptr},  // a separator
};

// The v step: checks the letters that follow; every check is made.
bool dtcheck(Scan& sc, const char*& pp) noexcept {
    const char* p = pp;
    bool ok = true;
    for (;;) {
        const CheckWord* hit = nullptr;
        for (const CheckWord& w : kChecks)
            if (w.at(p)) {
                hit = &w;
                break;
            }
        if (!hit) break;
        if (hit->ok) ok &= hit->ok(sc.f);
        p += hit->len;
    }
    pp = p;
    return ok;
}

// A count before a field or step letter: digits, "=" (the default), "z"
// (zero), "#" or "*". False when p holds none.
bool readcount(const char*& p, int* count) noexcept {
    switch (*p) {
    case '=': *count = kCountDefault; break;
    case 'z': *count = kCountZero; break;
    case '#': *count = kCountHash; break;
    case '*': *count = kCountStar; break;
    default:
        if (!tu::isdigit(*p)) return false;
        *count = readnum(p);  // saturates; a count of 2000 or more is refused by the field
        return true;
    }
    ++p;
    return true;
}

inline bool patternblank(char c) noexcept { return tu::isblank(c) || c == ','; }

// "+" or "-" with up to three numbers: moves the date by years, months and
// days.
void movedate(Scan& sc, const char*& p, int sign) noexcept {
    int v[3] = {};
    for (int i = 0; i < 3; ++i) {
        while (patternblank(*p)) ++p;
        if (!tu::isdigit(*p)) break;
        v[i] = readnum(p);
    }
    ymdadd3(sc.f[0], sc.f[1], sc.f[2], *sc.f[0], *sc.f[1], *sc.f[2], sign * v[0], sign * v[1], sign * v[2]);
}

int run(Scan& sc, const char* pattern, int depth) noexcept;

// i n c sub-pattern c: the sub-pattern runs n times at the same text
// position; its results are ignored. A count of 0, sub-patterns beyond
// the 200-byte buffer and more than kRepeatMax runs in one scan (counted
// over every level) are refused. Returns 0 to go on, 1 when the pattern
// ends inside the sub-pattern (a success), -1 on failure.
int repeatsub(Scan& sc, const char*& p, int depth) noexcept {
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
            if (++sc.repeats > kRepeatMax) return -1;
            const char* keep = sc.pos;
            run(sc, sub, depth + 1);
            sc.pos = keep;
        }
    }
    if (!close) return 1;
    p = close + 1;
    return 0;
}

// One step letter c with the counts before it; p stands behind the letter
// and moves past what the step reads of the pattern. Returns 0 to go on, 1
// to end the pattern with success, -1 on failure.
int runstep(Scan& sc, char c, const char*& p, const int* cnt, int nc, int depth) noexcept {
    switch (c) {
    case 'Y':
    case 'M':
    case 'D':
    case 'h':
    case 'm':
    case 's':
    case 'l':
    case 'u': {
        const int fi = dtunit(c);
        if (!datefield(sc, fi, cnt, nc)) {
            if (fi < 6) return -1;
            *sc.f[fi] = 0;  // millisecond and microsecond are optional
        }
        return 0;
    }
    case '.':
    case '/':
    case ':':  // this character must stand in the text
        if (*sc.pos != c) return -1;
        ++sc.pos;
        return 0;
    case 'x':  // the next pattern character must stand in the text
        if (!*p || *sc.pos != *p) return -1;
        ++sc.pos, ++p;
        return 0;
    case '>':  // the next pattern character may stand in the text
        if (*p) {
            if (*sc.pos == *p) ++sc.pos;
            ++p;
        }
        return 0;
    case '+':
    case '-': movedate(sc, p, c == '+' ? 1 : -1); return 0;
    case 'K':  // a two-digit year widened to four
        if (*sc.f[0] < 100) *sc.f[0] = ymdcentury(*sc.f[0], nc > 0 ? cnt[0] : 0);
        return 0;
    case 'Z':
        for (int i = 0; i < 8; ++i) *sc.f[i] = 0;
        return 0;
    case '<':  // the defaults become the current date and time
        nowdt(&sc.def[0], &sc.def[1], &sc.def[2], &sc.def[3], &sc.def[4], &sc.def[5], &sc.def[6], &sc.def[7]);
        return 0;
    case 'p': {
        const int pm = ampmscan(sc, cnt, nc);
        if (pm < 0) return -1;
        if (pm && *sc.f[3] >= 0 && *sc.f[3] <= 11) *sc.f[3] += 12;
        return 0;
    }
    case 'v': return dtcheck(sc, p) ? 0 : -1;
    case 'i': return repeatsub(sc, p, depth);
    default: return 0;  // other characters are stepped over
    }
}

int run(Scan& sc, const char* pattern, int depth) noexcept {
    int cnt[kMaxCounts];
    int nc = 0;
    const char* p = pattern;
    while (*p) {
        if (patternblank(*p)) {
            ++p;
            continue;
        }
        int count = 0;
        if (readcount(p, &count)) {
            if (nc >= kMaxCounts) return -1;  // a 21st count
            cnt[nc++] = count;
            continue;
        }
        const char c = *p++;
        const int rc = runstep(sc, c, p, cnt, nc, depth);
        if (rc != 0) return rc < 0 ? -1 : 0;
        nc = 0;
    }
    return 0;
}

const char* const kDatePatterns[] = {
    "Y.M.D K vYMD",  "D/M/Y K vYMD", "4Y2M2D vYMD",  "DMY K vYMD",
    "2Y2M2D K vYMD", "Y/M/D K vYMD", "D.M.Y K vYMD", "4Y>-2M>-2D vYMD",
};
const char* const kTimePatterns[] = {
    "2h2m2sp         vhms", "2h2m2s          vhms", "1,2h:1,2m:1,2sp vhms",
    "1,2h:1,2m:1,2s  vhms", "Z 1,2h:1,2mp    vhms", "Z 1,2h:1,2m     vhms",
    "Z 2h2mp         vhms", "Z 2h2m          vhms", "1,2h.1,2m.1,2sp vhms",
};

// Built-in patterns are read once into a list of steps, so that scanning a
// text does not read the pattern again. A step does exactly what run() does
// for the same pattern characters (it calls the same field readers); a
// pattern with a step that is not listed here ("+", "-", "<", "i") is not
// compiled and runs through run().
struct Step {
    enum Kind : char { Field, Lit, Opt, Century, Zero, AmPm, Check, CheckYMD, Fail } kind;
    char c = 0;  // Lit, Opt: the character
    int fi = 0;  // Field: field index
    int nc = 0;  // counts before the step (at most 2 are kept: more fail)
    int cnt[2] = {};
    const char* check = nullptr;  // Check: the letters behind "v"
};

struct Compiled {
    static constexpr int kMax = 24;
    Step steps[kMax];
    int n = 0;
    bool ok = false;
    // What the text must look like for the first steps to pass (derived
    // from those steps; a text that fails it fails the pattern):
    //   DigitsThen: blanks, digits, then the character `headc`;
    //   DigitsThenWord: blanks, digits, then a blank or a letter;
    //   LeadDigits: the fields of fixed digit counts that open the pattern
    //   (`chain`) are digits at the very start, or a month name stands
    //   where the digits end.
    enum Head : char { Any, DigitsThen, DigitsThenWord, LeadDigits } head = Any;
    char headc = 0;
    int chainn = 0;
    int chaincnt[4] = {};
    int chainfi[4] = {};
    unsigned writes = 0;        // fields every success has written
    bool selfcontained = true;  // no field is read before the pattern wrote it
};

// Bits of the fields that the check letters behind "v" read (a superset).
unsigned checkmask(const char* p) noexcept {
    unsigned m = 0;
    for (; *p; ++p) {
        const int fi = *p == 'Y'   ? 0
                       : *p == 'M' ? 1
                       : *p == 'D' ? 2
                       : *p == 'h' ? 3
                       : *p == 'm' ? 4
                       : *p == 's' ? 5
                       : *p == '.' ? -1
                                   : -2;
        if (fi == -2) break;
        if (fi >= 0) m |= 1u << fi;
    }
    return m;
}

// Fills the head, the written fields and selfcontained of a compiled pattern.
void analyse(Compiled& c) noexcept {
    unsigned w = 0;
    for (int i = 0; i < c.n; ++i) {
        const Step& st = c.steps[i];
        unsigned reads = 0;
        switch (st.kind) {
        case Step::Field: w |= 1u << st.fi; break;
        case Step::Zero: w |= 0xFFu; break;
        case Step::Century: reads = 1u; break;
        case Step::AmPm: reads = 1u << 3; break;
        case Step::Check: reads = checkmask(st.check); break;
        case Step::CheckYMD: reads = 7u; break;
        default: break;
        }
        if (reads & ~w) c.selfcontained = false;
    }
    c.writes = w;
    if (c.n < 1 || c.steps[0].kind != Step::Field) return;
    const Step& a = c.steps[0];
    if (a.fi == 1 || a.fi >= 6) return;  // a month may be a name; l and u may fail
    if (a.nc == 0 && c.n >= 2) {
        const Step& b = c.steps[1];
        if (b.kind == Step::Lit) {
            c.head = Compiled::DigitsThen;
            c.headc = b.c;
        } else if (b.kind == Step::Field && b.fi == 1 && b.nc == 0) {
            c.head = Compiled::DigitsThenWord;
        }
    } else if (a.nc == 1 && a.cnt[0] > 0 && a.cnt[0] < kDigitsMax) {
        c.head = Compiled::LeadDigits;
        for (int i = 0; i < c.n && i < 4; ++i) {
            const Step& st = c.steps[i];
            if (st.kind != Step::Field || st.fi >= 6 || st.nc != 1 || st.cnt[0] <= 0 ||
                st.cnt[0] >= kDigitsMax)
                break;
            c.chaincnt[i] = st.cnt[0];
            c.chainfi[i] = st.fi;
            c.chainn = i + 1;
        }
    }
}

Compiled compile(const char* pattern) noexcept {
    Compiled out;
    int cnt[kMaxCounts];
    int nc = 0;
    const char* p = pattern;
    auto push = [&](Step st) {
        if (out.n >= Compiled::kMax) return false;
        st.nc = nc;
        for (int i = 0; i < nc && i < 2; ++i) st.cnt[i] = cnt[i];
        out.steps[out.n++] = st;
        return true;
    };
    while (*p) {
        const char c = *p;
        if (patternblank(c)) {
            ++p;
            continue;
        }
        int count = 0;
        if (readcount(p, &count)) {
            if (nc >= kMaxCounts) return out;  // run() fails here: leave it to run()
            cnt[nc++] = count;
            continue;
        }
        ++p;
        bool pushed = true;
        switch (c) {
        case 'Y':
        case 'M':
        case 'D':
        case 'h':
        case 'm':
        case 's':
        case 'l':
        case 'u': {
            Step st{Step::Field};
            st.fi = dtunit(c);
            // More than two counts fail in datefield, as they do here.
            pushed = push(st);
            break;
        }
        case '.':
        case '/':
        case ':': pushed = push(Step{Step::Lit, c}); break;
        case 'x':
            if (!*p) {
                pushed = push(Step{Step::Fail});
            } else {
                pushed = push(Step{Step::Lit, *p});
                ++p;
            }
            break;
        case '>':
            if (*p) {
                pushed = push(Step{Step::Opt, *p});
                ++p;
            }
            break;
        case 'K': pushed = push(Step{Step::Century}); break;
        case 'Z': pushed = push(Step{Step::Zero}); break;
        case 'p': pushed = push(Step{Step::AmPm}); break;
        case 'v': {
            Step st{Step::Check};
            st.check = p;
            // Skip the letters dtcheck reads, as run() does.
            int dummy[8] = {};
            Scan probe{
                {&dummy[0], &dummy[1], &dummy[2], &dummy[3], &dummy[4], &dummy[5], &dummy[6], &dummy[7]},
                {},
                ""};
            dtcheck(probe, p);
            // "vYMD" alone is the date check itself.
            if (p - st.check == 3 && std::strncmp(st.check, "YMD", 3) == 0) st.kind = Step::CheckYMD;
            pushed = push(st);
            break;
        }
        case '+':
        case '-':
        case '<':
        case 'i': return out;
        default: break;
        }
        if (!pushed) return out;
        nc = 0;
    }
    out.ok = true;
    analyse(out);
    return out;
}

// Runs compiled steps: the same results and field writes as run() on the
// pattern they came from.
int runsteps(Scan& sc, const Compiled& c, bool* lazy = nullptr) noexcept {
    for (int i = 0; i < c.n; ++i) {
        const Step& st = c.steps[i];
        switch (st.kind) {
        case Step::Field: {
            // The plain digit forms directly (as datefield reads them);
            // month names and everything else through datefield.
            const char* p = sc.pos;
            if (st.nc == 0) {
                while (tu::isblank(*p)) ++p;
                if (digit(*p)) {
                    *sc.f[st.fi] = readnum(p);
                    sc.pos = p;
                    break;
                }
            } else if (st.nc == 1 && st.cnt[0] > 0 && st.cnt[0] < kDigitsMax) {
                const int n = st.cnt[0];
                int k = 0;
                while (k < n && digit(p[k])) ++k;
                if (k == n) {
                    *sc.f[st.fi] = readnum(p, n);
                    sc.pos = p;
                    break;
                }
            }
            if (!datefield(sc, st.fi, st.cnt, st.nc)) {
                if (st.fi < 6) return -1;
                *sc.f[st.fi] = 0;
            }
            break;
        }
        case Step::Lit:
            if (*sc.pos != st.c) return -1;
            ++sc.pos;
            break;
        case Step::Opt:
            if (*sc.pos == st.c) ++sc.pos;
            break;
        case Step::Century:
            if (*sc.f[0] < 100) {
                // A year check that follows fails for every year when the
                // month or day is impossible: then the year (which may need
                // the clock) is not worked out. The caller learns that a
                // field write was left out.
                if (lazy && i + 1 < c.n &&
                    (c.steps[i + 1].kind == Step::CheckYMD ||
                     (c.steps[i + 1].kind == Step::Check &&
                      std::strncmp(c.steps[i + 1].check, "YMD", 3) == 0)) &&
                    (*sc.f[1] < 1 || *sc.f[1] > 12 || *sc.f[2] < 1 || *sc.f[2] > 31)) {
                    *lazy = true;
                    return -1;
                }
                *sc.f[0] = ymdcentury(*sc.f[0], st.nc > 0 ? st.cnt[0] : 0);
            }
            break;
        case Step::Zero:
            for (int k = 0; k < 8; ++k) *sc.f[k] = 0;
            break;
        case Step::AmPm: {
            const int pm = ampmscan(sc, st.cnt, st.nc);
            if (pm < 0) return -1;
            if (pm && *sc.f[3] >= 0 && *sc.f[3] <= 11) *sc.f[3] += 12;
            break;
        }
        case Step::Check: {
            const char* q = st.check;
            if (!dtcheck(sc, q)) return -1;
            break;
        }
        case Step::CheckYMD:
            if (!ymdvalid3(*sc.f[0], *sc.f[1], *sc.f[2])) return -1;
            break;
        case Step::Fail: return -1;
        }
    }
    return 0;
}

bool isblanktext(const char* s) noexcept {
    if (!s) return true;
    while (tu::isblank(*s)) ++s;
    return *s == 0;
}

// Whether a text can pass the head of a compiled pattern.
struct Shape {
    const char* text;
    int lead;    // digits at the very start
    int run;     // digits after the leading blanks
    char after;  // the character behind them
};

Shape shapeof(const char* t) noexcept {
    const char* p = t;
    while (tu::isblank(*p)) ++p;
    const char* q = p;
    while (digit(*q)) ++q;
    const int run = static_cast<int>(q - p);
    return Shape{t, p == t ? run : 0, run, *q};
}

bool headfits(const Compiled& c, const Shape& sh) noexcept {
    switch (c.head) {
    case Compiled::DigitsThen: return sh.run > 0 && sh.after == c.headc;
    case Compiled::DigitsThenWord: return sh.run > 0 && (tu::isblank(sh.after) || tu::isalpha(sh.after));
    case Compiled::LeadDigits: {
        // A field of n digits reads exactly n; a month that finds no
        // digits may be a name, which needs a letter where it starts.
        int pos = 0;
        for (int i = 0; i < c.chainn; ++i) {
            if (sh.lead >= pos + c.chaincnt[i]) {
                pos += c.chaincnt[i];
                continue;
            }
            return c.chainfi[i] == 1 && sh.lead == pos && tu::isalpha(sh.text[pos]);
        }
        return true;
    }
    default: return true;
    }
}

// Tries the built-in patterns in order (compiled once); the first that
// reads the text wins. Fields of the null outputs go to scratch storage that
// starts at zero for every pattern, as datepattern gives them.
//
// When every pattern is self-contained and writes all the visible fields on
// success, the result of a success depends only on the winning pattern, so
// patterns whose head does not fit the text are not tried. Failed patterns
// leave their field writes behind, though: when all fail after such a
// shortcut, the patterns run again one by one, so that failures leave the
// outputs exactly as the plain sequence does.
template <std::size_t N>
struct CompiledSet {
    Compiled c[N];
    bool fast = true;  // all compiled, self-contained and writing the visible fields
    CompiledSet(const char* const (&patterns)[N], unsigned visible) noexcept {
        for (std::size_t i = 0; i < N; ++i) {
            c[i] = compile(patterns[i]);
            fast &= c[i].ok && c[i].selfcontained && (c[i].writes & visible) == visible;
        }
    }
};

template <std::size_t N>
int builtin(int* const out[8], const char* text, const char** end, const char* const (&patterns)[N],
            const CompiledSet<N>& set) noexcept {
    const bool fast = set.fast;
    const Compiled(&compiled)[N] = set.c;
    int loc[8];
    Scan sc{{}, {}, nullptr};
    for (int k = 0; k < 8; ++k) sc.f[k] = out[k] ? out[k] : &loc[k];
    const char* start = text ? text : "";
    const Shape sh = fast ? shapeof(start) : Shape{};
    bool shortcut = false;
    for (std::size_t i = 0; i < N; ++i) {
        int rc;
        if (compiled[i].ok) {
            if (fast && !headfits(compiled[i], sh)) {
                shortcut = true;
                continue;
            }
            for (int& v : loc) v = 0;
            sc.pos = start;
            rc = runsteps(sc, compiled[i], fast ? &shortcut : nullptr);
            if (rc == 0 && end) *end = sc.pos;
        } else {
            rc = datepattern(out[0], out[1], out[2], out[3], out[4], out[5], out[6], out[7], text, end,
                             patterns[i]);
        }
        if (rc == 0) return 0;
    }
    if (shortcut) {
        // Self-contained patterns write values that depend on the text only,
        // and every write made above is also made by this run, so running
        // them again in order leaves each output as the plain sequence does.
        for (const char* pat : patterns)
            if (datepattern(out[0], out[1], out[2], out[3], out[4], out[5], out[6], out[7], text, end, pat) ==
                0)
                return 0;  // not reached: the same patterns failed above
    }
    return -1;
}

// Visible fields: year, month and day for dates; hour, minute and second
// for times.
const auto& datecompiled() noexcept {
    static const CompiledSet<std::size(kDatePatterns)> set(kDatePatterns, 07u);
    return set;
}
const auto& timecompiled() noexcept {
    static const CompiledSet<std::size(kTimePatterns)> set(kTimePatterns, 070u);
    return set;
}

}  // namespace

int datepattern(int* y, int* m, int* d, int* h, int* mi, int* s, int* ms, int* us, const char* text,
                const char** end, const char* pattern) noexcept {
    int loc[8] = {};
    Scan sc{{y ? y : &loc[0], m ? m : &loc[1], d ? d : &loc[2], h ? h : &loc[3], mi ? mi : &loc[4],
             s ? s : &loc[5], ms ? ms : &loc[6], us ? us : &loc[7]},
            {},
            text ? text : ""};
    if (run(sc, pattern ? pattern : "", 0) < 0) return -1;
    if (end) *end = sc.pos;
    return 0;
}

int datescan(int* y, int* m, int* d, const char* text, const char** end, const char* pattern) noexcept {
    int h, mi, s, ms, us;
    if (!isblanktext(pattern)) return datepattern(y, m, d, &h, &mi, &s, &ms, &us, text, end, pattern);
    int* const out[8] = {y, m, d, &h, &mi, &s, &ms, &us};
    return builtin(out, text, end, kDatePatterns, datecompiled());
}

int timescan(int* h, int* mi, int* s, const char* text, const char** end, const char* pattern) noexcept {
    int y, m, d, ms, us;
    if (pattern && *pattern) return datepattern(&y, &m, &d, h, mi, s, &ms, &us, text, end, pattern);
    int* const out[8] = {&y, &m, &d, h, mi, s, &ms, &us};
    return builtin(out, text, end, kTimePatterns, timecompiled());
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
            while (tu::isblank(*e)) ++e;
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
