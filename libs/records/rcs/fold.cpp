// Row and column folds of sheets.
#include "rcs/fold.h"

#include <algorithm>
#include <cstring>

#include "fields/fvrec.h"
#include "rcs/memrecs.h"
#include "rcs/wrcs.h"
#include "textutil/numscan.h"
#include "textutil/strings.h"
#include "textutil/words.h"
#include "values/kv.h"

namespace {

// One fold: rows (byrows) or columns of the source, seen as lines.
struct folder {
    // D receives the result and S is the source. Neither is owned, and prepare() sorts S itself,
    // so the caller's source changes.
    cwrcs* D;
    cwrcs* S;
    bool byrows;
    // Offsets into the data part of a line, counted from headacross(); splitkeys never fills more
    // than these 20.
    int keys[20];
    int nkeys = 0;
    // Failed cell writes are only counted and the fold goes on; finish() turns a count above 0
    // into -1.
    int fails = 0;

    int lines() const noexcept { return byrows ? S->nrows() : S->ncols(); }
    int width() const noexcept { return byrows ? S->ncols() : S->nrows(); }
    int headacross() const noexcept { return byrows ? S->headc : S->headr; }
    // Maps (line, across) to (row, column), so the folding code is written once for both
    // directions. A negative result means the cell could not be read.
    int cell(void* out, cwrcs* t, int line, int across) noexcept {
        return byrows ? t->getcell(out, line, across) : t->getcell(out, across, line);
    }
    void setd(int line, int across, const void* v) noexcept {
        const int r = byrows ? D->setcell(line, across, v) : D->setcell(across, line, v);
        if (r < 0) ++fails;
    }
    // Line i of S, every cell, to line o of D.
    void copyline(int o, int i) noexcept {
        int f = 0;
        if (byrows)
            crcs::copy(D, o, 0, S, i, 0, 1, S->ncols(), 1, 0, 0, &f);
        else
            crcs::copy(D, 0, o, S, 0, i, S->nrows(), 1, 1, 0, 0, &f);
        fails += f;
    }
    // Lines i and j equal on every fold key.
    bool same(int i, int j) noexcept {
        // With no fold keys the loop does not run and every pair is equal, so all data lines fold
        // into one.
        crcs::tmpval a(S->fv), b(S->fv);
        const crcs::memrecs ms(S->fv);
        for (int k = 0; k < nkeys; ++k) {
            const int at = headacross() + keys[k];
            // Whole numbers of one kind compare as they lie (memory stores).
            if (ms.ok()) {
                const std::int64_t p = byrows ? S->cellndx(i, at) : S->cellndx(at, i);
                const std::int64_t q = byrows ? S->cellndx(j, at) : S->cellndx(at, j);
                if (ms.has(p) && ms.has(q)) {
                    const chfvkv::rec_t x = ms.get(p), y = ms.get(q);
                    // Only records of the same type, 'N' or 'D', are settled here by their first
                    // word; mixed or other types go on to kvcmp below.
                    if (x.typ == y.typ && (x.typ == 'N' || x.typ == 'D')) {
                        if (chfvkv::recword(&x, 0) != chfvkv::recword(&y, 0)) return false;
                        continue;
                    }
                }
            }
            // Emptied for each key, so that nothing of the previous key's value remains.
            a.renew();
            b.renew();
            // A cell that cannot be read is passed to kvcmp as null.
            const bool ra = cell(a.get(), S, i, at) >= 0, rb = cell(b.get(), S, j, at) >= 0;
            if (chfvkv::kvcmp(ra ? static_cast<ckv::kv_t*>(a.get()) : nullptr,
                              rb ? static_cast<ckv::kv_t*>(b.get()) : nullptr))
                return false;
        }
        return true;
    }
    // The non-NA data cells of line i onto line o.
    void overlay(int o, int i) noexcept {
        // Later lines win cell by cell, while NA leaves what is there: 5, NA followed by NA, 7
        // gives 5, 7. Starting at headacross() leaves the head cells as copyline wrote them.
        crcs::tmpval v(S->fv);
        const crcs::memrecs ms(S->fv);
        crcs::memrecs md(D->fv);
        for (int k = headacross(); k < width(); ++k) {
            // A scalar record goes over as it lies (memory stores); NA skipped.
            if (ms.ok() && md.ok()) {
                const std::int64_t p = byrows ? S->cellndx(i, k) : S->cellndx(k, i);
                if (ms.has(p) && ms.get(p).typ == 'X') continue;
                if (byrows ? crcs::copydirect(ms, S, i, k, md, D, o, k)
                           : crcs::copydirect(ms, S, k, i, md, D, k, o))
                    continue;
            }
            v.renew();
            // An unreadable cell is skipped like NA, leaving the output cell unchanged.
            if (cell(v.get(), S, i, k) < 0) continue;
            if (static_cast<ckv::kv_t*>(v.get())->isna()) continue;
            setd(o, k, v.get());
            // setd wrote to D without going through md, so md is brought up to date before the
            // next direct copy.
            md.recount(D->fv);
        }
    }
    // Folds lines first .. end-1 into D from line o; the next output line.
    int fold(int first, int end, int o, int mode) noexcept {
        int i = first;
        while (i < end) {
            copyline(o, i);
            for (;; ++i) {
                if (mode == 2) overlay(o, i);
                if (i + 1 >= end || !same(i, i + 1)) break;
            }
            ++i;
            ++o;
        }
        return o;
    }
};

// "2|0" gives the keys 2 and 0, in that order. A null or empty list gives none, and words past the
// twentieth are dropped.
int splitkeys(int* out, const char* list, const char* options) noexcept {
    if (!list || !*list) return 0;
    char wbuf[4000];
    cwords w(wbuf, sizeof wbuf, options);
    const int n = std::min(w.split(list), 20);
    for (int i = 0; i < n; ++i) {
        char word[201];
        w.getword(word, sizeof word, i, "");
        out[i] = static_cast<int>(strint(word, nullptr, 10));
    }
    return n;
}

// Steps 1-4 shared by the folds; 1 when there is nothing more to do (the
// result in *rc), 0 to go on.
int prepare(folder& f, const char* sortkeys, const char* foldkeys, int* rc) noexcept {
    *rc = -1;
    // A null fold key list is an error, unlike an empty one, which falls back to the sort keys
    // below.
    if (!foldkeys || !f.D || !f.S) return 1;
    const char* fk = (sortkeys && *sortkeys && !*foldkeys) ? sortkeys : foldkeys;
    f.nkeys = splitkeys(f.keys, fk, f.byrows ? "pd | word 20 wosp 200" : "word 20 wosp 200 pd |");
    // Must come before the fold, which joins only adjacent lines; a failed sort ends with -1
    // before D is touched.
    if ((f.byrows ? f.S->sortrowsby(sortkeys) : f.S->sortcolsby(sortkeys)) != 0) return 1;
    const int r0 = f.S->getfixedrows() + f.S->getkr(), c0 = f.S->getfixedcols() + f.S->getkc();
    f.D->sethead(r0, c0);
    *rc = 0;
    // The data starts behind the fixed and the key lines. With no line left there, the result is 0
    // and D has only had its head set.
    const int h = f.byrows ? r0 : c0;
    if (h >= f.lines()) return 1;
    int fails = 0;
    // The head lines go over unchanged and unfolded; the callers then start folding at the same
    // index in S and D.
    if (f.byrows)
        crcs::copy(f.D, 0, 0, f.S, 0, 0, r0, f.S->ncols(), 1, 0, 0, &fails);
    else
        crcs::copy(f.D, 0, 0, f.S, 0, 0, f.S->nrows(), c0, 1, 0, 0, &fails);
    f.fails += fails;
    return 0;
}

// applyspec runs once all cells are in place, and also when some writes failed.
int finish(folder& f) noexcept {
    f.D->applyspec();
    return f.fails ? -1 : 0;
}

}  // namespace

// Folds rows. Source and output both start at r0, directly behind the head rows that prepare() has
// copied.
int rcsuniq(cwrcs* D, cwrcs* S, const char* sortkeys, const char* foldkeys, int mode) noexcept {
    folder f{D, S, true, {}, 0, 0};
    int rc;
    if (prepare(f, sortkeys, foldkeys, &rc)) return rc;
    const int r0 = S->getfixedrows() + S->getkr();
    f.fold(r0, S->nrows(), r0, mode);
    return finish(f);
}

// The same fold turned by 90 degrees: byrows is false, so lines are columns and the keys are row
// offsets.
int rcsuniqcols(cwrcs* D, cwrcs* S, const char* sortkeys, const char* foldkeys, int mode) noexcept {
    folder f{D, S, false, {}, 0, 0};
    int rc;
    if (prepare(f, sortkeys, foldkeys, &rc)) return rc;
    const int c0 = S->getfixedcols() + S->getkc();
    f.fold(c0, S->ncols(), c0, mode);
    return finish(f);
}

// The filter has the form value~row: "3~0" folds only the first run of columns holding 3 in data
// row 0 and copies the others unchanged. An empty or null filter folds all data columns, as
// rcsuniqcols does.
int rcsuniqcolsin(cwrcs* D, cwrcs* S, const char* sortkeys, const char* foldkeys, int mode,
                  const char* filter) noexcept {
    folder f{D, S, false, {}, 0, 0};
    int rc;
    if (prepare(f, sortkeys, foldkeys, &rc)) return rc;
    const int c0 = S->getfixedcols() + S->getkc();
    const int end = S->ncols();
    if (!filter || !*filter) {
        f.fold(c0, end, c0, mode);
        return finish(f);
    }
    char trimmed[2000];
    // Trimmed in a local copy, because the caller's filter is const.
    strncpyz(trimmed, filter, sizeof trimmed);
    strtrimlr(trimmed, trimmed, " \t");
    char wbuf[4000];
    // The splitter takes its delimiter from a leading "pd ~" (a trailing
    // "pd ~" keeps the default "|").
    cwords w(wbuf, sizeof wbuf, "pd ~ word 20 wosp 200");
    ckv::kv_t want;
    want.init();
    int row = 0;
    if (w.split(trimmed) == 2) {
        char a[201], b[201];
        w.getword(a, sizeof a, 0, "");
        w.getword(b, sizeof b, 1, "");
        want.setsn_si(static_cast<int>(strint(a, nullptr, 10)));
        row = static_cast<int>(strint(b, nullptr, 10));
    }
    // The run: the first group of adjacent data columns whose cell in data
    // row `row` equals the value.
    int first = -1, last = -1;
    crcs::tmpval v(S->fv);
    for (int c = c0; c < end; ++c) {
        v.renew();
        // row counts from the first data row, so the head rows are added.
        const bool got = S->getcell(v.get(), row + S->headr, c) >= 0;
        // The kind must agree as well, so a value that kvcmp finds equal but that is of another
        // kind does not match.
        const bool eq = got && chfvkv::kvcmp(static_cast<ckv::kv_t*>(v.get()), &want) == 0 &&
                        static_cast<ckv::kv_t*>(v.get())->kind == want.kind;
        if (eq) {
            if (first < 0) first = c;
            last = c;
        } else if (first >= 0) {
            // Stops at the first gap: with matches in columns 4, 5 and 7 the run is 4 to 5, and 7
            // is copied like the rest.
            break;
        }
    }
    int o = c0;
    if (first < 0) {
        // No column matches: every data column is copied unchanged.
        for (int c = c0; c < end; ++c) f.copyline(o++, c);
        return finish(f);
    }
    // Three parts share the running output column o. With data columns 2 to 8 and a run 4 to 6
    // that folds into one, columns 2 and 3 stay, the fold goes to 4, and 7 and 8 move up to 5 and
    // 6.
    for (int c = c0; c < first; ++c) f.copyline(o++, c);
    o = f.fold(first, last + 1, o, mode);
    for (int c = last + 1; c < end; ++c) f.copyline(o++, c);
    return finish(f);
}

// Sorts and folds by the key list the sheet itself gives in getxc(), in mode 2, so the lines of a
// group are merged and not just dropped.
int rcsfold(cwrcs* D, cwrcs* S) noexcept {
    // Checked here because S->getxc() is called before prepare() would test S.
    if (!S) return -1;
    return rcsuniq(D, S, S->getxc(), S->getxc(), 2);
}

int rcsfoldcols(cwrcs* D, cwrcs* S) noexcept {
    if (!S) return -1;
    return rcsuniqcols(D, S, S->getxr(), S->getxr(), 2);
}

// As rcsfoldcols, with the keys from getxr(), but limited to the run of columns the filter
// selects.
int rcsfoldcolsin(cwrcs* D, cwrcs* S, const char* filter) noexcept {
    if (!S) return -1;
    return rcsuniqcolsin(D, S, S->getxr(), S->getxr(), 2, filter);
}
