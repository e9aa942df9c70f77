// rcsspread and rcsspreadpick: runs of rows spread out into one wide row.
#include <algorithm>
#include <cstring>

#include "fields/fvrec.h"
#include "rcs/fold.h"
#include "rcs/wrcs.h"
#include "textutil/clocale.h"
#include "textutil/numscan.h"
#include "textutil/words.h"
#include "values/kv.h"

namespace {

// A cell that getcell cannot deliver goes to kvcmp as null, so kvcmp alone decides what a missing
// cell equals.
bool samecell(cwrcs* S, int r1, int r2, int col) noexcept {
    crcs::tmpval a(S->fv), b(S->fv);
    const bool ga = S->getcell(a.get(), r1, col) >= 0, gb = S->getcell(b.get(), r2, col) >= 0;
    return chfvkv::kvcmp(ga ? static_cast<ckv::kv_t*>(a.get()) : nullptr,
                         gb ? static_cast<ckv::kv_t*>(b.get()) : nullptr) == 0;
}

void setheader(cwrcs* D, int row, int col, const char* text) noexcept {
    if (row < 0 || col < 0) return;
    ckv::kv_t v;
    v.init();
    v.refst(text);
    D->setcell(row, col, &v);
    v.fini();
}

}  // namespace

int rcsspread(cwrcs* D, cwrcs* S, const char* keys, const char* columns) noexcept {
    if (!D || !S) return -1;
    const char* kl = keys && *keys ? keys : S->getxc();
    int key[20];
    int nk = 0;
    {
        char wbuf[4000];
        cwords w(wbuf, sizeof wbuf, "pd | word 20 wosp 200");
        nk = std::min(w.split(kl), 20);
        for (int i = 0; i < nk; ++i) {
            char word[201];
            w.getword(word, sizeof word, i, "");
            key[i] = static_cast<int>(strint(word, nullptr, 10));
        }
    }
    // S itself is reordered: runs are found only among adjacent rows, so rows with equal keys have
    // to be brought together first.
    S->sortrowsby(kl);
    if (!columns || !*columns) {
        D->applyspec();
        return -1;
    }
    static char cbuf[8000];
    cwords cw(cbuf, sizeof cbuf, "pd | word 20 wosp 200");
    const int nc = std::min(cw.split(columns), 20);
    const int r0 = S->getfixedrows() + S->getkr(), c0 = S->getfixedcols() + S->getkc();
    // The head is set before any header is written (a row -1 needs it).
    D->sethead(r0, c0);
    crcs::copy(D, 0, 0, S, 0, 0, r0, c0, 1, 0, 0);
    // w counts the columns from 0 through the last listed key, and e is the column of the last
    // pair in the list. With c0 = 1, keys "0" and columns "1|qty|2|price", w is 2, the next to
    // last word "2" gives e = 3, and span is 2: columns 2 and 3 are repeated.
    const int w = (nk ? key[nk - 1] : -1) + c0 + 1;
    char word[201];
    cw.getword(word, sizeof word, nc >= 2 ? nc - 2 : 0, "0");
    const int e = static_cast<int>(strint(word, nullptr, 10)) + c0;
    const int span = std::max(0, e - w + 1);
    int o = r0;
    const int rows = S->nrows();
    for (int j = r0; j < rows; ++o) {
        int n = -1;
        // Each key's run is counted on its own from row j, and n stays positive only if all counts
        // agree: 2 and 2 give 2, 3 and 2 give 0, and the row is then copied alone.
        for (int k = 0; k < nk; ++k) {
            int cnt = 1;
            while (j + cnt < rows && samecell(S, j, j + cnt, key[k] + c0)) ++cnt;
            if (n < 0)
                n = cnt;
            else if (n != cnt)
                n = 0;
        }
        if (n >= 2) {
            // The columns before w are written once, from the run's first row. With w = 2 and span
            // = 2, the rows of a run of three land at columns 2, 4 and 6.
            crcs::copy(D, o, 0, S, j, 0, 1, w, 1, 0, 0);
            for (int t = 0; t < n; ++t) crcs::copy(D, o, w + t * span, S, j + t, w, 1, span, 1, 0, 0);
            j += n;
        } else {
            crcs::copy(D, o, 0, S, j, 0, 1, S->ncols(), 1, 0, 0);
            ++j;
        }
    }
    crcs::copy(D, 0, 0, S, 0, 0, r0, S->ncols(), 1, 0, 0);
    const int names = nc / 2;
    // Headers are made only past the source's width. If the source of the example has four
    // columns, a run of two reaches column 5, and columns 4 and 5 get "qty(1)" and "price(1)": the
    // number 1 belongs to the second group.
    if (D->ncols() > S->ncols() && names > 0) {
        int pos = 0, rep = 1;
        for (int c = S->ncols(); c < D->ncols(); ++c) {
            char name[201], head[240];
            cw.getword(name, sizeof name, 2 * pos + 1, "");
            tu::snprintf_c(head, sizeof head, "%s(%d)", name, rep);
            setheader(D, D->headr - 1, c, head);
            if (++pos >= names) {
                pos = 0;
                ++rep;
            }
        }
    }
    D->applyspec();
    return 0;
}

int rcsspreadpick(cwrcs* D, cwrcs* S, const char* keys, const char* picks) noexcept {
    if (!D || !S || !keys || !picks) return -1;
    char* kt[20];
    char ks[200];
    int nk = 0, used = 0;
    splitpd(kt, &nk, 20, ks, &used, sizeof ks, keys, "|");
    static char* pt[400];
    static char ps[4000];
    int np = 0;
    used = 0;
    splitpd(pt, &np, 400, ps, &used, sizeof ps, picks, "|");
    if (nk <= 0 || np <= 0) return -1;
    S->sortrowsby(keys);
    const int r0 = S->getfixedrows() + S->getkr(), c0 = S->getfixedcols() + S->getkc();
    S->sethead(r0, c0);
    D->sethead(r0, c0);
    crcs::copy(D, 0, 0, S, 0, 0, r0, c0, 1, 0, 0);
    const int rows = S->nrows();
    const int kc = S->getkc();
    int o = r0;
    for (int i = r0; i < rows; ++o) {
        crcs::copy(D, o, 0, S, i, 0, 1, c0, 1, 0, 0);
        int j = 0;
        // The loop is left before its own ++i, with i on the run's last row; the ++i after it
        // moves on to the next run.
        for (int t = 0;; ++t, ++i) {
            for (int p = 0; p + 1 < np; p += 2) {
                const int col = static_cast<int>(strint(pt[p], nullptr, 10));
                copycellx(D, o, c0 + j, S, i, c0 + col);
                char head[4100];
                tu::snprintf_c(head, sizeof head, "%s (%d)", pt[p + 1], kc + 1 + t);
                // Column c0 + j stands for the same pair and t in each run, so writing its header
                // again for a later output row gives the same text.
                setheader(D, r0 - 1, c0 + j, head);
                ++j;
            }
            bool same = i + 1 < rows;
            for (int k = 0; same && k < nk; ++k) same = samecell(S, i, i + 1, k);
            if (!same) break;
        }
        ++i;
    }
    D->applyspec();
    return 0;
}
