// cglob date expressions: the form check of "Query on" and output dates.
// The check looks at the tokens of the expression splitter only; it never
// computes a date.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "core/cglob.h"
#include "shared/frameutil.h"
#include "mfc/base/afx.h"
#include "textutil/ascii.h"
#include "textutil/dates.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "textutil/words.h"

namespace {

// Checks date texts by their tokens, whose first character is the kind and the rest the text.
// checkdate trims and bounds the input, and walkdate splits it and judges the tokens from left to
// right. A "-" sends its two nearest operands through rangeend to checkdaterange, and a small
// number in mode 0 goes to checkrefdate. Operators are gathered on the way and judged together by
// checkdateops at the end, so token errors are reported first. A failing step writes its message
// into checkdate's err buffer and returns -1, which ends the walk.
constexpr const char* kcompare[] = {"<", "<=", "==", ">=", ">", "!="};
constexpr const char* kdateops[] = {"+", "-", "&", "|", "&&", "||", "(", ")", ","};
// These may not stand in the same part of an expression as a "-" range; parentheses and commas
// may.
constexpr const char* kbarred[] = {"+", "&", "|", "&&", "||"};
// Parentheses and commas are left out, so they never tie a number to a reference date.
constexpr const char* klinking[] = {"<", "<=", "==", ">=", ">", "!=", "+", "-", "&", "|", "&&", "||"};

// Period letters: the to-letters each from-letter allows.
struct crangeletters {
    char from;
    const char* to;
};
// Apart from A, each letter may run to itself or to one further on, so M-M and M-D pass while D-M
// fails. L has no row and so cannot begin a range, and A appears in no list and so cannot end one.
constexpr crangeletters kletters[] = {
    {'A', "FQMWTDL"}, {'F', "FQMWTDL"}, {'Q', "QMWTDL"}, {'M', "MWTDL"},
    {'W', "WTDL"},    {'T', "TDL"},     {'D', "DL"},
};

template <std::size_t N>
bool member(const char* const (&set)[N], const char* op) noexcept {
    for (const char* s : set)
        if (std::strcmp(s, op) == 0) return true;
    return false;
}

// An empty string passes, so callers that need at least one digit test the first character
// themselves.
bool numeric(const char* s) noexcept {
    for (; *s; ++s)
        if (!tu::isdigit(*s)) return false;
    return true;
}

// The decimal value of a number token's text, held at the range of long long.
long long value(const char* digits) noexcept { return std::strtoll(digits, nullptr, 10); }

// The error text into err; answers -1.
__attribute__((format(printf, 2, 3))) int fail(char* err, const char* fmt, ...) noexcept {
    va_list ap;
    va_start(ap, fmt);
    // Cuts the message to kerror bytes, so err must be at least that large; a quoted date text can
    // be far longer.
    std::vsnprintf(err, cglob::kerror, fmt, ap);
    va_end(ap);
    return -1;
}

// Widens a numeric range end to yyyymmdd; false for a length the ends
// cannot have.
bool widen(char* out, int size, const char* end, bool to) noexcept {
    const std::size_t n = std::strlen(end);
    if (n == 8) {
        std::snprintf(out, size, "%s", end);
    } else if (n == 6) {
        // For an invalid month monthend gives -1, and the text "-1" then fails the digit test in
        // checkdaterange.
        if (to)
            std::snprintf(out, size, "%d", cglob::monthend(value(end)));
        else
            std::snprintf(out, size, "%s01", end);
    } else if (n == 4) {
        // A year opens to its first or last day: 2024 becomes 20240101 as a from-end and 20241231
        // as a to-end.
        std::snprintf(out, size, to ? "%s1231" : "%s0101", end);
    } else {
        return false;
    }
    return true;
}

// The tokens of one check: the splitter's buffer and the words copied out.
struct ctokens {
    static constexpr int kbuffer = 1200000;
    std::unique_ptr<char[]> buffer;
    std::unique_ptr<char[]> space;  // the words, one after another
    std::unique_ptr<const char*[]> list;
    int count = 0;

    bool split(const char* text) noexcept {
        buffer.reset(new (std::nothrow) char[kbuffer]);
        if (!buffer) return false;
        cwords w(buffer.get(), kbuffer,
                 "mode ex langc word 20000 bare 20000 from 20000 upto 20000 wosp 200000");
        const int n = w.split(text);
        if (n < 0) return false;
        // The first pass measures the words with their terminators, the second copies them. The
        // copies are needed because w ends with this method, while list is read during the whole
        // walk.
        std::size_t bytes = 0;
        for (int i = 0; i < n; ++i) {
            if (!w.word(i)) return false;  // a word the tables could not hold
            bytes += std::strlen(w.word(i)) + 1;
        }
        // The extra element here and in list keeps both arrays non-empty when there are no words.
        space.reset(new (std::nothrow) char[bytes + 1]);
        list.reset(new (std::nothrow) const char*[static_cast<std::size_t>(n) + 1]);
        if (!space || !list) return false;
        char* p = space.get();
        for (int i = 0; i < n; ++i) {
            const std::size_t len = std::strlen(w.word(i));
            std::memcpy(p, w.word(i), len + 1);
            list[i] = p;
            p += len + 1;
        }
        count = n;
        return true;
    }
};

// The end of a range beside the "-" at index at: the nearest operand token
// in direction step, evaluated when it is an identifier.
void rangeend(char* out, int size, const char* const* tokens, int count, int at, int step) noexcept {
    out[0] = 0;
    // Operators and parentheses on the way are stepped over. With no operand on that side, out
    // stays empty.
    for (int i = at + step; i >= 0 && i < count; i += step) {
        const char kind = tokens[i][0];
        if (kind != '%' && kind != 'I' && kind != 'Y') continue;
        const char* text = tokens[i] + 1;
        if (kind == 'I') {
            const std::int32_t v = evaluatelong(text);
            // An identifier that evaluates to a valid period is replaced by that number; any other
            // keeps its name, which lets period letters reach checkdaterange as text.
            if (cglob::isvalidperiod(v)) {
                std::snprintf(out, size, "%d", static_cast<int>(v));
                return;
            }
        }
        strncpyz(out, text, size);
        return;
    }
}

bool anchors(const char* token) noexcept {
    const char kind = token[0];
    if (kind == 'Y' || kind == 'I') return true;
    // The token[1] test is needed because numeric accepts an empty text. A plain offset such as 5
    // is no valid period and so cannot anchor another offset.
    return kind == '%' && numeric(token + 1) && token[1] && cglob::isvalidperiod(value(token + 1));
}

bool links(const char* token) noexcept { return token[0] == 'O' && member(klinking, token + 1); }

}  // namespace

int cglob::isvalidperiod(long long n) noexcept {
    if (n <= 0) return 0;
    if (n >= 1946 && n <= 2139) return 1;
    // The year test makes 194601 the first year-month accepted, although the range starts lower. A
    // bad month such as 202413 is refused here and never tried as a full date.
    if (n >= 194502 && n <= 214011) return (n / 100 > 1945 && n % 100 >= 1 && n % 100 <= 12) ? 1 : 0;
    // Must come before the cast, which could otherwise turn a huge number into a plausible int.
    if (n > 99999999) return 0;
    return ymdvalid(static_cast<int>(n)) ? 1 : 0;
}

int cglob::monthend(long long n) noexcept {
    // Values up to 2139 that pass the check are plain years, which have no single month.
    if (!isvalidperiod(n) || n <= 2139) return -1;
    int y = 0, m = 0;
    if (n <= 214011) {
        y = static_cast<int>(n / 100);
        m = static_cast<int>(n % 100);
    } else {
        y = static_cast<int>(n / 10000);
        m = static_cast<int>(n / 100 % 100);
    }
    // Tries the longest month first, so the first valid day is the last one: 202402 fails for 31
    // and 30 and gives 20240229.
    for (int d = 31; d >= 28; --d)
        if (ymdvalid3(y, m, d)) return ymdmake(y, m, d);
    return -1;
}

int cglob::checkrangeops(char* err, const char* const* ops, int count) noexcept {
    int ranges = 0;
    bool barred = false;
    // Judging waits until all operators are seen, since a barred one may stand before or after the
    // "-".
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(ops[i], "-") == 0) ++ranges;
        if (member(kbarred, ops[i])) barred = true;
    }
    if (ranges == 0) return 0;
    if (barred) return fail(err, "Invalid operator found with range operator.");
    if (ranges > 1) return fail(err, "Invalid range operator syntax.");
    return 0;
}

// Comparisons cut the operators into up to three parts, and each part may hold one range of its
// own. For "-", "<=", "-" first is 1, so one operator is checked on each side and both pass,
// though two ranges in one part would fail. The mode is not used.
int cglob::checkdateops(char* err, const char* const* ops, int count, int) noexcept {
    int compares = 0, first = -1, second = -1;
    bool range = false;
    for (int i = 0; i < count; ++i) {
        const bool cmp = member(kcompare, ops[i]);
        if (!cmp && !member(kdateops, ops[i])) return fail(err, "Invalid date operator[%s].", ops[i]);
        if (cmp) {
            if (compares == 0) first = i;
            if (compares == 1) second = i;
            ++compares;
        }
        if (std::strcmp(ops[i], "-") == 0) range = true;
    }
    if (compares > 2) return fail(err, "More than two comparison operator is not allowed.");
    if (!range) return 0;
    // Must precede the splitting below, because first is still -1 when there is no comparison.
    if (compares == 0) return checkrangeops(err, ops, count);
    if (checkrangeops(err, ops, first) != 0) return -1;
    // Skips the comparison itself: with four operators and first at 1, the right part starts at
    // index 2 and holds 4 - 1 - 1 = 2.
    if (compares == 1) return checkrangeops(err, ops + first + 1, count - first - 1);
    if (checkrangeops(err, ops + first + 1, second - first - 1) != 0) return -1;
    return checkrangeops(err, ops + second + 1, count - second - 1);
}

int cglob::checkdaterange(char* err, const char* from, const char* to, const char* whole) noexcept {
    from = from ? from : "";
    to = to ? to : "";
    whole = whole ? whole : "";
    const bool fnum = numeric(from), tnum = numeric(to);
    // Both ends are widened to full days before comparing, so ends of different lengths can be
    // mixed: 2024 to 202402 becomes 20240101 to 20240229 and passes, while 2025 to 202402 is
    // refused.
    if (fnum && tnum) {
        char a[40], b[40];
        if (!widen(a, sizeof a, from, false) || !widen(b, sizeof b, to, true))
            return fail(err, "Failed to get proper date from date[%s].", whole);
        const long long va = numeric(a) && a[0] ? value(a) : -1;
        const long long vb = numeric(b) && b[0] ? value(b) : -1;
        if (!isvalidperiod(va) || !isvalidperiod(vb))
            return fail(err, "Failed to get proper date from date[%s].", whole);
        if (vb < va)
            return fail(err, "Invalid date found. 'From date' should not be greater than 'To date'.");
        return 0;
    }
    // A number can be paired with a letter in two ways only: L as the to-end, or A as the
    // from-end.
    if (fnum)
        return std::strcmp(to, "L") == 0 ? 0 : fail(err, "Invalid date range found in date [%s].", whole);
    if (tnum)
        return std::strcmp(from, "A") == 0 ? 0 : fail(err, "Invalid date range found in date [%s].", whole);
    // The length test also keeps to[0] from being zero, which strchr below would find as the end
    // of any list.
    if (std::strlen(from) != 1 || std::strlen(to) != 1) return fail(err, "Invalid input date[%s].", whole);
    for (const crangeletters& l : kletters)
        if (l.from == from[0]) {
            if (std::strchr(l.to, to[0])) return 0;
            break;
        }
    return fail(err, "Invalid date range found in date[%s].", whole);
}

int cglob::checkrefdate(char* err, int index, const char* const* tokens, int count) noexcept {
    bool linked = false, anchored = false;
    if (index + 1 < count) {
        linked = links(tokens[index + 1]);
        // A link on the right opens the scan on both sides; a link on the left alone opens only
        // the left scan. In 20240115 + 5 the 5 has the "+" before it and finds the full date at
        // index 0, while 5 + 10 is linked but has no anchor and fails.
        if (linked)
            for (int i = index + 2; i < count; ++i)
                if (anchors(tokens[i])) anchored = true;
    }
    if (index - 1 >= 0) {
        if (!linked) linked = links(tokens[index - 1]);
        if (linked)
            for (int i = index - 2; i >= 0; --i)
                if (anchors(tokens[i])) anchored = true;
    }
    if (linked && anchored) return 0;
    return fail(err, "Invalid reference date.");
}

namespace {

// The walk over the tokens of a trimmed, non-empty text.
int walkdate(char* err, const char* whole, int mode) noexcept {
    ctokens t;
    // A failed allocation is reported with this message too.
    if (!t.split(whole)) return fail(err, "Date expression too long.");
    const char* ops[cglob::kmaxops];
    int nops = 0;
    for (int i = 0; i < t.count; ++i) {
        const char* tok = t.list[i];
        const char kind = tok[0];
        const char* text = tok + 1;
        // Accepted as they stand; an identifier is evaluated only when it is the end of a range.
        if (kind == 'Y' || kind == 'I') continue;
        if (kind == 'O') {
            if (nops == cglob::kmaxops) return fail(err, "Date expression too long.");
            ops[nops++] = text;
            if (std::strcmp(text, "-") != 0) continue;
            char from[200], to[200];
            rangeend(from, sizeof from, t.list.get(), t.count, i, -1);
            rangeend(to, sizeof to, t.list.get(), t.count, i, 1);
            if (cglob::checkdaterange(err, from, to, whole) != 0) return -1;
            continue;
        }
        if (kind == '%') {
            const long long v = value(text);
            // Numbers that are periods by themselves pass in every mode, so the mode decides only
            // about the rest.
            if (cglob::isvalidperiod(v)) continue;
            if (mode == 0) {
                // Numbers from 100 up that are no period, such as 1945, fail here; 0 to 99 still
                // need a reference date.
                if (v < 0 || v > 99) {
                    return fail(err, "Invalid argument [%lld], non-date number should be between 0 to 99.",
                                v);
                }
                if (cglob::checkrefdate(err, i, t.list.get(), t.count) != 0) return -1;
            } else if (mode == 1) {
                return fail(err, "Invalid argument found, non-date number [%lld]", v);
            }
            continue;
        }
        return fail(err, "Invalid argument [%s] in date.", text);
    }
    if (nops > 0) return cglob::checkdateops(err, ops, nops, mode);
    return 0;
}

}  // namespace

int cglob::checkdate(const char* text, int mode, int quiet) noexcept {
    const char* kblank = "\r\n\t ";
    // The loops below test for the end before calling strchr, which would also find the
    // terminating zero in this list.
    const char* p = text ? text : "";
    while (*p && std::strchr(kblank, *p)) ++p;
    std::size_t n = std::strlen(p);
    while (n > 0 && std::strchr(kblank, p[n - 1])) --n;
    char err[kerror] = {};
    int rc = 0;
    if (n == 0) {
        rc = fail(err, "Empty input date for validation.");
    } else if (n > static_cast<std::size_t>(kmaxdate)) {
        // Keeps the copy below within whole, which has room for kmaxdate characters and the
        // terminator.
        rc = fail(err, "Date expression too long.");
    } else {
        char whole[kmaxdate + 1];
        std::memcpy(whole, p, n);
        whole[n] = 0;
        rc = walkdate(err, whole, mode);
    }
    if (rc == 0) return 0;
    // quiet suppresses only the box; the error is logged either way.
    if (!quiet) AfxMessageBox(err, MB_OK);
    ::dlog("checkdate(): Error: %s, rc= %d", err, rc);
    return -1;
}
