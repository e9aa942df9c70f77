// Sheet merges: two sheets merged by key columns or key rows into a third.
#include <algorithm>
#include <cstring>

#include "rcs/merge.h"
#include "rcs/wrcs.h"
#include "textutil/clocale.h"
#include "textutil/numscan.h"
#include "textutil/strings.h"
#include "textutil/words.h"

// Merges two sheets into a third by writing the whole setup as a spec text and running it through
// ckvrcsmerge. The row and column entry points at the end share one routine: it finds the key
// columns or rows, sorts L and R by them in place, copies the headings to D, and then works out
// where key and data blocks lie. The builders turn that geometry into text, and the result of the
// merge decides whether D's spec and head settings are brought up to date. Sorting has to come
// first, because the merge walks both sheets only once.
int rcsmergespec(cwrcs* D, cwrcs* L, cwrcs* R, const char* spec) noexcept {
    if (!spec) return 0;
    ckvrcsmerge m(D, L, R);
    return m.spec(spec);
}

namespace {

// Appends a formatted piece to buf (at most size-1 characters in all).
void append(char* buf, int size, int* used, const char* fmt, ...) noexcept
    __attribute__((format(printf, 4, 5)));
void append(char* buf, int size, int* used, const char* fmt, ...) noexcept {
    // A full buffer drops later pieces whole, and *used never passes size-1. With size 10 and 7
    // used, a piece of 5 characters is cut and *used becomes 9.
    if (*used >= size - 1) return;
    va_list ap;
    va_start(ap, fmt);
    const int n = tu::vsnprintf_c(buf + *used, static_cast<std::size_t>(size - *used), fmt, ap);
    va_end(ap);
    if (n > 0) *used = std::min(size - 1, *used + n);
}

// place: dlk r c, drk r c, dld r c, drd r c; blocks: lk r c n, ld r c n,
// rk r c n, rd r c n (n: cols for rows mode, rows for column mode).
char* buildtext(char* buf, int size, bool rows, int lnel, int rnel, const int place[8], const int blocks[12],
                const char* word) noexcept {
    int used = 0;
    buf[0] = 0;
    static const char* const pn[4] = {"dlk", "drk", "dld", "drd"};
    for (int i = 0; i < 4; ++i) append(buf, size, &used, " %s %d %d", pn[i], place[2 * i], place[2 * i + 1]);
    static const char* const bn[4] = {"lk", "ld", "rk", "rd"};
    const int order[4] = {0, 1, 2, 3};
    for (int i : order) {
        const int* b = blocks + 3 * i;
        // The fixed 1 is the block's extent along the merge direction, so one element is one row
        // or one column. In rows mode lk {1, 0, 2} becomes "lk  1 0 1 2": row 1, column 0, one
        // row, two columns.
        if (rows)
            append(buf, size, &used, " %s  %d %d 1 %d", bn[i], b[0], b[1], b[2]);
        else
            append(buf, size, &used, " %s  %d %d %d 1", bn[i], b[0], b[1], b[2]);
    }
    // Bases are 0 because the blocks already start at the first data row or column; positions
    // count from there. D's count can be 0, as the merges do not look at it.
    append(buf, size, &used, " dbase 0 dnel 0 des 1");
    append(buf, size, &used, " lbase 0 lnel %d les 1", lnel);
    append(buf, size, &used, " rbase 0 rnel %d res 1", rnel);
    append(buf, size, &used, rows ? " R" : " C");
    // Has to come last: the merge word runs as soon as it is read and would miss any setting after
    // it. A null word leaves a text that only sets fields, and no merge runs.
    append(buf, size, &used, " %s", word ? word : "");
    return buf;
}

}  // namespace

// blocks order in the arguments: lk, rk, ld, rd; in the text: lk, ld, rk, rd.
char* rcsmergerowtext(char* buf, int size, cwrcs* L, cwrcs* R, const int place[8], const int blocks[12],
                      const char* word) noexcept {
    // An element count is the rows from the key row down: 10 rows with the key at row 2 give 8.
    // blocks[0] and blocks[6] are the key rows of L and R. A null sheet counts as 0 rows.
    return buildtext(buf, size, true, (L ? L->nrows() : 0) - blocks[0], (R ? R->nrows() : 0) - blocks[6],
                     place, blocks, word);
}

char* rcsmergecoltext(char* buf, int size, cwrcs* L, cwrcs* R, const int place[8], const int blocks[12],
                      const char* word) noexcept {
    // Here the key columns, blocks[1] and blocks[7], mark where the elements start.
    return buildtext(buf, size, false, (L ? L->ncols() : 0) - blocks[1], (R ? R->ncols() : 0) - blocks[7],
                     place, blocks, word);
}

int rcsmergerowspec(cwrcs* D, cwrcs* L, cwrcs* R, int dlkrow, int dlkcol, int drkrow, int drkcol, int dldrow,
                    int dldcol, int drdrow, int drdcol, int lkrow, int lkcol, int lkcols, int rkrow,
                    int rkcol, int rkcols, int ldrow, int ldcol, int ldcols, int rdrow, int rdcol, int rdcols,
                    const char* word) noexcept {
    const int place[8] = {dlkrow, dlkcol, drkrow, drkcol, dldrow, dldcol, drdrow, drdcol};
    // Grouped by side, L before R, unlike the parameters, because the builder names the triples in
    // this order.
    const int blocks[12] = {lkrow, lkcol, lkcols, ldrow, ldcol, ldcols,
                            rkrow, rkcol, rkcols, rdrow, rdcol, rdcols};
    char text[2000];
    rcsmergerowtext(text, sizeof text, L, R, place, blocks, word);
    const int r = rcsmergespec(D, L, R, text);
    // Skipped after a failed copy step, when D holds an incomplete merge.
    if (r == 0 && D) {
        D->spec()->render();
        D->applyspec();
    }
    return r;
}

int rcsmergecolspec(cwrcs* D, cwrcs* L, cwrcs* R, int dlkrow, int dlkcol, int drkrow, int drkcol, int dldrow,
                    int dldcol, int drdrow, int drdcol, int lkrow, int lkcol, int lkrows, int rkrow,
                    int rkcol, int rkrows, int ldrow, int ldcol, int ldrows, int rdrow, int rdcol, int rdrows,
                    const char* word) noexcept {
    const int place[8] = {dlkrow, dlkcol, drkrow, drkcol, dldrow, dldcol, drdrow, drdcol};
    const int blocks[12] = {lkrow, lkcol, lkrows, ldrow, ldcol, ldrows,
                            rkrow, rkcol, rkrows, rdrow, rdcol, rdrows};
    char text[2000];
    rcsmergecoltext(text, sizeof text, L, R, place, blocks, word);
    const int r = rcsmergespec(D, L, R, text);
    if (r == 0 && D) D->applyspec();
    return r;
}

namespace {

// Data numbers of a "|"-separated list (at most 20); their count.
int keylist(int* out, const char* list) noexcept {
    if (!list || !*list) return 0;
    char wbuf[4000];
    cwords w(wbuf, sizeof wbuf, "pd | word 20 wosp 200");
    // The cap matches the callers' arrays of 20; further keys are left out. "2|5" gives 2 and 5
    // and the count 2.
    const int n = std::min(w.split(list), 20);
    for (int i = 0; i < n; ++i) {
        char word[201];
        w.getword(word, sizeof word, i, "");
        out[i] = static_cast<int>(strint(word, nullptr, 10));
    }
    return n;
}

bool copiesheaders(const char* word, bool rows) noexcept {
    if (!word) return false;
    static const char* const common[] = {"o", "|", "a", "&", "ao", "+C"};
    for (const char* w : common)
        if (streq(word, w)) return true;
    // The same idea is spelled differently by direction: "+" counts for rows only, "<" for columns
    // only. "-" is in neither list, as a difference copies nothing from R.
    return streq(word, rows ? "+" : "<");
}

int mergeboth(cwrcs* D, cwrcs* L, cwrcs* R, const char* word, const char* lkeys, const char* rkeys,
              bool rows) noexcept {
    // Tested before anything is sorted or written, so a missing sheet leaves the others untouched.
    if (!D || !L || !R) return -1;
    // Fixed and key parts together form the head, so lh and lc are also the first data row and
    // column of L.
    const int lh = L->getfixedrows() + L->getkr(), lc = L->getfixedcols() + L->getkc();
    const int rh = R->getfixedrows() + R->getkr(), rc = R->getfixedcols() + R->getkc();
    int lk[20], rk[20];
    const char* ll = lkeys && *lkeys ? lkeys : (rows ? L->getxc() : L->getxr());
    const char* rl = rkeys && *rkeys ? rkeys : (rows ? R->getxc() : R->getxr());
    const int nl = keylist(lk, ll), nr = keylist(rk, rl);
    if (rows) {
        // Sorted by the same list that gives the key block; otherwise compare would meet keys out
        // of order and equal keys could pass each other unpaired.
        L->sortrowsby(ll);
        R->sortrowsby(rl);
    } else {
        L->sortcolsby(ll);
        R->sortcolsby(rl);
    }
    // D's head has room for the larger head of the two, and its data starts at dh, dc.
    const int dh = std::max(lh, rh), dc = std::max(lc, rc);
    D->sethead(dh, dc);
    L->sethead(lh, lc);
    R->sethead(rh, rc);
    const bool rhead = copiesheaders(word, rows);
    const int lrows = L->nrows(), lcols = L->ncols(), rrows = R->nrows(), rcols = R->ncols();
    // Key numbers count from the first data column or row, so lc or lh is added later. Without
    // keys both are 0, and with the block width raised to 1 the first data column or row acts as
    // the key.
    const int lfirst = nl ? lk[0] : 0, llast = nl ? lk[nl - 1] : 0;
    const int rfirst = nr ? rk[0] : 0, rlast = nr ? rk[nr - 1] : 0;
    int r;
    if (rows) {
        if (lh < rh)
            crcs::copy(D, 0, 0, R, 0, 0, rh, rc, 1, 0, 0);
        else
            crcs::copy(D, 0, 0, L, 0, 0, lh, lc, 1, 0, 0);
        // The shorter head is moved down to end just above the data: with lh 1 and rh 3, L's
        // heading row lands in row 2 and the data starts at row 3.
        if (lh < rh)
            crcs::copy(D, rh - lh, rc, L, 0, lc, lh, lcols - lc, 1, 0, 0);
        else
            crcs::copy(D, 0, lc, L, 0, lc, lh, lcols - lc, 1, 0, 0);
        if (rhead) {
            const int n = rcols - std::max(rc, nr);
            crcs::copy(D, lh < rh ? 0 : lh - rh, lcols, R, 0, rc, rh, n, 1, 0, 0);
        }
        // Both keys go to the same cells of D, so a paired row holds its key once and a row from
        // one side still has one. L's data ends where R's begins: with lcols 8, lc 1 and last key
        // 1 it starts at column 3, is 5 wide and ends at column 7, and R's follows at column 8.
        // The key block is nl columns from the first key on, so the listed keys have to be
        // adjacent and ascending.
        r = rcsmergerowspec(D, L, R, dh, 0, dh, 0, dh, llast + lc + 1, dh, lcols, lh, lfirst + lc,
                            std::max(nl, 1), rh, rfirst + rc, std::max(nr, 1), lh, llast + lc + 1,
                            lcols - llast - lc - 1, rh, rlast + rc + 1, rcols - rlast - rc - 1, word);
        if (r == 0) {
            // When rh is at least lh it equals dh, the head height D was given above.
            if (rh >= lh) D->setfr(rh);
            if (rc >= lc) D->setfc(rc);
        }
    } else {
        if (lc < rc)
            crcs::copy(D, 0, 0, R, 0, 0, rh, rc, 1, 0, 0);
        else
            crcs::copy(D, 0, 0, L, 0, 0, lh, lc, 1, 0, 0);
        // The mirror of the rows case: the narrower row headings move right to end beside the
        // data.
        if (lc < rc)
            crcs::copy(D, rh, rc - lc, L, lh, 0, lrows - lh, lc, 1, 0, 0);
        else
            crcs::copy(D, lh, 0, L, lh, 0, lrows - lh, lc, 1, 0, 0);
        if (rhead) {
            const int n = rrows - std::max(rh, nr);
            crcs::copy(D, lrows, lc < rc ? 0 : lc - rc, R, rh, 0, n, rc, 1, 0, 0);
        }
        // The same layout turned: keys share the top rows from column dc on, and R's data starts
        // at row lrows, below L's last row.
        r = rcsmergecolspec(D, L, R, 0, dc, 0, dc, llast + lh + 1, dc, lrows, dc, lfirst + lh, lc,
                            std::max(nl, 1), rfirst + rh, rc, std::max(nr, 1), llast + lh + 1, lc,
                            lrows - llast - lh - 1, rlast + rh + 1, rc, rrows - rlast - rh - 1, word);
        if (r == 0) {
            if (rh >= lh) D->setfr(rh);
            if (rc >= lc) D->setfc(rc);
        }
    }
    if (r == 0) {
        // When L has at least as many header rows as R, D takes R's count, the smaller one;
        // otherwise D's own setting stays.
        if (L->getheaderrows() >= R->getheaderrows()) D->sethr(R->getheaderrows());
        if (L->getheadercols() >= R->getheadercols()) D->sethc(R->getheadercols());
    }
    return r;
}

}  // namespace

int rcsmergerows(cwrcs* D, cwrcs* L, cwrcs* R, const char* word, const char* lkeys,
                 const char* rkeys) noexcept {
    // True makes the keys columns and lets the merge run down the rows.
    return mergeboth(D, L, R, word, lkeys, rkeys, true);
}

int rcsmergecols(cwrcs* D, cwrcs* L, cwrcs* R, const char* word, const char* lkeys,
                 const char* rkeys) noexcept {
    return mergeboth(D, L, R, word, lkeys, rkeys, false);
}
