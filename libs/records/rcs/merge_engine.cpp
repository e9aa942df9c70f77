// cdlrmerge: the two-sequence merge engine and its spec words.
#include <cstring>

#include "rcs/merge.h"
#include "rcs/mergewords.h"
#include "textutil/ascii.h"
#include "textutil/clocale.h"

// Walks two sorted sequences side by side and decides, element by element, what goes to the data
// sequence; the copying itself is left to virtual hooks. A spec text sets bases, counts and
// element sizes, and a merge word in it runs its merge at once with the values read so far. A
// merge calls begin, compares the current l and r elements, and takes steps that copy first and
// then move the positions. Nothing here sorts, so both inputs must already ascend in the order
// compare uses.
cdlrmerge::cdlrmerge(int db, int dn, int de, int lb, int ln, int le, int rb, int rn, int re) noexcept
    : dbase(db),
      dnel(dn),
      des(de),
      lbase(lb),
      lnel(ln),
      les(le),
      rbase(rb),
      rnel(rn),
      res(re),
      dpos(db),
      lpos(lb),
      rpos(rb) {}

cdlrmerge::cdlrmerge() noexcept = default;

// During construction the hooks are the base ones: a merge word here finds all pairs equal and
// copies nothing. With lnel 3 and rnel 2, "|" just ends with dcnt 3.
cdlrmerge::cdlrmerge(const char* text) noexcept { cdlrmerge::spec(text, nullptr); }

int cdlrmerge::dlrcopy() noexcept {
    // Stops at the first hook that returns non-zero, even a positive value; what was copied by
    // then stays in place.
    if (lkcopy() || rkcopy() || ldcopy() || rdcopy()) return -1;
    return 0;
}

int cdlrmerge::dlcopy() noexcept {
    if (lkcopy() || ldcopy()) return -1;
    return 0;
}

int cdlrmerge::drcopy() noexcept {
    if (rkcopy() || rdcopy()) return -1;
    return 0;
}

int cdlrmerge::begin() noexcept {
    dcnt = lcnt = rcnt = 0;
    dpos = dbase;
    lpos = lbase;
    rpos = rbase;
    return 0;
}

void cdlrmerge::setd(int base, int nel, int es) noexcept {
    dbase = base;
    dnel = nel;
    des = es;
    // Stays -1 until begin puts the position on the base; dcnt is left as it was.
    dpos = -1;
}
void cdlrmerge::setl(int base, int nel, int es) noexcept {
    lbase = base;
    lnel = nel;
    les = es;
    lpos = -1;
}
void cdlrmerge::setr(int base, int nel, int es) noexcept {
    rbase = base;
    rnel = nel;
    res = es;
    rpos = -1;
}

int cdlrmerge::csign() noexcept {
    const int c = compare();
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int cdlrmerge::stepdlr() noexcept {
    // The copy works at the current positions, so it must come before the advances. A failed copy
    // still uses up both inputs, which keeps the merge loops ending, while d stays for the next
    // step to write over.
    const int r = dlrcopy();
    advl();
    advr();
    if (r >= 0) advd();
    return r;
}

int cdlrmerge::stepdl(int zero) noexcept {
    const int r = dlcopy();
    advl();
    // Runs before d advances, so the hook still finds dpos at the element just written.
    if (zero) drzero();
    if (r >= 0) advd();
    return r;
}

int cdlrmerge::stepdr(int zero) noexcept {
    const int r = drcopy();
    advr();
    if (zero) dlzero();
    if (r >= 0) advd();
    return r;
}

// Equal elements pair one to one: l keys 1 2 2 3 and r keys 2 4 give 1, 2 (both sides), 2 (l
// alone), 3, 4.
int cdlrmerge::mergeor() noexcept {
    int first = 0;
    begin();
    while (lcnt < lnel && rcnt < rnel) {
        const int c = compare();
        if (c < 0)
            note(stepdl(1), &first);
        else if (c > 0)
            note(stepdr(1), &first);
        else
            note(stepdlr(), &first);
    }
    while (lcnt < lnel) note(stepdl(1), &first);
    while (rcnt < rnel) note(stepdr(1), &first);
    end();
    return first;
}

// A matched r element is used up: with l keys 2 2 and r key 2, the first 2 gets r's data and the
// second goes through drzero.
int cdlrmerge::mergecol() noexcept {
    int first = 0;
    begin();
    while (lcnt < lnel && rcnt < rnel) {
        const int c = compare();
        if (c < 0)
            note(stepdl(1), &first);
        else if (c > 0)
            advr();
        else
            note(stepdlr(), &first);
    }
    while (lcnt < lnel) note(stepdl(1), &first);
    end();
    return first;
}

int cdlrmerge::mergesub() noexcept {
    int first = 0;
    begin();
    while (lcnt < lnel && rcnt < rnel) {
        const int c = compare();
        if (c < 0) {
            note(stepdl(0), &first);
        } else if (c > 0) {
            advr();
        } else {
            // Drops the whole run of l elements equal to this r before r moves; advancing both by
            // one would let a repeated key through. l keys 1 2 2 3 with r key 2 leave 1 3.
            advl();
            while (lcnt < lnel && compare() == 0) advl();
            advr();
        }
    }
    while (lcnt < lnel) note(stepdl(0), &first);
    end();
    return first;
}

// Nothing can match once either side has run out, so no tail is copied.
int cdlrmerge::mergeand() noexcept {
    int first = 0;
    begin();
    while (lcnt < lnel && rcnt < rnel) {
        const int c = compare();
        if (c < 0)
            advl();
        else if (c > 0)
            advr();
        else
            note(stepdlr(), &first);
    }
    end();
    return first;
}

namespace mergeparse {

// The word at p: it must not be followed by a letter when it ends in one.
bool isword(const char* p, const char* w) noexcept {
    const std::size_t n = std::strlen(w);
    if (std::strncmp(p, w, n) != 0) return false;
    // "dlk" does not match the start of "dlkrow", so word tables need no longest-first order; a
    // digit may follow directly, as in "lnel5".
    return !(tu::isalpha(static_cast<unsigned char>(w[n - 1])) &&
             tu::isalpha(static_cast<unsigned char>(p[n])));
}

int number(const char*& p) noexcept {
    while (*p == ' ' || *p == '\t') ++p;
    const char* q = p;
    bool neg = false;
    if (*q == '+' || *q == '-') neg = *q++ == '-';
    // Without a digit the value is 0 and the sign stays unread: in "lnel -" the minus is next
    // taken as a merge word.
    if (*q < '0' || *q > '9') return 0;
    std::int64_t v = 0;
    while (*q >= '0' && *q <= '9') {
        // Past the int range v stops growing while the digits are still consumed, so 99999999999
        // cannot overflow v and is cut to 2147483647 below.
        if (v < 0x80000000LL) v = v * 10 + (*q - '0');
        ++q;
    }
    p = q;
    if (neg) v = -v;
    if (v > 0x7fffffffLL) v = 0x7fffffffLL;
    if (v < -0x80000000LL) v = -0x80000000LL;
    return static_cast<int>(v);
}

}  // namespace mergeparse

using mergeparse::isword;
using mergeparse::number;

int cdlrmerge::specword(const char*& p, int* result) noexcept {
    struct numword {
        const char* w;
        std::int32_t cdlrmerge::*f;
    };
    static const numword nums[] = {
        {"dbase", &cdlrmerge::dbase}, {"dnel", &cdlrmerge::dnel}, {"des", &cdlrmerge::des},
        {"lbase", &cdlrmerge::lbase}, {"lnel", &cdlrmerge::lnel}, {"les", &cdlrmerge::les},
        {"rbase", &cdlrmerge::rbase}, {"rnel", &cdlrmerge::rnel}, {"res", &cdlrmerge::res},
    };
    for (const numword& n : nums) {
        if (isword(p, n.w)) {
            p += std::strlen(n.w);
            this->*n.f = number(p);
            return 1;
        }
    }
    struct mergeword {
        const char* w;
        int (cdlrmerge::*run)();
    };
    static const mergeword merges[] = {
        {"|", &cdlrmerge::mergeor},    {"or", &cdlrmerge::mergeor},   {"+", &cdlrmerge::mergecol},
        {"col", &cdlrmerge::mergecol}, {"-", &cdlrmerge::mergesub},   {"sub", &cdlrmerge::mergesub},
        {"&", &cdlrmerge::mergeand},   {"and", &cdlrmerge::mergeand},
    };
    for (const mergeword& m : merges) {
        if (isword(p, m.w)) {
            p += std::strlen(m.w);
            *result = (this->*m.run)();
            return 1;
        }
    }
    return 0;
}

int cdlrmerge::spec(const char* text, const char** stop) noexcept {
    if (!text) {
        if (stop) *stop = text;
        return 0;
    }
    int first = 0;
    const char* p = text;
    for (;;) {
        const char* w = p;
        while (*w == ' ' || *w == '\t') ++w;
        int r = 0;
        const char* q = w;
        if (isword(q, "D") || isword(q, "L") || isword(q, "R")) {
            const char which = *q++;
            // The declarators are evaluated left to right, which fixes the order base, count,
            // element size; a missing number reads as 0.
            const int b = number(q), n = number(q), e = number(q);
            if (which == 'D') {
                dbase = b, dnel = n, des = e;
            } else if (which == 'L') {
                lbase = b, lnel = n, les = e;
            } else {
                rbase = b, rnel = n, res = e;
            }
        } else if (!specword(q, &r)) {
            break;
        }
        note(r, &first);
        // Moves only past a word that was read, so *stop ends up before the first unknown one.
        p = q;
    }
    if (stop) *stop = p;
    return first;
}

char* cdlrmerge::seqtext(char* buf, char which) const noexcept {
    const std::int32_t* f = which == 'd' ? &dbase : (which == 'l' ? &lbase : &rbase);
    const std::int32_t cnt = which == 'd' ? dcnt : (which == 'l' ? lcnt : rcnt);
    const std::int32_t pos = which == 'd' ? dpos : (which == 'l' ? lpos : rpos);
    // Five ints of at most 11 characters, four colons and the terminator need 60 bytes at most.
    tu::snprintf_c(buf, 80, "%d:%d:%d:%d:%d", f[0], f[1], f[2], cnt, pos);
    return buf;
}

char* cdlrmerge::tag(char* buf, int size, const char*) noexcept {
    char d[80], l[80], r[80];
    tu::snprintf_c(buf, static_cast<std::size_t>(size), "{ d %s, l %s, r %s }", seqtext(d, 'd'),
                   seqtext(l, 'l'), seqtext(r, 'r'));
    return buf;
}
