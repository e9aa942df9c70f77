// crcs::cbase: inserting and deleting bands of rows and columns, growth.
#include <algorithm>
#include <cstdint>

#include "rcs/rcs.h"
#include "textutil/numscan.h"

namespace crcs {
namespace {

// The four numbers start as the caller's arguments and may be overwritten by readwords; they stay
// unchecked until ins or del clips them to the table.
struct bandargs {
    int row, col, rows, cols;
    // 0 shifts elements with the store's move calls, 1 with its copy calls; the last copy or move
    // word in the text decides.
    int copymode = 0;
};

const char* skipbt(const char* p) noexcept {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// The first difference ends the comparison, so a text shorter than w stops at its terminator and
// is not read past it.
bool prefix(const char* p, const char* w, int n) noexcept {
    for (int i = 0; i < n; ++i)
        if (p[i] != w[i]) return false;
    return true;
}

// The command words: tried as plain prefixes in the order rows, cols, row,
// col, copy, move; the first unknown word ends the reading.
void readwords(bandargs& a, const char* text) noexcept {
    if (!text) return;
    const char* p = text;
    for (;;) {
        p = skipbt(p);
        if (!*p) return;
        int* target = nullptr;
        int len = 0;
        // The plural words must be tried first: with row ahead of rows, the text "rows 3" would
        // match row and leave "s 3" for the number. No word boundary is tested.
        if (prefix(p, "rows", 4)) {
            target = &a.rows;
            len = 4;
        } else if (prefix(p, "cols", 4)) {
            target = &a.cols;
            len = 4;
        } else if (prefix(p, "row", 3)) {
            target = &a.row;
            len = 3;
        } else if (prefix(p, "col", 3)) {
            target = &a.col;
            len = 3;
        } else if (prefix(p, "copy", 4)) {
            a.copymode = 1;
            p = skipbt(p + 4);
            continue;
        } else if (prefix(p, "move", 4)) {
            a.copymode = 0;
            p = skipbt(p + 4);
            continue;
        } else {
            return;
        }
        char* cur = const_cast<char*>(skipbt(p + len));
        *target = cursorint(&cur);
        p = cur;
    }
}

}  // namespace

// Works in place on the row-major store: extra elements are added at the end, old cells shift to
// higher indexes, then the band is reset. One column inserted before column 1 of a 2 x 3 table
// gives C2 = 4: elements 4 and 5 go to 6 and 7, 3 goes to 4, then 1 and 2 go to 2 and 3.
int cbase::ins(int row, int col, int rows, int cols, const char* text) noexcept {
    if (!fv) return -1;
    bandargs a{row, col, rows, cols};
    readwords(a, text);
    const std::int64_t R = nrow, C = ncol;
    // A band past the table would write outside rows x cols: clip it to the
    // table, and take negative counts as 0.
    const std::int64_t nr = std::max(0, a.rows), nc = std::max(0, a.cols);
    // A position beyond the end becomes R, which turns the insertion into an append.
    const std::int64_t r0 = std::clamp<std::int64_t>(a.row, 0, R);
    const std::int64_t c0 = std::clamp<std::int64_t>(a.col, 0, C);
    const std::int64_t R2 = R + nr, C2 = C + nc;
    // Element indexes are 32-bit, so a table with more cells is refused before the store is
    // touched.
    if (R2 * C2 > INT32_MAX) return -1;
    const int oldn = static_cast<int>(R * C), newn = static_cast<int>(R2 * C2);
    if (int rc = fv->room(newn - oldn, 0)) return rc;
    if (fv->initrange(oldn, newn - oldn) < 0) return -1;
    // The store holds newn elements from here on, so the size follows at once; a shift that fails
    // below returns with the new size in place.
    nrow = static_cast<std::int32_t>(R2);
    ncol = static_cast<std::int32_t>(C2);

    auto movepart = [&](std::int64_t dst, std::int64_t src, std::int64_t n) -> int {
        if (n <= 0 || dst == src) return 0;
        return a.copymode ? fv->copydown(int(dst), int(src), int(n))
                          : fv->movedown(int(dst), int(src), int(n), 1);
    };
    // The part right of the inserted columns goes first: the left part's target can overlap the
    // right part's source, as element 4 does in the example above.
    auto moverow = [&](std::int64_t inew, std::int64_t iold) -> int {
        if (int rc = movepart(inew * C2 + c0 + nc, iold * C + c0, C - c0)) return rc;
        return movepart(inew * C2, iold * C, c0);
    };
    // Targets lie at or above their sources, so the last row must go first; ascending order would
    // overwrite rows not yet read.
    for (std::int64_t i = R2 - 1; i >= r0 + nr; --i)
        if (int rc = moverow(i, i - nr)) return rc;
    // Rows above the band keep their places unless columns are inserted,
    // and only the band's rows need resets then: appending rows stays cheap.
    if (nc > 0)
        for (std::int64_t i = r0 - 1; i >= 0; --i)
            if (int rc = moverow(i, i)) return rc;
    // Rows of the band are reset whole, other rows only in the inserted columns: elements 1 and 5
    // in the 2 x 3 example.
    for (std::int64_t i = nc > 0 ? 0 : r0; i < (nc > 0 ? R2 : r0 + nr); ++i) {
        int rc = 0;
        if (i >= r0 && i < r0 + nr) {
            if (C2 > 0) rc = fv->resetrange(int(i * C2), int(C2));
        } else if (nc > 0) {
            rc = fv->resetrange(int(i * C2 + c0), int(nc));
        }
        if (rc) return rc;
    }
    return 0;
}

// The mirror of ins: cells close up towards lower indexes, then the tail is cut off. Deleting
// column 1 of a 3 x 3 table moves elements 2, 3, 5, 6 and 8 to 1, 2, 3, 4 and 5, and truncates at
// 6.
int cbase::del(int row, int col, int rows, int cols, const char* text) noexcept {
    if (!fv) return -1;
    bandargs a{row, col, rows, cols};
    readwords(a, text);
    const std::int64_t R = nrow, C = ncol;
    // Clip the band to the table (a band past it would make the size
    // negative), negative counts taken as 0.
    const std::int64_t r0 = std::clamp<std::int64_t>(a.row, 0, R);
    const std::int64_t c0 = std::clamp<std::int64_t>(a.col, 0, C);
    // Deleting 5 rows from row 2 of a 3-row table therefore removes one row.
    const std::int64_t nr = std::clamp<std::int64_t>(a.rows, 0, R - r0);
    const std::int64_t nc = std::clamp<std::int64_t>(a.cols, 0, C - c0);
    const std::int64_t R2 = R - nr, C2 = C - nc;

    auto movepart = [&](std::int64_t dst, std::int64_t src, std::int64_t n) -> int {
        if (n <= 0 || dst == src) return 0;
        return a.copymode ? fv->copyup(int(dst), int(src), int(n))
                          : fv->moveup(int(dst), int(src), int(n), 1);
    };
    // Left part first and rows ascending, since targets now lie at or below their sources.
    auto moverow = [&](std::int64_t inew, std::int64_t iold) -> int {
        if (int rc = movepart(inew * C2, iold * C, c0)) return rc;
        return movepart(inew * C2 + c0, iold * C + c0 + nc, C - c0 - nc);
    };
    // Rows above the band move only when columns go, because a narrower table changes where each
    // row starts.
    if (nc > 0)
        for (std::int64_t i = 0; i < r0; ++i)
            if (int rc = moverow(i, i)) return rc;
    for (std::int64_t i = r0 + nr; i < R; ++i)
        if (int rc = moverow(i - nr, i)) return rc;
    const int newn = static_cast<int>(R2 * C2), oldn = static_cast<int>(R * C);
    // The table keeps its old size unless the store accepts the cut.
    if (fv->truncate(newn, oldn - newn) < 0) return -1;
    nrow = static_cast<std::int32_t>(R2);
    ncol = static_cast<std::int32_t>(C2);
    return 0;
}

// Only grows: a 3 x 2 table asked to hold 1 row at row 4 needs 5 rows, so 2 are appended.
int cbase::fit(int row, int col, int rows, int cols) noexcept {
    if (!fv) return -1;
    const std::int64_t needr = std::int64_t(row) + std::max(0, rows);
    const std::int64_t needc = std::int64_t(col) + std::max(0, cols);
    const std::int64_t addr_ = needr > nrow ? needr - nrow : 0;
    const std::int64_t addc = needc > ncol ? needc - ncol : 0;
    if (addr_ == 0 && addc == 0) return 0;
    if (addr_ > INT32_MAX || addc > INT32_MAX) return -1;
    // Inserting at nrow and ncol puts the new cells after the old ones; the empty text keeps move
    // mode and these arguments.
    return ins(nrow, ncol, int(addr_), int(addc), "");
}

}  // namespace crcs
