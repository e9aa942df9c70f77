// rcsdelnarows and rcsdelnacols: deleting data rows or columns that hold
// nothing but NA cells.
#include "rcs/fold.h"
#include "rcs/wrcs.h"
#include "values/kv.h"

namespace {

bool allna(cwrcs* s, int line, int from, int to, bool byrows) noexcept {
    crcs::tmpval v(s->fv);
    for (int k = from; k < to; ++k) {
        v.renew();
        const int r = byrows ? s->getdata(v.get(), line, k) : s->getdata(v.get(), k, line);
        if (r < 0 || !static_cast<ckv::kv_t*>(v.get())->isna()) return false;
    }
    return true;
}

}  // namespace

int rcsdelnarows(cwrcs* sheet, int a, int b, int n, int c) noexcept {
    if (!sheet) return -1;
    if (a == -1) a = 0;
    if (b == -1) b = 0;
    if (n == -1) n = sheet->nrows() - sheet->getfixedrows();
    if (c == -1) c = sheet->ncols() - sheet->getfixedcols();
    for (int r = a; r < n;) {
        if (allna(sheet, r, b, c, true)) {
            // The next row moved up into r: look at r again.
            if (sheet->delrows(sheet->headr + r, 1, nullptr) != 0) return -1;
            --n;
        } else {
            ++r;
        }
    }
    return 0;
}

// Rows and columns exchanged: the column range runs from b while below n
// (default: the data columns), the tested cells are data rows a .. c-1
// (default: the data rows).
int rcsdelnacols(cwrcs* sheet, int a, int b, int n, int c) noexcept {
    if (!sheet) return -1;
    if (a == -1) a = 0;
    if (b == -1) b = 0;
    if (n == -1) n = sheet->ncols() - sheet->getfixedcols();
    if (c == -1) c = sheet->nrows() - sheet->getfixedrows();
    for (int k = b; k < n;) {
        if (allna(sheet, k, a, c, false)) {
            if (sheet->delcols(sheet->headc + k, 1, nullptr) != 0) return -1;
            --n;
        } else {
            ++k;
        }
    }
    return 0;
}
