// crcs::cmerge and ckvrcsmerge: the merge engine over row/column tables.
#include <algorithm>
#include <cstring>

#include "fields/fvrec.h"
#include "fields/xval.h"
#include "rcs/memrecs.h"
#include "rcs/merge.h"
#include "rcs/mergewords.h"
#include "textutil/ascii.h"
#include "textutil/clocale.h"
#include "values/kv.h"

namespace crcs {

// Binds the merge engine to three tables: a sequence position becomes a row or column offset, by
// mode, added to fixed key and data blocks. The spec reader fills those places and blocks, then
// hands other words to the engine, whose merge words call back into begin, compare and the four
// copy hooks here. begin trims the counts to the tables and takes direct access to their records,
// which the copies and the whole-number comparison then use. cmerge compares one key cell per
// side, ckvrcsmerge the whole key block.
cmerge::cmerge(cbase* d, int dlkr, int dlkc, int drkr, int drkc, int dldr, int dldc, int drdr, int drdc,
               int db, int dn, int de, cbase* l, int lkr, int lkc, int lkrows, int lkcols, int ldr, int ldc,
               int ldrows, int ldcols, int lb, int ln, int le, cbase* r, int rkr, int rkc, int rkrows,
               int rkcols, int rdr, int rdc, int rdrows, int rdcols, int rb, int rn, int re,
               int order) noexcept
    : cdlrmerge(db, dn, de, lb, ln, le, rb, rn, re), D(d), L(l), R(r) {
    dlk.set(dlkr, dlkc);
    drk.set(drkr, drkc);
    dld.set(dldr, dldc);
    drd.set(drdr, drdc);
    lk.setrcrc(lkr, lkc, lkrows, lkcols);
    ld.setrcrc(ldr, ldc, ldrows, ldcols);
    rk.setrcrc(rkr, rkc, rkrows, rkcols);
    rd.setrcrc(rdr, rdc, rdrows, rdcols);
    mode = (order == 'R' || order == 'r' || order == 1) ? 1 : 0;
}

// Element sizes start at 0 here, not at the engine's 1, so a spec has to give des, les and res
// before its merge word; with les 0 a merge would stay on the same row or column of L.
cmerge::cmerge(cbase* d, cbase* l, cbase* r) noexcept : D(d), L(l), R(r) { des = les = res = 0; }

cmerge::cmerge() noexcept { des = les = res = 0; }

namespace {

// A cell's value as an extension value. Extension-value stores hand out
// xval itself; tagged values are converted kind by kind (reading their bytes
// as an xval would make every pair compare equal).
bool cellxval(cbase* t, int row, int col, xval* out, tmpval& tmp) noexcept {
    // Zeroed first, so that a null table or a failed read leaves a defined value: compare ignores
    // the result and compares what is here.
    xvzero(out);
    if (!t || !t->fv) return false;
    if (t->getcell(tmp.get(), row, col) < 0) return false;
    // The store's type decides how the bytes in tmp are to be read, so this test must come before
    // the cast to a tagged value below.
    if (dynamic_cast<chfvextv::cmb*>(t->fv)) {
        std::memcpy(out, tmp.get(), sizeof *out);
        return true;
    }
    const auto* kv = static_cast<const ckv::kv_t*>(tmp.get());
    switch (kv->kind) {
    case KV_KNA: out->tag = 'X'; break;
    case KV_KNU: out->tag = '~'; break;
    case KV_KER: out->tag = 'E'; break;
    case KV_KSN: out->tag = 'N', out->v.i = kv->payload.sn; break;
    case KV_KSR: out->tag = 'R', out->v.r = kv->payload.sr; break;
    case KV_KPD: out->tag = 'A', out->v.p = kv->payload.pd; break;
    case KV_KPC:
        out->tag = 'F';
        std::memcpy(&out->v.p, &kv->payload.pc, sizeof out->v.p);
        break;
    case KV_KDA: out->tag = 'D', out->v.i = kv->payload.da; break;
    case KV_KST: {
        const int w = kv->payload.st.width;
        out->tag = w == 2 ? 'U' : (w == 4 ? 'W' : 'S');
        // Only the pointer is taken, not the characters, so tmp has to outlive the use of out;
        // compare keeps both temporaries until xvcmp has returned.
        out->v.p = kv->payload.st.chars;
        break;
    }
    // A kind not listed gets the same tag as KV_KER.
    default: out->tag = 'E'; break;
    }
    return true;
}

}  // namespace

int cmerge::compare() noexcept {
    tmpval a(L ? L->fv : nullptr), b(R ? R->fv : nullptr);
    xval x, y;
    // In rows mode the position moves the row alone: lk.row 1 with lpos 3 reads row 4, in column
    // lk.col.
    cellxval(L, shr(lk.row, lpos), shc(lk.col, lpos), &x, a);
    cellxval(R, shr(rk.row, rpos), shc(rk.col, rpos), &y, b);
    return xvcmp(&x, &y);
}

int cmerge::blockcopy(const addr& p, cbase* t, const block& b, int pos) noexcept {
    // A negative coordinate switches this part of the copy off and counts as success, so the other
    // parts of the step still run. The test comes before the one for null tables, so a part that
    // is off needs no table.
    if (p.row < 0 || p.col < 0 || b.row < 0 || b.col < 0) return 0;
    if (!D || !t) return -1;
    // An earlier copy may have added records to D; with the old count, md.has would turn them
    // away.
    md.recount(D->fv);
    const memrecs none(nullptr);
    // The shifts for D use dpos and those for the source use pos, as the two sequences advance
    // separately. A table that is neither L nor R would get the empty record set.
    return copyblockm(D, shr(p.row, dpos), shc(p.col, dpos), t, shr(b.row, pos), shc(b.col, pos), b.rows,
                      b.cols, t == L ? ml : (t == R ? mr : none), md);
}

int cmerge::lkcopy() noexcept { return blockcopy(dlk, L, lk, lpos); }
int cmerge::ldcopy() noexcept { return blockcopy(dld, L, ld, lpos); }
int cmerge::rkcopy() noexcept { return blockcopy(drk, R, rk, rpos); }
int cmerge::rdcopy() noexcept { return blockcopy(drd, R, rd, rpos); }

namespace {

// Elements of a source sequence whose key cell lies beyond the table's far
// edge are left out: they hold nothing to compare or copy, and a count from
// the merge words (millions, say) must not turn into millions of empty steps.
// A sequence that stands still or walks backwards (element size 0 or
// less) has at most as many elements as the table has places.
int fitnel(int nel, const cbase* t, int keyat, int base, int es, int edge) noexcept {
    if (!t || nel <= 0) return nel;
    // Without this branch the division below would meet an element size of 0.
    if (es <= 0) return std::min(nel, std::max(edge, 0));
    const long long room = static_cast<long long>(edge) - keyat - base;
    if (room <= 0) return 0;
    // Rounds up, so that a last partial stride still counts: edge 10, key at 1, base 0 and es 2
    // leave room 9 and give 5 elements, at 1, 3, 5, 7 and 9.
    return static_cast<int>(std::min<long long>(nel, (room + es - 1) / es));
}

}  // namespace

int cmerge::begin() noexcept {
    // The cut count is stored back, so a second merge word in the same spec starts from it unless
    // lnel is set again.
    lnel = fitnel(lnel, L, mode ? lk.row : lk.col, lbase, les, L ? (mode ? L->rows() : L->cols()) : 0);
    rnel = fitnel(rnel, R, mode ? rk.row : rk.col, rbase, res, R ? (mode ? R->rows() : R->cols()) : 0);
    dnel = 0;
    // Taken anew for each run and before the first step, since compare and blockcopy rely on them;
    // a null table gives an empty set.
    ml = memrecs(L ? L->fv : nullptr);
    mr = memrecs(R ? R->fv : nullptr);
    md = memrecs(D ? D->fv : nullptr);
    return cdlrmerge::begin();
}

using mergeparse::isword;
using mergeparse::number;

int cmerge::spec(const char* text, const char** stop) noexcept {
    if (!text) {
        if (stop) *stop = text;
        return 0;
    }
    struct placeword {
        const char* w;
        addr cmerge::*a;
        int part;  // 0 row, 1 col, 2 both
    };
    static const placeword places[] = {
        {"dlkrow", &cmerge::dlk, 0}, {"dlkcol", &cmerge::dlk, 1}, {"dlk", &cmerge::dlk, 2},
        {"drkrow", &cmerge::drk, 0}, {"drkcol", &cmerge::drk, 1}, {"drk", &cmerge::drk, 2},
        {"dldrow", &cmerge::dld, 0}, {"dldcol", &cmerge::dld, 1}, {"dld", &cmerge::dld, 2},
        {"drdrow", &cmerge::drd, 0}, {"drdcol", &cmerge::drd, 1}, {"drd", &cmerge::drd, 2},
    };
    struct blockword {
        const char* w;
        block cmerge::*b;
        int part;  // 0 row, 1 rows, 2 col, 3 cols, 4 all (row col rows cols)
    };
    static const blockword blocks[] = {
        {"lkrows", &cmerge::lk, 1}, {"lkcols", &cmerge::lk, 3}, {"lkrow", &cmerge::lk, 0},
        {"lkcol", &cmerge::lk, 2},  {"lk", &cmerge::lk, 4},     {"ldrows", &cmerge::ld, 1},
        {"ldcols", &cmerge::ld, 3}, {"ldrow", &cmerge::ld, 0},  {"ldcol", &cmerge::ld, 2},
        {"ld", &cmerge::ld, 4},     {"rkrows", &cmerge::rk, 1}, {"rkcols", &cmerge::rk, 3},
        {"rkrow", &cmerge::rk, 0},  {"rkcol", &cmerge::rk, 2},  {"rk", &cmerge::rk, 4},
        {"rdrows", &cmerge::rd, 1}, {"rdcols", &cmerge::rd, 3}, {"rdrow", &cmerge::rd, 0},
        {"rdcol", &cmerge::rd, 2},  {"rd", &cmerge::rd, 4},
    };
    int first = 0;
    const char* p = text;
    for (;;) {
        const char* q = p;
        while (*q == ' ' || *q == '\t') ++q;
        bool done = false;
        for (const placeword& w : places) {
            if (!isword(q, w.w)) continue;
            q += std::strlen(w.w);
            addr& a = this->*w.a;
            // Row and column are read in separate statements because number moves q: "dlk 2 0" has
            // to give row 2, column 0.
            if (w.part == 0 || w.part == 2) a.row = number(q);
            if (w.part == 1) a.col = number(q);
            if (w.part == 2) a.col = number(q);
            done = true;
            break;
        }
        for (const blockword& w : blocks) {
            if (done) break;
            if (!isword(q, w.w)) continue;
            q += std::strlen(w.w);
            block& b = this->*w.b;
            switch (w.part) {
            case 0: b.row = number(q); break;
            case 1: b.rows = number(q); break;
            case 2: b.col = number(q); break;
            case 3: b.cols = number(q); break;
            default:
                // The text order is row, column, rows, columns: "lk 1 0 1 2" is one row of two
                // cells starting at row 1, column 0.
                b.row = number(q);
                b.col = number(q);
                b.rows = number(q);
                b.cols = number(q);
                break;
            }
            done = true;
        }
        if (!done) {
            // A lone R or C sets the direction here, whereas the engine's own spec reads R as a
            // sequence; this reader therefore takes sequences only through single words such as
            // rbase. Words like "res" or "col" do not match, as a letter follows.
            if (isword(q, "R") || isword(q, "r")) {
                mode = 1;
                ++q;
            } else if (isword(q, "C") || isword(q, "c")) {
                mode = 0;
                ++q;
            } else {
                int r = 0;
                // Merge words are reached here, so a direction or block given after one affects
                // only later merges.
                if (!specword(q, &r)) break;
                note(r, &first);
            }
        }
        p = q;
    }
    if (stop) *stop = p;
    return first;
}

char* cmerge::tag(char* buf, int size, const char* opt) noexcept {
    char a[4][24], b[4][48], eng[kTagSize];
    cdlrmerge::tag(eng, sizeof eng, opt);
    // Tables show as @ or null, never by address, so equal setups give equal texts.
    tu::snprintf_c(
        buf, static_cast<std::size_t>(size), "{ D %s %s %s %s %s, L %s %s %s, R %s %s %s, %c, { %s } }",
        D ? "@" : "null", dlk.text(a[0]), drk.text(a[1]), dld.text(a[2]), drd.text(a[3]), L ? "@" : "null",
        lk.text(b[0]), ld.text(b[1]), R ? "@" : "null", rk.text(b[2]), rd.text(b[3]), mode ? 'R' : 'C', eng);
    return buf;
}

}  // namespace crcs

int ckvrcsmerge::compare() noexcept {
    crcs::tmpval a(L ? L->fv : nullptr), b(R ? R->fv : nullptr);
    // The whole key block takes part (at least its first cell), cells in
    // row order, the first difference deciding.
    const int nr = std::max(1, std::min(lk.rows, rk.rows));
    const int nc = std::max(1, std::min(lk.cols, rk.cols));
    // Whole numbers of one kind on both sides compare without reading them
    // as values (stores that hand out their records).
    for (int i = 0; i < nr; ++i) {
        for (int j = 0; j < nc; ++j) {
            // Before begin both sets are empty and the values are read instead. A set with a base
            // also implies that its table is not null, so L and R can be used directly.
            if (ml.ok() && mr.ok()) {
                const std::int64_t p = L->cellndx(shr(lk.row + i, lpos), shc(lk.col + j, lpos));
                const std::int64_t q = R->cellndx(shr(rk.row + i, rpos), shc(rk.col + j, rpos));
                if (ml.has(p) && mr.has(q)) {
                    const chfvkv::rec_t x = ml.get(p), y = mr.get(q);
                    // Both type and kind of number must agree; any other pair goes to kvcmp.
                    if (x.typ == y.typ && (x.typ == 'N' || x.typ == 'D')) {
                        const std::int32_t u = chfvkv::recword(&x, 0), w = chfvkv::recword(&y, 0);
                        // Compared rather than subtracted, since a difference such as 2000000000
                        // minus -2000000000 does not fit 32 bits.
                        if (u != w) return u < w ? -1 : 1;
                        continue;
                    }
                }
            }
            a.renew();
            b.renew();
            // Stays null when the table is null or the read fails, and kvcmp is then given the
            // null for that side.
            const ckv::kv_t* x = nullptr;
            const ckv::kv_t* y = nullptr;
            if (L && L->getcell(a.get(), shr(lk.row + i, lpos), shc(lk.col + j, lpos)) >= 0)
                x = static_cast<const ckv::kv_t*>(a.get());
            if (R && R->getcell(b.get(), shr(rk.row + i, rpos), shc(rk.col + j, rpos)) >= 0)
                y = static_cast<const ckv::kv_t*>(b.get());
            const int c = chfvkv::kvcmp(x, y);
            if (c) return c;
        }
    }
    return 0;
}
