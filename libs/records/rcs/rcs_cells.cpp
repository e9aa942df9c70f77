// crcs::cbase: single cells, blocks, the cursor and the description.
#include <cstdarg>
#include <cstdio>

#include "rcs/rcs.h"
#include "textutil/clocale.h"
#include "textutil/strings.h"

namespace crcs {

// Gives the table its cell and block operations by turning a row and column into one store index
// with cellndx and leaving the work to the store fv. The writers call grow first, so a cell beyond
// the edge enlarges the table; reads, copies, swaps and rotations do not call it. The variadic
// writers pass their arguments on to the va_list forms, and the forms named "here" work at the
// cursor (herer, herec) and then step.
char* addr::text(char* buf) const noexcept {
    // Two ints of up to 11 characters, the colon and the terminator come to 24, so buf must hold
    // that many bytes.
    std::snprintf(buf, 24, "%d:%d", static_cast<int>(row), static_cast<int>(col));
    return buf;
}

char* block::text(char* buf) const noexcept {
    // Four ints of up to 11 characters, three separators and the terminator fill 48 bytes exactly.
    std::snprintf(buf, 48, "%d:%d %d:%d", static_cast<int>(row), static_cast<int>(col),
                  static_cast<int>(rows), static_cast<int>(cols));
    return buf;
}

// Pairs that are 0:0 are left out. A 3 by 2 table with head 1:0, the cursor and delta at zero and
// no store gives "{ size 3:2, head 1:0, fv null }".
char* cbase::tag(char* buf, int size, const char* opt) noexcept {
    (void)opt;
    if (!buf || size <= 0) return buf;
    char parts[4][64];
    const char* sep = "";
    struct {
        const char* name;
        int a, b;
    } pairs[4] = {
        {"size", nrow, ncol}, {"head", headr, headc}, {"here", herer, herec}, {"delta", deltar, deltac}};
    for (int i = 0; i < 4; ++i) {
        // The final format prints all four parts, so a skipped one must be an empty string.
        parts[i][0] = 0;
        if (pairs[i].a == 0 && pairs[i].b == 0) continue;
        std::snprintf(parts[i], sizeof parts[i], "%s%s %d:%d", sep, pairs[i].name, pairs[i].a, pairs[i].b);
        sep = ", ";
    }
    char dim[200];
    if (fv)
        fv->visdim(dim);
    else
        strncpyz(dim, "null");
    std::snprintf(buf, static_cast<std::size_t>(size), "{ %s%s%s%s%sfv %s }", parts[0], parts[1], parts[2],
                  parts[3], sep, dim);
    return buf;
}

int cbase::getcell(void* out, int row, int col) noexcept {
    if (!fv) return -1;
    return fv->get(out, cellndx(row, col));
}

// Grows the table so that it holds (row, col): whole rows at the bottom and
// whole columns at the right.
int cbase::grow(int row, int col) noexcept {
    if (!fv || row < 0 || col < 0) return -1;
    if (row < nrow && col < ncol) return 0;
    // For a 3 by 2 table and cell (4, 2) this asks for 4 - 3 + 1 = 2 rows and 2 - 2 + 1 = 1
    // column, giving 5 by 3.
    const int addr_ = row >= nrow ? row - nrow + 1 : 0;
    const int addc = col >= ncol ? col - ncol + 1 : 0;
    return ins(nrow, ncol, addr_, addc, "");
}

int cbase::setcell(int row, int col, const void* in) noexcept {
    // grow also refuses a missing store, so fv is set below; the index is worked out afterwards,
    // when the cell lies inside the table.
    if (int rc = grow(row, col)) return rc;
    return fv->set(cellndx(row, col), in);
}

int cbase::vsetcellf(int row, int col, const char* fmt, va_list* ap) noexcept {
    if (int rc = grow(row, col)) return rc;
    return fv->setf(cellndx(row, col), &fmt, ap);
}

int cbase::vsetcellk(int row, int col, int letter, va_list* ap) noexcept {
    if (int rc = grow(row, col)) return rc;
    return fv->setk(cellndx(row, col), letter, ap);
}

int cbase::setcellf(int row, int col, const char* fmt, ...) noexcept {
    va_list ap;
    va_start(ap, fmt);
    const int rc = vsetcellf(row, col, fmt, &ap);
    va_end(ap);
    return rc;
}

int cbase::setcellk(int row, int col, int letter, ...) noexcept {
    va_list ap;
    va_start(ap, letter);
    const int rc = vsetcellk(row, col, letter, &ap);
    va_end(ap);
    return rc;
}

int cbase::setdataf(int row, int col, const char* fmt, ...) noexcept {
    va_list ap;
    va_start(ap, fmt);
    // Data positions count from the head: with head 1:2, data cell (0, 0) is table cell (1, 2).
    const int rc = vsetcellf(row + headr, col + headc, fmt, &ap);
    va_end(ap);
    return rc;
}

int cbase::setdatak(int row, int col, int letter, ...) noexcept {
    va_list ap;
    va_start(ap, letter);
    const int rc = vsetcellk(row + headr, col + headc, letter, &ap);
    va_end(ap);
    return rc;
}

int cbase::copycell(int trow, int tcol, int frow, int fcol) noexcept {
    if (!fv) return -1;
    return fv->copyup(cellndx(trow, tcol), cellndx(frow, fcol), 1);
}

int cbase::swapcell(int r1, int c1, int r2, int c2) noexcept {
    if (!fv) return -1;
    return fv->swap(cellndx(r1, c1), cellndx(r2, c2), 1);
}

int cbase::rotcell(int r1, int c1, int r2, int c2, int r3, int c3) noexcept {
    if (!fv) return -1;
    return fv->rotate(cellndx(r1, c1), cellndx(r2, c2), cellndx(r3, c3), 1);
}

int cbase::copyblock(int trow, int tcol, int frow, int fcol, int rows, int cols) noexcept {
    if (!fv) return -1;
    // A block without columns copies nothing, however many rows it names.
    if (cols <= 0) return 0;
    // Each row is one store call over cols neighbouring elements; a failing row ends the copy with
    // the rows before it already done.
    for (int i = 0; i < rows; ++i)
        if (int rc = fv->copyup(cellndx(trow + i, tcol), cellndx(frow + i, fcol), cols)) return rc;
    return 0;
}

int cbase::swapblock(int r1, int c1, int r2, int c2, int rows, int cols) noexcept {
    if (!fv) return -1;
    for (int i = 0; i < rows; ++i)
        if (int rc = fv->swap(cellndx(r1 + i, c1), cellndx(r2 + i, c2), cols)) return rc;
    return 0;
}

int cbase::rotblock(int r1, int c1, int r2, int c2, int r3, int c3, int rows, int cols) noexcept {
    if (!fv) return -1;
    for (int i = 0; i < rows; ++i)
        if (int rc = fv->rotate(cellndx(r1 + i, c1), cellndx(r2 + i, c2), cellndx(r3 + i, c3), cols))
            return rc;
    return 0;
}

int cbase::gethere(void* out) noexcept {
    const int rc = getcell(out, herer, herec);
    // The cursor steps even when the read failed, and the caller gets the read's result.
    step();
    return rc;
}

int cbase::sethere(const void* in) noexcept {
    const int rc = setcell(herer, herec, in);
    // Stepping comes after the write, because setcell needs the old cursor position.
    step();
    return rc;
}

int cbase::setheref(const char* fmt, ...) noexcept {
    va_list ap;
    va_start(ap, fmt);
    const int rc = vsetcellf(herer, herec, fmt, &ap);
    va_end(ap);
    step();
    return rc;
}

int cbase::setherek(int letter, ...) noexcept {
    va_list ap;
    va_start(ap, letter);
    const int rc = vsetcellk(herer, herec, letter, &ap);
    va_end(ap);
    step();
    return rc;
}

}  // namespace crcs
