// crcod::crcodbase: cell references ("R2C1r3c2", "XR0C0r1c1;R2C2r1c1"),
// their parsing and resolution against the home and the counts.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "rcod/rcodbase.h"
#include "textutil/ascii.h"

namespace {

// Sums of positions, counts and homes are worked out in 64 bits and narrowed here, so an extreme
// value sticks at INT_MAX or INT_MIN instead of wrapping.
int clamp32(long long v) noexcept {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// A number as strtol reads it (leading white space, sign, digits; no
// digits reads 0 and consumes nothing), held to the 32-bit range.
int readnum(const char*& p) noexcept {
    // Plain digits, the common case, read here: the same value, held alike.
    if (tu::isdigit(static_cast<unsigned char>(*p))) {
        long long v = 0;
        // Every digit is consumed, but v stops growing once past INT_MAX, so a long run cannot
        // overflow it: "99999999999" stops at 9999999999 and returns INT_MAX.
        for (; tu::isdigit(static_cast<unsigned char>(*p)); ++p)
            if (v <= INT_MAX) v = v * 10 + (*p - '0');
        return clamp32(v);
    }
    char* e = nullptr;
    long long v = std::strtoll(p, &e, 10);
    if (e) p = e;
    return clamp32(v);
}

}  // namespace

// The depth result is dropped here, so the return value is always 0; a caller learns where reading
// stopped only through end.
int crcod::crcodbase::parseref(range_t& ref, const char* text, const char** end) {
    parseref(ref, text ? text : "", end, 0);
    return 0;
}

// Returns 1 when a box is nested too deep, which makes each enclosing level stop as well. Capitals
// set a position, small letters a count, and a later item overrides an earlier one for the same
// field.
int crcod::crcodbase::parseref(range_t& ref, const char* text, const char** end, int depth) {
    ref.rowmode = 0;
    ref.colmode = 0;
    ref.row = 0;
    ref.column = 0;
    // With no count item the axis stays kAll, and resolve() then ignores the position: "R2" alone
    // covers all rows, "R2r1" just one.
    ref.rows = kAll;
    ref.columns = kAll;
    const char* p = text;
    bool deep = false;
    for (;;) {
        const char c = *p;
        if (c == 0) break;
        if (c == 'R' || c == 'C') {
            int& mode = c == 'R' ? ref.rowmode : ref.colmode;
            int& off = c == 'R' ? ref.row : ref.column;
            ++p;
            if (*p == '<') {
                ++p;
                mode = 0;
                off = readnum(p);
            } else if (*p == '>') {
                ++p;
                // Mode 2 counts from the size of the axis: with 10 rows and home 0, "R>-1r1"
                // resolves to row 9.
                mode = 2;
                off = readnum(p);
            } else if (*p == '*') {
                ++p;
                mode = 0;
                (c == 'R' ? ref.rows : ref.columns) = kAll;
                // A number after the star is read only to step over it.
                readnum(p);
                off = 0;
            } else {
                mode = 0;
                off = readnum(p);
            }
        } else if (c == 'r' || c == 'c') {
            int& count = c == 'r' ? ref.rows : ref.columns;
            ++p;
            if (*p == '<') {
                ++p;
                count = kUpTo;
            } else if (*p == '>') {
                ++p;
                count = kToEnd;
            } else if (*p == '*') {
                ++p;
                count = kAll;
            } else {
                count = readnum(p);
            }
        } else if (c == 'X' && depth < kMaxBoxDepth) {
            ++p;
            if (*p == ';') ++p;
            // Zeroed because parseref() may leave top and left unwritten and still read them for
            // bottom and right.
            range_t a{}, b{}, ra{}, rb{};
            // A box nested too deep stops the whole reading where it stands.
            if (parseref(a, p, &p, depth + 1) != 0) {
                deep = true;
                break;
            }
            if (*p == ';') ++p;
            if (parseref(b, p, &p, depth + 1) != 0) {
                deep = true;
                break;
            }
            // The two corners may use different modes and counts, so both become absolute edges
            // before they are compared.
            resolve(ra, a, "ltrb");
            resolve(rb, b, "ltrb");
            ref.rowmode = 0;
            ref.colmode = 0;
            const long long row = ra.top < rb.top ? ra.top : rb.top;
            const long long col = ra.left < rb.left ? ra.left : rb.left;
            const long long ea = static_cast<long long>(ra.top) + ra.rows;
            const long long eb = static_cast<long long>(rb.top) + rb.rows;
            const long long fa = static_cast<long long>(ra.left) + ra.columns;
            const long long fb = static_cast<long long>(rb.left) + rb.columns;
            ref.rows = clamp32((ea > eb ? ea : eb) + 1 - row);
            ref.columns = clamp32((fa > fb ? fa : fb) + 1 - col);
            // resolve() adds the home again, so it is taken off here: with home 1, a box starting
            // at row 3 is stored as row 2.
            ref.row = clamp32(row - homerow_);
            ref.column = clamp32(col - homecol_);
            break;
        } else {
            // Any other character starts no item: it and the rest stay
            // unread; so does an X nested too deep.
            if (c == 'X') deep = true;
            break;
        }
    }
    // A zero row or column leaves top or left as the caller had it. resolve() reads none of these
    // four edges, only modes, positions and counts.
    if (ref.row != 0) ref.top = ref.row;
    if (ref.column != 0) ref.left = ref.column;
    if (ref.rows != kAll) ref.bottom = clamp32(static_cast<long long>(ref.top) + ref.rows - 1);
    if (ref.columns != kAll) ref.right = clamp32(static_cast<long long>(ref.left) + ref.columns - 1);
    if (end) *end = p;
    return deep ? 1 : 0;
}

namespace {

// One axis of a resolution: first and last index from the position, the
// count and the home, the size asked for only when needed.
template <class Size>
void edges1(long long& first, long long& last, int mode, int offset, int count, int home, Size&& size) {
    long long n = 0;
    bool haven = false;
    // Mode 2 with kToEnd needs the size twice, so the first answer is kept; mode 0 with kUpTo or a
    // plain count never asks.
    auto getn = [&]() {
        if (!haven) {
            n = size();
            haven = true;
        }
        return n;
    };
    const long long p = mode == 0 ? offset : getn() + offset;
    switch (count) {
    case crcod::kUpTo:
        first = home;
        // Ends just before the position: p = 3 with home 1 gives 1 to 3, and p = 0 gives an empty
        // span.
        last = p + home - 1;
        break;
    case crcod::kToEnd:
        first = p + home;
        last = getn() + home - 1;
        break;
    case crcod::kAll:
        first = home;
        last = getn() + home - 1;
        break;
    default:
        first = p + home;
        // For "R2r3" with home 1 this gives first 3 and last 5.
        last = p + count + home - 1;
        break;
    }
}

}  // namespace

// The letters in edges pick which edges are kept; a null edges keeps none. The modes in out are
// not written.
int crcod::crcodbase::resolve(range_t& out, const range_t& ref, const char* edges) {
    if (!edges) edges = "";
    long long top, bottom, left, right;
    edges1(top, bottom, ref.rowmode, ref.row, ref.rows, homerow_, [this] { return getrowcount(); });
    edges1(left, right, ref.colmode, ref.column, ref.columns, homecol_, [this] { return getcolcount(); });
    if (!std::strchr(edges, 't')) top = kUndefined;
    if (!std::strchr(edges, 'l')) left = kUndefined;
    if (!std::strchr(edges, 'b')) bottom = kUndefined;
    if (!std::strchr(edges, 'r')) right = kUndefined;
    // Here row and column become absolute, home included, unlike in a parsed reference; resolving
    // out again would add the home twice.
    out.row = out.top = clamp32(top);
    out.column = out.left = clamp32(left);
    out.bottom = clamp32(bottom);
    out.right = clamp32(right);
    const long long rows = static_cast<long long>(out.bottom) - out.top + 1;
    const long long cols = static_cast<long long>(out.right) - out.left + 1;
    // An empty span, whose last index lies before its first, counts 0 rows. The count means
    // something only when both edges were asked for.
    out.rows = rows < 0 ? 0 : clamp32(rows);
    out.columns = cols < 0 ? 0 : clamp32(cols);
    return 0;
}

// Null or empty text gives the whole grid. After a box nested too deep, the items read before it
// are still resolved.
crcod::range_t* crcod::crcodbase::range(range_t& out, const char* text) {
    range_t scratch{};
    parseref(scratch, text);
    resolve(out, scratch, "ltrb");
    return &out;
}

namespace {

// Ranks a parsed count: "r<" is 0, a number 1, "r>" 2, and "r*" or no count item 3.
int countkind(int count) noexcept {
    switch (count) {
    case crcod::kUpTo: return 0;
    case crcod::kToEnd: return 2;
    case crcod::kAll: return 3;
    default: return 1;
    }
}

}  // namespace

int crcod::crcodbase::rowcountkind(const range_t& ref) noexcept { return countkind(ref.rows); }

int crcod::crcodbase::colcountkind(const range_t& ref) noexcept { return countkind(ref.columns); }
