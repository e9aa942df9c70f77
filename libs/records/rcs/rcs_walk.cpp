// Walking a block of cells, and the copies, exchanges and rotations between
// tables that ride on the walk.
#include <cstdio>

#include "fields/fvrec.h"
#include "rcs/memrecs.h"
#include "rcs/rcs.h"
#include "streams/fdio.h"

namespace crcs {
namespace {

int axispos(int counter, int count) noexcept {
    if (count < 2) return 3;
    if (counter == 0) return 0;
    return counter == count - 1 ? 2 : 1;
}

int axisindex(int start, int step, int count, int k, int back) noexcept {
    return back ? start + (count - 1 - k) * step : start + k * step;
}

bool inside(const cbase* t, int r, int c) noexcept {
    return t && r >= 0 && c >= 0 && r < t->nrow && c < t->ncol;
}

}  // namespace

int walkprint(void* file, walkstate* ws) noexcept {
    if (!ws || ws->phase != 1 || !file) return 0;
    fprintfnl(static_cast<std::FILE*>(file), "%4d: %c%d%d %3d %3d", ws->visits, ws->order ? 'R' : 'C',
              ws->rdir, ws->cdir, ws->row, ws->col);
    return 0;
}

void walk(cbase* table, walkfn visitor, void* user, int rstart, int rcount, int rstep, int cstart, int ccount,
          int cstep, int order, int rback, int cback, walkstate* ws) noexcept {
    walkstate local{};
    walkstate& s = ws ? *ws : local;
    if (!visitor) visitor = walkprint;
    s.order = order ? 1 : 0;
    s.phase = 0;
    s.rstart = rstart;
    s.rcount = rcount;
    s.rstep = rstep;
    s.rend = rstart + rcount * rstep;
    s.row = rstart;
    s.rcounter = 0;
    s.rdir = rback ? 2 : 0;
    s.rpos = axispos(0, rcount);
    s.cstart = cstart;
    s.ccount = ccount;
    s.cstep = cstep;
    s.cend = cstart + ccount * cstep;
    s.col = cstart;
    s.ccounter = 0;
    s.cdir = cback ? 2 : 0;
    s.cpos = axispos(0, ccount);
    s.user = user;
    s.table = table;
    s.visits = 0;
    if (visitor(user, &s) == 0) {
        s.phase = 1;
        const int outer = s.order ? rcount : ccount;
        const int inner = s.order ? ccount : rcount;
        bool stop = false;
        // No inner steps: the outer loop would only count.
        for (int i = 0; i < outer && inner > 0 && !stop; ++i) {
            for (int k = 0; k < inner && !stop; ++k) {
                const int rk = s.order ? i : k;
                const int ck = s.order ? k : i;
                s.rcounter = rk;
                s.ccounter = ck;
                s.row = axisindex(rstart, rstep, rcount, rk, rback);
                s.col = axisindex(cstart, cstep, ccount, ck, cback);
                s.rpos = axispos(rk, rcount);
                s.cpos = axispos(ck, ccount);
                const int rc = visitor(user, &s);
                ++s.visits;
                if (rc) stop = true;
            }
        }
    }
    s.phase = 2;
    visitor(user, &s);
}

void cbase::walk(walkfn visitor, void* user, int rstart, int rcount, int rstep, int cstart, int ccount,
                 int cstep, int order, int rback, int cback, walkstate* ws) noexcept {
    crcs::walk(this, visitor, user, rstart, rcount, rstep, cstart, ccount, cstep, order, rback, cback, ws);
}

namespace {

struct copyjob {
    cbase* to;
    cbase* from;
    int drow, dcol;  // destination minus source
    int count = 0;
    int fails = 0;
    memrecs mfrom{nullptr}, mto{nullptr};  // both set: cells may go over as records
};

int copyvisit(void* user, walkstate* ws) noexcept {
    if (ws->phase != 1) return 0;
    auto* j = static_cast<copyjob*>(user);
    const int r = ws->row, c = ws->col;
    if (!inside(j->from, r, c)) return 0;
    const int tr = r + j->drow, tc = c + j->dcol;
    int rc;
    if (j->to == j->from) {
        // One table: the store's one-element copy; the table is not grown.
        if (!inside(j->to, tr, tc)) {
            ++j->fails;
            return 0;
        }
        rc = j->to->copycell(tr, tc, r, c);
    } else if (j->mfrom.ok() && j->mto.ok() && copydirect(j->mfrom, j->from, r, c, j->mto, j->to, tr, tc)) {
        rc = 0;
    } else {
        tmpval v(j->from->fv);
        rc = j->from->getcell(v.get(), r, c);
        if (rc == 0) rc = j->to->setcell(tr, tc, v.get());
        j->mfrom.recount(j->from->fv);
        j->mto.recount(j->to->fv);
    }
    // Only cells that were written count, so that callers see a partial
    // copy.
    if (rc == 0)
        ++j->count;
    else
        ++j->fails;
    return 0;
}

struct swapjob {
    cbase* t[3];
    int dr[3], dc[3];  // offsets from the first table's cell
    int n;             // 2 swap, 3 rotate
};

int swapvisit(void* user, walkstate* ws) noexcept {
    if (ws->phase != 1) return 0;
    auto* j = static_cast<swapjob*>(user);
    int r[3], c[3];
    for (int k = 0; k < j->n; ++k) {
        r[k] = ws->row + j->dr[k];
        c[k] = ws->col + j->dc[k];
        if (!inside(j->t[k], r[k], c[k])) return 0;
    }
    bool same = true;
    for (int k = 1; k < j->n; ++k) same = same && j->t[k] == j->t[0];
    if (same) {
        if (j->n == 2)
            j->t[0]->swapcell(r[0], c[0], r[1], c[1]);
        else
            j->t[0]->rotcell(r[0], c[0], r[1], c[1], r[2], c[2]);
        return 0;
    }
    if (j->n == 2) {
        tmpval a(j->t[0]->fv), b(j->t[1]->fv);
        j->t[0]->getcell(a.get(), r[0], c[0]);
        j->t[1]->getcell(b.get(), r[1], c[1]);
        j->t[0]->setcell(r[0], c[0], b.get());
        j->t[1]->setcell(r[1], c[1], a.get());
    } else {
        tmpval a(j->t[0]->fv), b(j->t[1]->fv), d(j->t[2]->fv);
        j->t[0]->getcell(a.get(), r[0], c[0]);
        j->t[1]->getcell(b.get(), r[1], c[1]);
        j->t[2]->getcell(d.get(), r[2], c[2]);
        j->t[0]->setcell(r[0], c[0], b.get());
        j->t[1]->setcell(r[1], c[1], d.get());
        j->t[2]->setcell(r[2], c[2], a.get());
    }
    return 0;
}

}  // namespace

int copy(cbase* to, int trow, int tcol, cbase* from, int frow, int fcol, int rows, int cols, int order,
         int rback, int cback, int* fails) noexcept {
    if (fails) *fails = 0;
    if (!to || !from) return 0;
    copyjob j{to, from, trow - frow, tcol - fcol};
    if (to != from) {
        j.mfrom = memrecs(from->fv);
        j.mto = memrecs(to->fv);
    }
    walk(from, copyvisit, &j, frow, rows, 1, fcol, cols, 1, order, rback, cback, nullptr);
    if (fails) *fails = j.fails;
    return j.count;
}

int swap(cbase* t1, int r1, int c1, cbase* t2, int r2, int c2, int rows, int cols, int order, int rback,
         int cback) noexcept {
    if (!t1 || !t2) return 0;
    swapjob j{{t1, t2, nullptr}, {0, r2 - r1, 0}, {0, c2 - c1, 0}, 2};
    walk(t1, swapvisit, &j, r1, rows, 1, c1, cols, 1, order, rback, cback, nullptr);
    return 0;
}

int rot(cbase* t1, int r1, int c1, cbase* t2, int r2, int c2, cbase* t3, int r3, int c3, int rows, int cols,
        int order, int rback, int cback) noexcept {
    if (!t1 || !t2 || !t3) return 0;
    swapjob j{{t1, t2, t3}, {0, r2 - r1, r3 - r1}, {0, c2 - c1, c3 - c1}, 3};
    walk(t1, swapvisit, &j, r1, rows, 1, c1, cols, 1, order, rback, cback, nullptr);
    return 0;
}

}  // namespace crcs

int copycellx(crcs::cbase* dst, int dstrow, int dstcol, crcs::cbase* src, int srcrow, int srccol) noexcept {
    return copyblockx(dst, dstrow, dstcol, src, srcrow, srccol, 1, 1);
}

namespace {

// Whether cell (r, c) of t reads as a scalar record of its store.
bool scalarat(const crcs::memrecs& m, const crcs::cbase* t, int r, int c) noexcept {
    const std::int64_t i = t->cellndx(r, c);
    if (!m.has(i)) return false;
    const chfvkv::rec_t in = m.get(i);
    chfvkv::rec_t out;
    return chfvkv::recnormal(&out, &in) == 0;
}

// One cell read from src and set into dst (which grows to hold it); 0 or -1.
// Out of line, so that its value area stays off the copy loop's frame.
__attribute__((noinline)) int copyread(crcs::cbase* dst, int dstrow, int dstcol, crcs::cbase* src, int srcrow,
                                       int srccol) noexcept {
    crcs::tmpval v(src->fv);
    if (src->getcell(v.get(), srcrow, srccol) != 0) return -1;
    return dst->setcell(dstrow, dstcol, v.get());
}

}  // namespace

int copyblockx(crcs::cbase* dst, int dstrow, int dstcol, crcs::cbase* src, int srcrow, int srccol, int rows,
               int cols) noexcept {
    if (!src || !dst) return -1;
    const crcs::memrecs ms(src->fv);
    crcs::memrecs md(dst->fv);
    return crcs::copyblockm(dst, dstrow, dstcol, src, srcrow, srccol, rows, cols, ms, md);
}

int crcs::copyblockm(cbase* dst, int dstrow, int dstcol, cbase* src, int srcrow, int srccol, int rows,
                     int cols, const memrecs& ms, memrecs& md) noexcept {
    if (!src || !dst) return -1;
    if (dst == src) {
        if (rows == 1 && cols == 1) return dst->copycell(dstrow, dstcol, srcrow, srccol);
        return dst->copyblock(dstrow, dstcol, srcrow, srccol, rows, cols);
    }
    // An empty block (a merge block of no columns and two billion rows, say)
    // copies nothing and takes no steps.
    if (rows <= 0 || cols <= 0) return 0;
    // Between stores that hand out their records, a scalar cell inside both
    // tables goes over as the record that reading and setting it would
    // give; every other cell is read and set.
    const bool direct = ms.ok() && md.ok();
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            const int dr = dstrow + i, dc = dstcol + j;
            if (direct) {
                // The next row of the destination: grown as setting the cell
                // would grow it, then the record goes over.
                if (dr == dst->rows() && dc >= 0 && dc < dst->cols() &&
                    scalarat(ms, src, srcrow + i, srccol + j)) {
                    if (dst->ins(dst->rows(), dst->cols(), 1, 0, "") != 0) return -1;
                    md.recount(dst->fv);
                }
                if (copydirect(ms, src, srcrow + i, srccol + j, md, dst, dr, dc)) continue;
            }
            if (copyread(dst, dr, dc, src, srcrow + i, srccol + j) != 0) return -1;
            md.recount(dst->fv);
        }
    return 0;
}
