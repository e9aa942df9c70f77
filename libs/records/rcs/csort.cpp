// crcs::csort: the block sort over gsort, and the array helpers.
#include "rcs/csort.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "streams/gsort.h"
#include "textutil/ascii.h"
#include "textutil/numscan.h"

namespace crcs {

// Stores the values as given; negative counts and the letter forms of the order are resolved later
// by normalise().
csort::csort(cbase* t, int ord, int rh, int ch, int rn, int cn, int rs, int cs, int rd, int cd) noexcept
    : table(t), rhead(rh), rnel(rn), res(rs), rdel(rd), chead(ch), cnel(cn), ces(cs), cdel(cd), order(ord) {}

// Numbers the cells row by row: with 10 columns (2,3) is 23 and (3,0) is 30, so the result is -1.
// Computed in long long because row times columns may exceed an int.
int csort::compare(void*, void*, int r1, int c1, int r2, int c2) noexcept {
    const int cols = table ? table->ncol : 0;
    const long long a = static_cast<long long>(r1) * cols + c1;
    const long long b = static_cast<long long>(r2) * cols + c2;
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The key cells are read at the offsets rdel and cdel, but compare still gets the top-left
// positions of the elements. An override of compare sees the values; one of this method decides
// how they are read.
int csort::comparecells(int r1, int c1, int r2, int c2) noexcept {
    chfv::cbase* fv = table ? table->fv : nullptr;
    tmpval a(fv), b(fv);
    if (table) {
        table->getcell(a.get(), r1 + rdel, c1 + cdel);
        table->getcell(b.get(), r2 + rdel, c2 + cdel);
    }
    return compare(a.get(), b.get(), r1, c1, r2, c2);
}

char* csort::tag(char* buf, int size, const char* opt) noexcept {
    (void)opt;
    if (!buf || size <= 0) return buf;
    // The same test as in normalise(), repeated because tag may be called before a run has reduced
    // the order to 0 or 1.
    const int ord = (order == 'R' || order == 'r' || order == 1) ? 'R' : 'C';
    std::snprintf(buf, static_cast<std::size_t>(size),
                  "{ rcs %s:%c, head %d:%d, nel %d:%d, es %d:%d, del %d:%d, bne %d:%d:%d }",
                  table ? "@" : "null", ord, rhead, chead, rnel, cnel, res, ces, rdel, cdel, sbegin, scount,
                  ssize);
    return buf;
}

// Changes only the fields named in the text: "R rhead 1 res 2" sets the order, rhead and res and
// leaves the rest as they were.
int csort::parse(const char* text, const char** end) noexcept {
    if (!text) {
        if (end) *end = nullptr;
        return 0;
    }
    const char* p = text;
    // Moves p only on a match. The letter check keeps "R" from matching the start of a longer
    // word, while a digit may follow directly, as in "rhead2".
    auto word = [&p](const char* w) {
        const std::size_t n = std::strlen(w);
        if (std::strncmp(p, w, n) != 0 || tu::isalpha(static_cast<unsigned char>(p[n]))) return false;
        p += n;
        return true;
    };
    // cursorint advances its own cursor, which is copied back to p so that reading goes on behind
    // the number.
    auto num = [&p]() {
        char* cur = const_cast<char*>(p);
        const int v = cursorint(&cur);
        p = cur;
        return v;
    };
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) break;
        if (word("rhead"))
            rhead = num();
        else if (word("chead"))
            chead = num();
        else if (word("rnel"))
            rnel = num();
        else if (word("cnel"))
            cnel = num();
        else if (word("res"))
            res = num();
        else if (word("ces"))
            ces = num();
        else if (word("rdel"))
            rdel = num();
        else if (word("cdel"))
            cdel = num();
        else if (word("R"))
            order = 1;
        else if (word("C"))
            order = 0;
        else
            break;
    }
    if (end) *end = p;
    return 0;
}

// The order of the steps matters: rhead and res must be settled before rnel is derived from them.
// With 10 rows, rhead 1 and res 2, a negative rnel becomes 9 / 2 = 4.
void csort::normalise() noexcept {
    order = (order == 'R' || order == 'r' || order == 1) ? 1 : 0;
    if (rhead < 0) rhead = 0;
    if (chead < 0) chead = 0;
    if (res < 0) res = 1;
    if (ces < 0) ces = 1;
    if (rnel < 0) rnel = res > 0 && table ? (table->nrow - rhead) / res : 0;
    // Still negative when rhead lies beyond the last row; the block is then empty.
    if (rnel < 0) rnel = 0;
    if (cnel < 0) cnel = 1;
    if (table) fittable();
}

// The block ends at the table's edge: elements whose first cell lies
// outside the table are left out (their cells could not be stored), and
// key offsets reach at most one table size beyond it, so that no cell
// position leaves the int range whatever the sort words say.
void csort::fittable() noexcept {
    const long long rows = table->nrow, cols = table->ncol;
    // Rounds up, because an element counts when its first cell is inside: 9 rows left with a step
    // of 2 allow 5 elements. A step of 0 would divide by zero, so avail itself is the limit then.
    auto fits = [](long long avail, long long step) {
        if (avail <= 0) return 0LL;
        return step > 0 ? (avail + step - 1) / step : avail;
    };
    rnel = static_cast<int>(std::min<long long>(rnel, fits(rows - rhead, res)));
    cnel = static_cast<int>(std::min<long long>(cnel, fits(cols - chead, ces)));
    // One past the table size is enough to keep an outside key outside: with 10 rows an offset of
    // 500 becomes 11, which from row 0 still points past the end.
    rdel = static_cast<int>(std::clamp<long long>(rdel, -rows - 1, rows + 1));
    cdel = static_cast<int>(std::clamp<long long>(cdel, -cols - 1, cols + 1));
}

// Row order divides by cnel and column order by rnel, so that count must not be 0. In row order
// with cnel 3, rhead 1, chead 0 and elements of one cell, element 4 lies at row 4 / 3 + 1 = 2,
// column 4 % 3 = 1.
void csort::position(int i, int* row, int* col) const noexcept {
    if (order) {
        *row = (i / cnel) * res + rhead;
        *col = (i % cnel) * ces + chead;
    } else {
        *row = (i % rnel) * res + rhead;
        *col = (i / rnel) * ces + chead;
    }
}

// gsort knows only element numbers; these callbacks turn them into cells. A comparison given to
// go() takes precedence over the virtual comparecells. Positions are worked out anew each time,
// since the elements move but the numbers stand for places.
int csort::cbcompare(void* user, int a, int b, int) {
    auto* s = static_cast<csort*>(user);
    int r1, c1, r2, c2;
    s->position(a, &r1, &c1);
    s->position(b, &r2, &c2);
    if (s->cmp_) return s->cmp_(s->data_, s->table, s, r1, c1, r2, c2);
    return s->comparecells(r1, c1, r2, c2);
}

int csort::cbexchange(void* user, int a, int b, int) {
    auto* s = static_cast<csort*>(user);
    int r1, c1, r2, c2;
    s->position(a, &r1, &c1);
    s->position(b, &r2, &c2);
    if (s->table) s->table->swapblock(r1, c1, r2, c2, s->res, s->ces);
    return 0;
}

// Moves three elements in one step through rotblock, each as a whole res x ces rectangle.
int csort::cbrotate(void* user, int a, int b, int c, int) {
    auto* s = static_cast<csort*>(user);
    int r1, c1, r2, c2, r3, c3;
    s->position(a, &r1, &c1);
    s->position(b, &r2, &c2);
    s->position(c, &r3, &c3);
    if (s->table) s->table->rotblock(r1, c1, r2, c2, r3, c3, s->res, s->ces);
    return 0;
}

// All runs end up here. normalise() comes first because the element count depends on it. The
// result is 0 even when there was nothing to sort.
int csort::go(sortcmp cmp, void* data) noexcept {
    normalise();
    sbegin = 0;
    scount = rnel * cnel;
    // The object itself is passed as the array base, so the size has no byte meaning and the
    // callbacks ignore it.
    ssize = 1;
    cmp_ = cmp;
    data_ = data;
    // More than one element means rnel and cnel are both above 0, which position() relies on.
    if (table && scount > 1) gsort(this, sbegin, scount, ssize, cbcompare, cbexchange, cbrotate);
    // Dropped after the run, so a later run() cannot call a stale comparison with the caller's old
    // data.
    cmp_ = nullptr;
    data_ = nullptr;
    return 0;
}

int csort::run() noexcept { return go(nullptr, nullptr); }
int csort::runwith(sortcmp cmp, void* data) noexcept { return go(cmp, data); }

int csort::init(int ord, int rh, int ch, int rn, int cn, int rs, int cs, int rd, int cd) noexcept {
    return initwith(ord, rh, ch, rn, cn, rs, cs, rd, cd, nullptr, nullptr);
}

// Overwrites the order and the whole block description, so nothing of an earlier run remains;
// negative counts get their defaults in go().
int csort::initwith(int ord, int rh, int ch, int rn, int cn, int rs, int cs, int rd, int cd, sortcmp cmp,
                    void* data) noexcept {
    order = ord;
    rhead = rh;
    chead = ch;
    rnel = rn;
    cnel = cn;
    res = rs;
    ces = cs;
    rdel = rd;
    cdel = cd;
    return go(cmp, data);
}

// The spec is applied on top of the present fields, which an earlier run has already normalised.
// An rnel derived from the table then stays as it is unless the spec names it again.
int csort::sort(const char* spec) noexcept {
    parse(spec);
    return run();
}

int csort::sortwith(const char* spec, sortcmp cmp, void* data) noexcept {
    parse(spec);
    return runwith(cmp, data);
}

}  // namespace crcs

// Works bytewise, so it suits elements that may be moved as raw bytes. The offsets are computed in
// long long because index times size may exceed an int.
int elswap(void* base, int a, int b, int size) noexcept {
    if (!base || size <= 0 || a == b) return 0;
    auto* p = static_cast<unsigned char*>(base);
    unsigned char* x = p + static_cast<long long>(a) * size;
    unsigned char* y = p + static_cast<long long>(b) * size;
    for (int i = 0; i < size; ++i) {
        const unsigned char t = x[i];
        x[i] = y[i];
        y[i] = t;
    }
    return 0;
}

// The first element's byte is saved in t before it is overwritten: contents A, B, C at a, b, c
// become B, C, A.
int elrot3(void* base, int a, int b, int c, int size) noexcept {
    if (!base || size <= 0) return 0;
    auto* p = static_cast<unsigned char*>(base);
    unsigned char* x = p + static_cast<long long>(a) * size;
    unsigned char* y = p + static_cast<long long>(b) * size;
    unsigned char* z = p + static_cast<long long>(c) * size;
    for (int i = 0; i < size; ++i) {
        const unsigned char t = x[i];
        x[i] = y[i];
        y[i] = z[i];
        z[i] = t;
    }
    return 0;
}
