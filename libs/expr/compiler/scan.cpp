// The scanner of the expression language: a longest-match scanner over the
// characters read through ccg::getchar. Of the rules that match the same
// length the earlier one wins. Its state lives in the compiler object.
//
// Failures that end the scan (a token of 20000 characters or more, memory
// exhausted) are reported as one error line and end the input; the
// compile then fails instead of ending the process.
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

#include "expr/ccg.h"
#include "textutil/ascii.h"

namespace cev {

// Longest token text; a token of kScanMax characters or more is refused.
inline constexpr int kScanMax = 20000;
inline constexpr int kScanBuf = 16384;
// Token texts shorter than this live in the scanner state itself; a longer
// one gets a buffer of kScanMax + 8 bytes, made when first needed.
inline constexpr int kScanSmall = 256;

struct scanstate {
    char* in = nullptr;  // read-ahead characters
    int cap = 0;
    int beg = 0;           // first unconsumed character
    int end = 0;           // characters read
    int eof = 0;           // the reader ended the input
    int ended = 0;         // the scanner answered end of input
    int last = -1;         // last consumed character (-1 at the start)
    char* text = nullptr;  // the token's text: small or big
    int tlen = 0;
    char* big = nullptr;
    char small[kScanSmall];
};

namespace {

// Scanner rule numbers, used to settle equal lengths.
enum : int {
    R_DATE = 1,
    R_MONTH = 2,
    R_PAIR = 3,
    R_REAL = 4,
    R_INT = 8,
    R_RADIX = 9,
    R_END = 13,
    R_BCOM = 14,
    R_LCOM = 20,
    R_HCOM = 21,
    R_PRAGMA = 22,
    R_HPRAGMA = 28,
    R_STRING = 29,
    R_CHAR = 39,
    R_OP = 54,
    R_WORD = 55,
    R_WS = 56,
    R_OTHER = 57,
};

// Operator texts of the scanner (word operators in lower case only); their
// lengths are known at compile time, since every token tries them all.
constexpr std::string_view kOps[] = {
    ";",  ",", "=",  "+=", "-=", "*=", "/=", "%=", "%%=", "%%%=", "&=",  "|=",   "^=",  "<<=", ">>=", "**=",
    "??", "?", "::", ":",  "||", "&&", "^",  "|",  "&",   "..",   "<<",  ">>",   "<=>", "<",   "<=",  "==",
    ">=", ">", "!=", "+",  "-",  "*",  "/",  "%",  "%%",  "%%%",  "**",  "++",   "--",  "!!",  "!",   "~",
    "$",  "(", ")",  "[",  "]",  "{",  "}",  "$#", "#",   "yes",  "not", "iand", "ior", "xor", "and", "or",
};

constexpr std::string_view kMonths[] = {"january",   "february", "march",    "april",
                                        "may",       "june",     "july",     "august",
                                        "september", "october",  "november", "december"};

// The first letters of the months, one bit each from "a".
constexpr std::uint32_t monthinitials() {
    std::uint32_t bits = 0;
    for (const std::string_view m : kMonths) bits |= 1u << (m[0] - 'a');
    return bits;
}
constexpr std::uint32_t kMonthInitials = monthinitials();

int isdig(int c) noexcept { return c >= '0' && c <= '9'; }
int isoct(int c) noexcept { return c >= '0' && c <= '7'; }
int ishex(int c) noexcept { return isdig(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int isalph(int c) noexcept { return c >= 0 && c < 128 && tu::isalpha(c); }
int iswordc(int c) noexcept { return isalph(c) || isdig(c) || c == '_'; }
int hexval(int c) noexcept {
    return isdig(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : c - 'A' + 10;
}

}  // namespace

namespace {

// Character access with read-ahead.
class reader {
public:
    reader(ccg* cg, scanstate* s, readfn rd, void* cx) noexcept : cg_(cg), s_(s), rd_(rd), cx_(cx) {}

    // Character i after the current position, or -1 past the input; -2
    // when the read-ahead cannot be held (memory).
    int at(int i) noexcept {
        while (s_->beg + i >= s_->end) {
            if (s_->eof) return -1;
            if (!room()) return -2;
            const int c = cg_->getchar(rd_, cx_);
            if (c == 0 || c == -1) {
                s_->eof = 1;
                return -1;
            }
            s_->in[s_->end++] = static_cast<char>(c);
        }
        return static_cast<unsigned char>(s_->in[s_->beg + i]);
    }
    void consume(int n) noexcept {
        if (n <= 0) return;
        s_->last = static_cast<unsigned char>(s_->in[s_->beg + n - 1]);
        s_->beg += n;
    }
    int bol() const noexcept { return s_->last == -1 || s_->last == '\n'; }
    const char* ptr() const noexcept { return s_->in + s_->beg; }
    int failed = 0;

private:
    int room() noexcept {
        if (s_->end < s_->cap) return 1;
        if (s_->beg > 0) {
            std::memmove(s_->in, s_->in + s_->beg, static_cast<std::size_t>(s_->end - s_->beg));
            s_->end -= s_->beg;
            s_->beg = 0;
            return 1;
        }
        // Enlarged by half again when a token does not fit.
        const int ncap = s_->cap + s_->cap / 2;
        void* n = cg_->realloc(s_->in, ncap, 1);
        if (!n) {
            failed = 1;
            return 0;
        }
        s_->in = static_cast<char*>(n);
        s_->cap = ncap;
        return 1;
    }
    ccg* cg_;
    scanstate* s_;
    readfn rd_;
    void* cx_;
};

// Lengths of a day, month or year at i (0 when none); the callback gets
// every possible length.
template <class F>
void days(reader& r, int i, F&& f) noexcept {
    const int a = r.at(i), b = r.at(i + 1);
    if (a >= '1' && a <= '9') f(1);
    if ((a == '0' && b >= '1' && b <= '9') || ((a == '1' || a == '2') && isdig(b)) ||
        (a == '3' && (b == '0' || b == '1')))
        f(2);
}
template <class F>
void months(reader& r, int i, F&& f) noexcept {
    const int a = r.at(i), b = r.at(i + 1);
    if (a >= '1' && a <= '9') f(1);
    if ((a == '0' && b >= '1' && b <= '9') || (a == '1' && b >= '0' && b <= '2')) f(2);
}
int year4(reader& r, int i) noexcept {
    int v = 0;
    for (int k = 0; k < 4; ++k) {
        const int c = r.at(i + k);
        if (!isdig(c)) return 0;
        v = v * 10 + (c - '0');
    }
    return v >= 1753 && v <= 2739;
}
template <class F>
void years(reader& r, int i, F&& f) noexcept {
    if (isdig(r.at(i)) && isdig(r.at(i + 1))) f(2);
    if (year4(r, i)) f(4);
}
int digitrun(reader& r, int i) noexcept {
    int n = 0;
    while (n < kScanMax && isdig(r.at(i + n))) ++n;
    return n;
}
// Every length (3 or more) of a month word at i.
template <class F>
void monthwords(reader& r, int i, F&& f) noexcept {
    char w[10];
    int n = 0;
    // Every length matches the first three letters of a month: words that
    // do not begin as one are done at once, most of them at their first
    // letter, before the rest of the word is read.
    const int first = r.at(i);
    if (!isalph(first) || !(kMonthInitials & (1u << (tu::tolower(first) - 'a')))) return;
    while (n < 3 && isalph(r.at(i + n))) {
        w[n] = static_cast<char>(r.at(i + n));
        ++n;
    }
    if (n < 3) return;
    bool begins = false;
    for (const std::string_view m : kMonths)
        if (tu::tolower(w[0]) == m[0] && tu::tolower(w[1]) == m[1] && tu::tolower(w[2]) == m[2]) {
            begins = true;
            break;
        }
    if (!begins) return;
    while (n < 9 && isalph(r.at(i + n))) {
        w[n] = static_cast<char>(r.at(i + n));
        ++n;
    }
    for (int len = 3; len <= n; ++len) {
        int lower = 1, upper = 1, cap = tu::isupper(w[0]) ? 1 : 0;
        for (int k = 0; k < len; ++k) {
            if (tu::isupper(w[k]))
                lower = 0;
            else
                upper = 0;
            if (k > 0 && tu::isupper(w[k])) cap = 0;
        }
        if (!lower && !upper && !cap) continue;
        for (const std::string_view m : kMonths) {
            if (static_cast<int>(m.size()) < len) continue;
            int ok = 1;
            for (int k = 0; k < len && ok; ++k)
                if (tu::tolower(w[k]) != m[k]) ok = 0;
            if (ok) {
                f(len);
                break;
            }
        }
    }
}

int matchdate(reader& r) noexcept {
    int best = 0;
    auto keep = [&](int n) {
        if (n > best) best = n;
    };
    // year.month.day
    years(r, 0, [&](int y) {
        if (r.at(y) != '.') return;
        months(r, y + 1, [&](int m) {
            if (r.at(y + 1 + m) != '.') return;
            days(r, y + m + 2, [&](int d) { keep(y + m + 2 + d); });
        });
    });
    // day/month/year
    days(r, 0, [&](int d) {
        if (r.at(d) != '/') return;
        months(r, d + 1, [&](int m) {
            if (r.at(d + 1 + m) != '/') return;
            years(r, d + m + 2, [&](int y) { keep(d + m + 2 + y); });
        });
    });
    // day-Mon-year and dayMonyear
    const int dd = digitrun(r, 0);
    if (dd > 0) {
        const int hy = r.at(dd) == '-' ? 1 : 0;
        monthwords(r, dd + hy, [&](int w) {
            const int at = dd + hy + w;
            if (hy) {
                if (r.at(at) != '-') return;
                const int y = digitrun(r, at + 1);
                if (y > 0) keep(at + 1 + y);
            } else {
                const int y = digitrun(r, at);
                if (y > 0) keep(at + y);
            }
        });
    }
    return best;
}

int matchmonth(reader& r) noexcept {
    int best = 0;
    monthwords(r, 0, [&](int w) {
        years(r, w, [&](int y) {
            if (w + y > best) best = w + y;
        });
    });
    return best;
}

int matchexp(reader& r, int i) noexcept {
    const int e = r.at(i);
    if (e != 'e' && e != 'E') return 0;
    int k = i + 1;
    if (r.at(k) == '+' || r.at(k) == '-') ++k;
    const int d = digitrun(r, k);
    return d > 0 ? k + d - i : 0;
}

int matchreal(reader& r) noexcept {
    int best = 0;
    const int d = digitrun(r, 0);
    if (d > 0 && r.at(d) == '.') {
        const int f = digitrun(r, d + 1);
        const int n = d + 1 + f;
        const int n2 = n + matchexp(r, n);
        if (n2 > best) best = n2;
    }
    if (d == 0 && r.at(0) == '.') {
        const int f = digitrun(r, 1);
        if (f > 0) {
            const int n = 1 + f + matchexp(r, 1 + f);
            if (n > best) best = n;
        }
    }
    if (d > 0) {
        const int x = matchexp(r, d);
        if (x > 0 && d + x > best) best = d + x;
    }
    return best;
}

int matchpair(reader& r) noexcept {
    const int a = digitrun(r, 0);
    if (a == 0 || r.at(a) != ':') return 0;
    const int b = digitrun(r, a + 1);
    return b > 0 ? a + 1 + b : 0;
}

// 0b / 0o / 0d / 0x numbers: the length and the radix.
int matchradix(reader& r, int* radix) noexcept {
    if (r.at(0) != '0') return 0;
    const int p = tu::tolower(r.at(1) < 0 ? 0 : r.at(1));
    int (*ok)(int) = nullptr;
    switch (p) {
    case 'b':
        *radix = 2;
        ok = [](int c) { return c == '0' || c == '1' ? 1 : 0; };
        break;
    case 'o':
        *radix = 8;
        ok = isoct;
        break;
    case 'd':
        *radix = 10;
        ok = isdig;
        break;
    case 'x':
        *radix = 16;
        ok = ishex;
        break;
    default: return 0;
    }
    int n = 0;
    while (n < kScanMax && ok(r.at(2 + n))) ++n;
    return n > 0 ? n + 2 : 0;
}

// The operators grouped by first character, in table order within a group,
// so that a token only tries the operators that can start it.
struct opgroups_t {
    std::uint8_t from[128] = {};
    std::uint8_t n[128] = {};
    std::uint8_t ops[std::size(kOps)] = {};
};

constexpr opgroups_t buildopgroups() {
    opgroups_t g;
    int k = 0;
    for (int c = 0; c < 128; ++c) {
        g.from[c] = static_cast<std::uint8_t>(k);
        for (std::size_t i = 0; i < std::size(kOps); ++i)
            if (static_cast<unsigned char>(kOps[i][0]) == c) g.ops[k++] = static_cast<std::uint8_t>(i);
        g.n[c] = static_cast<std::uint8_t>(k - g.from[c]);
    }
    return g;
}
constexpr opgroups_t kOpGroups = buildopgroups();

int matchop(reader& r) noexcept {
    int best = 0;
    const int first = r.at(0);
    if (first < 0 || first >= 128) return 0;
    const int from = kOpGroups.from[first];
    for (int i = from; i < from + kOpGroups.n[first]; ++i) {
        const std::string_view op = kOps[kOpGroups.ops[i]];
        const int len = static_cast<int>(op.size());
        if (len <= best || first != static_cast<unsigned char>(op[0])) continue;
        int k = 0;
        while (k < len && r.at(k) == static_cast<unsigned char>(op[k])) ++k;
        if (k == len) best = len;
    }
    return best;
}

int matchword(reader& r) noexcept {
    const int c = r.at(0);
    if (!isalph(c) && c != '_') return 0;
    int n = 1;
    while (n <= kScanMax && iswordc(r.at(n))) ++n;
    return n;
}

// The rest of the line after a prefix, newline included; 0 without one.
int matchline(reader& r, int from) noexcept {
    int n = from;
    for (;;) {
        const int c = r.at(n);
        if (c < 0) return 0;
        ++n;
        if (c == '\n') return n;
        if (n > kScanMax) return n;
    }
}

// A character constant: its length and code.
int matchchar(reader& r, std::int32_t* code) noexcept {
    if (r.at(0) != '\'') return 0;
    int best = 0;
    std::int32_t v = 0;
    auto keep = [&](int n, std::int32_t val) {
        if (n > best) {
            best = n;
            v = val;
        }
    };
    const int c1 = r.at(1), c2 = r.at(2);
    if (c1 == '\\') {
        static const char esc[] = "abefnrtv'";
        static const int codes[] = {7, 8, 27, 12, 10, 13, 9, 11, 39};
        const char* e = c2 > 0 ? std::strchr(esc, c2) : nullptr;
        if (e && r.at(3) == '\'') keep(4, codes[e - esc]);
        if (c2 == '^' && r.at(3) >= 0 && r.at(3) != '\n' && r.at(4) == '\'') keep(5, r.at(3) & 31);
        if (c2 >= 0 && c2 != '\n' && r.at(3) == '\'') keep(4, c2);
        // Hexadecimal, octal and bracketed forms give the code they write.
        if (c2 == 'x' || c2 == 'X') {
            int n = 3;
            std::uint32_t x = 0;
            while (n < kScanMax && ishex(r.at(n))) x = x * 16 + static_cast<std::uint32_t>(hexval(r.at(n++)));
            if (n > 3 && r.at(n) == '\'') keep(n + 1, static_cast<std::int32_t>(x));
        }
        if (c2 == '0') {
            int n = 3;
            std::uint32_t x = 0;
            while (n < kScanMax && isoct(r.at(n))) x = x * 8 + static_cast<std::uint32_t>(r.at(n++) - '0');
            if (n > 3 && r.at(n) == '\'') keep(n + 1, static_cast<std::int32_t>(x));
        }
        if (c2 == '<' && r.at(3) >= 0 && r.at(3) != '\n' && r.at(4) == '>' && r.at(5) == '\'')
            keep(6, r.at(3));
    }
    if (c1 >= 0 && c1 != '\n' && c2 == '\'') keep(3, c1);
    *code = v;
    return best;
}

// The longest token at the reader's position (of equal lengths the earlier
// rule): its length and rule, the radix of a radix number and the code of
// a character constant. A character that starts no token is 1 long.
struct match_t {
    int len = 0;
    int rule = R_OTHER;
    int radix = 10;
    std::int32_t code = 0;
};

match_t longest(reader& r, int c) noexcept {
    match_t m;
    auto cand = [&](int n, int rl) {
        if (n > m.len || (n == m.len && n > 0 && rl < m.rule)) {
            m.len = n;
            m.rule = rl;
        }
    };
    if (isdig(c)) {
        cand(matchdate(r), R_DATE);
        cand(matchpair(r), R_PAIR);
        cand(matchreal(r), R_REAL);
        cand(digitrun(r, 0), R_INT);
        int rx = 10;
        const int n = matchradix(r, &rx);
        if (n > m.len) m.radix = rx;
        cand(n, R_RADIX);
    } else if (c == '.') {
        cand(matchreal(r), R_REAL);
    } else if (isalph(c) || c == '_') {
        cand(matchmonth(r), R_MONTH);
        cand(matchword(r), R_WORD);
        if (c == '_' && r.bol() && r.at(1) == '_' && r.at(2) == 'E' && r.at(3) == 'N' && r.at(4) == 'D' &&
            r.at(5) == '_' && r.at(6) == '_')
            cand(matchline(r, 7), R_END);
    } else if (c == '/') {
        if (r.at(1) == '*') cand(2, R_BCOM);
        if (r.at(1) == '/') cand(matchline(r, 2), R_LCOM);
    } else if (c == '#') {
        if (r.at(1) == '!') cand(matchline(r, 2), R_HCOM);
        if (r.at(1) == '#') cand(matchline(r, 2), R_HPRAGMA);
    } else if (c == '{') {
        if (r.at(1) == '#') cand(2, R_PRAGMA);
    } else if (c == '"') {
        cand(1, R_STRING);
    } else if (c == '\'') {
        cand(matchchar(r, &m.code), R_CHAR);
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r') {
        cand(1, R_WS);
    }
    cand(matchop(r), R_OP);
    if (m.len == 0) {
        m.len = 1;
        m.rule = R_OTHER;
    }
    return m;
}

// What the readers of comments, strings and pragmas answer besides a
// length.
enum : int { kEnded = -1, kNoMemory = -2 };

// Consumes a block comment after its "/*", up to "*/": 0, or kEnded when
// the input ends first (an unclosed comment ends the input), kNoMemory.
int skipcomment(reader& r) noexcept {
    for (;;) {
        const int a = r.at(0);
        if (a == -2) return kNoMemory;
        if (a < 0) return kEnded;
        if (a == '*' && r.at(1) == '/') {
            r.consume(2);
            return 0;
        }
        r.consume(1);
    }
}

// The length of a pragma ("{#" to "#}") or a string (to the closing quote
// and its suffix letters); kEnded when the input ends first (an unclosed
// one ends the input), kNoMemory; kScanMax or more is too long.
int quotedlength(reader& r, int rule) noexcept {
    int n = rule == R_PRAGMA ? 2 : 1;
    for (;;) {
        if (n >= kScanMax) return n;
        const int a = r.at(n);
        if (a == -2) return kNoMemory;
        if (a < 0) return kEnded;
        if (rule == R_PRAGMA) {
            if (a == '#' && r.at(n + 1) == '}') return n + 2;
            ++n;
            continue;
        }
        if (a == '\\') {
            n += r.at(n + 1) >= 0 ? 2 : 1;
            continue;
        }
        ++n;
        if (a == '"') {
            while (n < kScanMax && r.at(n) >= 0 && std::strchr("0123456789DLMRSUWdlmrsuw", r.at(n))) ++n;
            return n;
        }
    }
}

// A character that starts no token: named in an error message and handed
// to the parser as a token it refuses.
int straytoken(ccg& cg, tok_t* value, const char* text) noexcept {
    char shown[16];
    const int uc = static_cast<unsigned char>(text[0]);
    if (uc >= 33 && uc < 127) {
        shown[0] = static_cast<char>(uc);
        shown[1] = '\0';
    } else {
        static const char hx[] = "0123456789ABCDEF";
        shown[0] = '\\';
        shown[1] = 'x';
        shown[2] = hx[uc >> 4];
        shown[3] = hx[uc & 15];
        shown[4] = '\0';
    }
    cgprintf(&cg, "Error: (line %d, pos %d) unexpected character [%s] (code %d)", cg.line, cg.column, shown,
             uc);
    value->kind = TK_NONE;
    cg.settoken(value, T_STRAY, TK_NONE);
    return cg.tokencheck(value, text, T_STRAY) ? T_STRAY : 1;
}

}  // namespace

int ccg::scanbegin() noexcept {
    scanend();
    void* m = alloc(1, static_cast<int>(sizeof(scanstate)));
    if (!m) {
        scanfault = 1;
        return -1;
    }
    scan_ = new (m) scanstate();
    scan_->in = static_cast<char*>(alloc(kScanBuf, 1));
    if (!scan_->in) {
        scanfault = 1;
        return -1;
    }
    scan_->cap = kScanBuf;
    return 0;
}

int ccg::scanend() noexcept {
    if (scan_) {
        if (scan_->big) free(scan_->big);
        free(scan_->in);
        scan_->~scanstate();
        free(scan_);
        scan_ = nullptr;
    }
    return 0;
}

int ccg::scanwrap() noexcept { return 1; }

int ccg::evcgyylex(tok_t* value, void*, readfn rd, void* cx) noexcept {
    static const char kNoMemoryText[] = "out of dynamic memory in yy_get_next_buffer(cg, GCGD_SEND)";
    static const char kTooLarge[] = "token too large, exceeds YYLMAX";
    if (!scan_) {
        if (!scanfault)
            cgprintf(this, "Error: (line %d, pos %d) %s", line, column,
                     "out of dynamic memory in evcgyylex()");
        scanfault = 1;
        return 0;
    }
    scanstate* s = scan_;
    if (s->ended || scanfault) return 0;
    reader r(this, s, rd, cx);
    auto fail = [&](const char* msg) {
        cgprintf(this, "Error: (line %d, pos %d) %s", line, column, msg);
        scanfault = 1;
        s->ended = 1;
        return 0;
    };
    auto ended = [&] {
        s->ended = 1;
        return 0;
    };
    // The token's text into the scanner's text, consumed; false when a
    // long token's buffer cannot be made (memory).
    auto take = [&](int n) {
        char* t = s->small;
        if (n >= kScanSmall) {
            if (!s->big) s->big = static_cast<char*>(alloc(kScanMax + 8, 1));
            if (!s->big) return false;
            t = s->big;
        }
        std::memcpy(t, r.ptr(), static_cast<std::size_t>(n));
        t[n] = '\0';
        s->text = t;
        s->tlen = n;
        r.consume(n);
        return true;
    };
    auto pragma = [&] {
        value->kind = TK_NONE;
        classify(value, s->text, '!', 0);
    };
    auto finish = [&](int cls, const char* text, std::intptr_t extra) {
        value->kind = TK_NONE;
        classify(value, text, cls, extra);
        const int code = value->token;
        return tokencheck(value, s->text, code) ? code : 1;
    };
    for (;;) {
        const int c = r.at(0);
        if (c == -2 || r.failed) return fail(kNoMemoryText);
        if (c < 0) {
            scanwrap();
            return ended();
        }
        // A blank is a token of its own (no operator starts with one).
        if (c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r') {
            r.consume(1);
            continue;
        }
        const match_t m = longest(r, c);
        if (r.failed) return fail(kNoMemoryText);
        if (m.len >= kScanMax) return fail(kTooLarge);
        switch (m.rule) {
        case R_WS: r.consume(1); continue;
        case R_END: r.consume(m.len); return ended();
        case R_LCOM:
        case R_HCOM: r.consume(m.len); continue;
        case R_HPRAGMA:
            if (!take(m.len)) return fail(kNoMemoryText);
            pragma();
            continue;
        case R_BCOM: {
            r.consume(2);
            const int k = skipcomment(r);
            if (k == kNoMemory) return fail(kNoMemoryText);
            if (k == kEnded) return ended();
            continue;
        }
        case R_PRAGMA:
        case R_STRING: {
            const int n = quotedlength(r, m.rule);
            if (n == kNoMemory) return fail(kNoMemoryText);
            if (n == kEnded) return ended();
            if (n >= kScanMax) return fail(kTooLarge);
            if (!take(n)) return fail(kNoMemoryText);
            if (m.rule == R_STRING) return finish('$', s->text, 0);
            pragma();
            continue;
        }
        default: break;
        }
        if (!take(m.len)) return fail(kNoMemoryText);
        switch (m.rule) {
        case R_DATE: return finish('d', s->text, 0);
        case R_MONTH: return finish('m', s->text, 0);
        case R_PAIR: return finish(':', s->text, 0);
        case R_REAL: return finish('#', s->text, 0);
        case R_INT: return finish('%', s->text, 10);
        case R_RADIX: return finish('%', s->text + 2, m.radix);
        case R_CHAR: return finish('=', s->text, m.code);
        case R_OP: return finish('*', s->text, 0);
        case R_WORD: return finish('i', s->text, 0);
        default: return straytoken(*this, value, s->text);
        }
    }
}

}  // namespace cev
