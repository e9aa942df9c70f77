#pragma once
// crcs::csort: sorts the elements of a block of a row/column table in place.
// An element is a rectangle of res x ces cells; element i has its top-left
// cell at
//   row order:    ((i / cnel) * res + rhead, (i % cnel) * ces + chead)
//   column order: ((i % rnel) * res + rhead, (i / rnel) * ces + chead)
// and its key cell at (top-left row + rdel, top-left column + cdel).
// Elements are compared through the key cells and exchanged as whole
// rectangles (swapblock / rotblock) by the shared sort gsort, which is not
// stable.
#include <cstdint>

#include "rcs/rcs.h"

namespace crcs {

class csort;

// A caller's comparison of two elements given by their top-left cells:
// negative, 0 or positive. It may change rdel and cdel of the sort object.
using sortcmp = int (*)(void* data, cbase* table, csort* s, int r1, int c1, int r2, int c2);

class csort {
public:
    explicit csort(cbase* table) noexcept : table(table) {}
    csort(cbase* table, const char* spec) noexcept : table(table) { parse(spec); }
    csort(cbase* table, int order, int rhead, int chead, int rnel, int cnel, int res, int ces, int rdel,
          int cdel) noexcept;
    virtual ~csort() = default;
    csort(const csort&) = delete;
    csort& operator=(const csort&) = delete;

    // The base compares positions (row * cols + col): -1, 0, 1; the values
    // are not looked at, so a run with it leaves the block in its order.
    virtual int compare(void* v1, void* v2, int r1, int c1, int r2, int c2) noexcept;
    // Reads both key cells into temporary values and calls compare.
    virtual int comparecells(int r1, int c1, int r2, int c2) noexcept;
    // "{ rcs %s:%c, head %s, nel %s, es %s, del %s, bne %d:%d:%d }"; at most
    // size-1 characters; the options are ignored.
    virtual char* tag(char* buf, int size, const char* opt) noexcept;
    char* tag(char* buf, const char* opt) noexcept { return tag(buf, kTagSize, opt); }
    char* tag(char* buf, char opt) noexcept {
        const char o[2] = {opt, 0};
        return tag(buf, kTagSize, o);
    }
    char* tag(char* buf) noexcept { return tag(buf, kTagSize, ""); }

    // Spec words "R", "C", "rhead", "chead", "rnel", "cnel", "res", "ces",
    // "rdel", "cdel" (a word directly followed by a letter is not one); the
    // first other word ends the reading. *end (when given) gets the position
    // where reading stopped (null for a null text). 0.
    int parse(const char* text, const char** end = nullptr) noexcept;
    int run() noexcept;
    int runwith(sortcmp cmp, void* data) noexcept;
    int init(int order, int rhead, int chead, int rnel, int cnel, int res, int ces, int rdel,
             int cdel) noexcept;
    int initwith(int order, int rhead, int chead, int rnel, int cnel, int res, int ces, int rdel, int cdel,
                 sortcmp cmp, void* data) noexcept;
    int sort(const char* spec) noexcept;
    int sortwith(const char* spec, sortcmp cmp, void* data) noexcept;

    // Fixes the order and normalises the counts as a run does (rhead, chead
    // < 0 -> 0; res, ces < 0 -> 1; rnel < 0 -> (rows - rhead) / res; cnel
    // < 0 -> 1), then fits the block to the table: only elements whose
    // first cell lies inside it, key offsets within one table size of it.
    void normalise() noexcept;
    // Top-left cell of element i under the current order.
    void position(int i, int* row, int* col) const noexcept;
    int count() const noexcept { return rnel * cnel; }

    cbase* table = nullptr;
    std::int32_t rhead = -1, rnel = -1, res = -1, rdel = 0;
    std::int32_t chead = -1, cnel = -1, ces = -1, cdel = 0;
    std::int32_t order = 1;
    std::int32_t sbegin = -1, scount = -1, ssize = -1;

private:
    int go(sortcmp cmp, void* data) noexcept;
    void fittable() noexcept;
    static int cbcompare(void* user, int a, int b, int size);
    static int cbexchange(void* user, int a, int b, int size);
    static int cbrotate(void* user, int a, int b, int c, int size);
    sortcmp cmp_ = nullptr;
    void* data_ = nullptr;
};

}  // namespace crcs

// Exchanges the bytes of elements a and b of an array; 0.
int elswap(void* base, int a, int b, int size) noexcept;
// Element a takes the bytes of b, b those of c, c those of a; 0.
int elrot3(void* base, int a, int b, int c, int size) noexcept;
