// The record dictionary's indexes: building them by sorting, walking them
// and finding records by key.
#include <cstring>
#include <new>

#include "recol/dataict.h"
#include "streams/gsort.h"
#include "textutil/texthelp.h"

namespace crecol {

namespace {

// Segments compared per index (an index line holds at most 19).
constexpr int kMaxSegs = 64;

struct segcmp_t {
    const ctymod::cty* d;
    ctymod::cmawpm m;
    int recoff;  // the element's offset in a record
    int keyoff;  // the segment's offset in a packed key
    int sign;    // 1 ascending, -1 descending
};

// The key order of one index, ready for many comparisons.
struct keyorder_t {
    int nseg = 0;
    segcmp_t seg[kMaxSegs];

    void load(const cschema& s, int nd) noexcept {
        const cschema::ndxdesc_t* x = s.ndxat(nd);
        nseg = 0;
        if (!x)
            return;
        for (int i = x->frseg; i < x->toseg && nseg < kMaxSegs; ++i) {
            const cschema::segdesc_t* g = s.segat(i);
            const cschema::coldesc_t* c = g ? s.colat(g->colno) : nullptr;
            if (!c)
                continue;
            segcmp_t& e = seg[nseg++];
            e.d = s.typty(c->ty);
            e.m = s.colmod(g->colno);
            e.recoff = c->base + g->subcolno * c->elsize;
            e.keyoff = g->base;
            e.sign = (g->asc != 0) == (x->asc != 0) ? 1 : -1;
            if (!e.d)
                --nseg;
        }
    }
    int records(const char* a, const char* b) const noexcept {
        for (int i = 0; i < nseg; ++i) {
            const segcmp_t& e = seg[i];
            const int r = e.d->compare(&e.m, a + e.recoff, b + e.recoff);
            if (r)
                return r * e.sign;
        }
        return 0;
    }
    // Positive when the key lies above the record.
    int keyrec(const char* key, const char* rec) const noexcept {
        for (int i = 0; i < nseg; ++i) {
            const segcmp_t& e = seg[i];
            const int r = e.d->compare(&e.m, key + e.keyoff, rec + e.recoff);
            if (r)
                return r * e.sign;
        }
        return 0;
    }
};

struct sortctx_t {
    keyorder_t order;
    char* data;
    int es;
    // Index column (for an index that keeps its order in the records).
    const ctymod::cty* xd = nullptr;
    ctymod::cmawpm xm;
    int xoff = 0;
    int n = 0;

    char* rec(int p) const noexcept { return data + static_cast<std::int64_t>(p) * es; }
    char* xel(int p) const noexcept { return rec(p) + xoff; }
    char* viaxel(int p) const noexcept {
        int v = -1;
        xd->mgetsi(&xm, &v, xel(p));
        // A number outside the records compares as the position's own.
        return rec(v >= 0 && v < n ? v : p);
    }
};

int cmprec(void* u, int a, int b, int) {
    const sortctx_t* c = static_cast<sortctx_t*>(u);
    return c->order.records(c->rec(a), c->rec(b));
}
int swaprec(void* u, int a, int b, int) {
    const sortctx_t* c = static_cast<sortctx_t*>(u);
    memswap(c->rec(a), c->rec(b), c->es);
    return 0;
}
int rotrec(void* u, int a, int b, int k, int) {
    const sortctx_t* c = static_cast<sortctx_t*>(u);
    memrot3(c->rec(a), c->rec(b), c->rec(k), c->es);
    return 0;
}
int cmpvia(void* u, int a, int b, int) {
    const sortctx_t* c = static_cast<sortctx_t*>(u);
    return c->order.records(c->viaxel(a), c->viaxel(b));
}
int swapvia(void* u, int a, int b, int) {
    const sortctx_t* c = static_cast<sortctx_t*>(u);
    c->xd->swap(&c->xm, c->xel(a), c->xel(b));
    return 0;
}
int rotvia(void* u, int a, int b, int k, int) {
    const sortctx_t* c = static_cast<sortctx_t*>(u);
    c->xd->rot3(&c->xm, c->xel(a), c->xel(b), c->xel(k));
    return 0;
}

}  // namespace

int cdataict::ndxrecno(int nd, const ctymod::cmod* m, int p) const noexcept {
    const cschema::ndxdesc_t* x = isndx(nd) ? schema->ndxat(nd) : nullptr;
    if (!x || !isrec(x->recno) || p < 0 || p >= rectab_[x->recno].maxrec)
        return -1;
    if (x->colno < 0)
        return p;
    const ctymod::cty* d = schema->colcty(x->colno);
    const char* e = elat(x->recno, p, x->colno, x->subcolno > 0 ? x->subcolno : 0);
    if (!d || !e)
        return -1;
    int v = -1;
    d->mgetsi(m, &v, e);
    return v;
}

int cdataict::ndxrecno(int nd, int p) const noexcept {
    const cschema::ndxdesc_t* x = schema ? schema->ndxat(nd) : nullptr;
    const ctymod::cmawpm m = schema->colmod(x ? x->colno : -1);
    return ndxrecno(nd, &m, p);
}

int cdataict::ndxfetch(int nd, char** pptr, void* buf, int* plen, int reserved) noexcept {
    const cschema::ndxdesc_t* x = isndx(nd) ? schema->ndxat(nd) : nullptr;
    if (!x || !isrec(x->recno))
        return -1;
    const int here = ndxtab_[nd].here;
    if (here < 0 || here >= rectab_[x->recno].maxrec)
        return -1;
    const int r = ndxrecno(nd, here);
    if (r < 0 || r >= rectab_[x->recno].maxrec)
        return -1;
    return seekrec(x->recno, pptr, buf, plen, reserved, r, 0);
}

int cdataict::seekndx(int nd, char** pptr, void* buf, int* plen, int reserved, int offset, int whence) noexcept {
    const cschema::ndxdesc_t* x = isndx(nd) ? schema->ndxat(nd) : nullptr;
    if (!x || !isrec(x->recno))
        return -1;
    ndxslot_t& s = ndxtab_[nd];
    std::int64_t t;
    if (whence == 1)
        t = std::int64_t{s.here} + offset;
    else if (whence == 2)
        t = std::int64_t{rectab_[x->recno].maxrec} + offset;
    else
        t = offset;
    s.here = (t < -0x7FFFFFFF || t > 0x7FFFFFFF) ? -1 : static_cast<std::int32_t>(t);
    return ndxfetch(nd, pptr, buf, plen, reserved);
}

int cdataict::mkndx(int r) noexcept {
    const cschema::recdesc_t* rd = isrec(r) ? schema->recat(r) : nullptr;
    if (!rd)
        return -1;
    const recslot_t& s = rectab_[r];
    const int n = s.maxrec;
    auto* c = new (std::nothrow) sortctx_t;  // a few kilobytes: kept off the stack
    if (!c)
        return -1;
    c->data = area_ + s.data;
    c->es = rd->elsize;
    c->n = n;
    // 1. The first index without an index column orders the records.
    for (int x = rd->frndx; x < rd->tondx; ++x) {
        const cschema::ndxdesc_t* nd = schema->ndxat(x);
        if (nd && nd->colno < 0) {
            c->order.load(*schema, x);
            if (n > 1)
                gsort(c, 0, n, 1, cmprec, swaprec, rotrec);
            break;
        }
    }
    // 2. Every index column numbers the records in their order.
    for (int x = rd->frndx; x < rd->tondx; ++x) {
        const cschema::ndxdesc_t* nd = schema->ndxat(x);
        const cschema::coldesc_t* col = nd && nd->colno >= 0 ? schema->colat(nd->colno) : nullptr;
        const ctymod::cty* d = col ? schema->typty(col->ty) : nullptr;
        if (!d)
            continue;
        const ctymod::cmawpm m = schema->colmod(nd->colno);
        const int off = col->base + (nd->subcolno > 0 ? nd->subcolno : 0) * col->elsize;
        for (int k = 0; k < n; ++k)
            d->msetsi(&m, c->rec(k) + off, k);
    }
    // 3. ... and is then sorted by the key order of its index.
    for (int x = rd->frndx; x < rd->tondx; ++x) {
        const cschema::ndxdesc_t* nd = schema->ndxat(x);
        const cschema::coldesc_t* col = nd && nd->colno >= 0 ? schema->colat(nd->colno) : nullptr;
        const ctymod::cty* d = col ? schema->typty(col->ty) : nullptr;
        if (!d)
            continue;
        c->order.load(*schema, x);
        c->xd = d;
        c->xm = schema->colmod(nd->colno);
        c->xoff = col->base + (nd->subcolno > 0 ? nd->subcolno : 0) * col->elsize;
        if (n > 1)
            gsort(c, 0, n, 1, cmpvia, swapvia, rotvia);
    }
    delete c;
    return 0;
}

int cdataict::findkey(int nd, char** pptr, void* buf, int* plen, int reserved, const void* key,
                      int mode) noexcept {
    const cschema::ndxdesc_t* x = isndx(nd) ? schema->ndxat(nd) : nullptr;
    if (!x || !isrec(x->recno))
        return -1;
    const int n = rectab_[x->recno].maxrec;
    ndxslot_t& slot = ndxtab_[nd];
    int p = -1;
    if (key && mode >= 0 && mode <= 5 && n > 0) {
        static thread_local keyorder_t order;
        order.load(*schema, nd);
        const char* k = static_cast<const char*>(key);
        // What the comparisons need, looked up once per search.
        const char* data = area_ + rectab_[x->recno].data;
        const std::int64_t es = schema->recsize(x->recno);
        const cschema::coldesc_t* xc = x->colno >= 0 ? schema->colat(x->colno) : nullptr;
        const ctymod::cty* xd = xc ? schema->typty(xc->ty) : nullptr;
        const ctymod::cmawpm xm = schema->colmod(x->colno);
        const int xoff = xc ? xc->base + (x->subcolno > 0 ? x->subcolno : 0) * xc->elsize : 0;
        int s = -1, l = n;
        // Compares the key with the entry at index position q and keeps
        // s (highest known below the key) and l (lowest known above it).
        auto keycmp = [&](int q) {
            int rn = q;
            if (xc) {
                rn = -1;
                if (xd)
                    xd->mgetsi(&xm, &rn, data + q * es + xoff);
            }
            const char* rec = rn >= 0 && rn < n ? data + rn * es : nullptr;
            const int c = rec ? order.keyrec(k, rec) : 0;
            if (c > 0 && q > s)
                s = q;
            if (c < 0 && q < l)
                l = q;
            return c;
        };
        int lo = 0, hi = n, f = -1;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            const int c = keycmp(mid);
            if (c > 0)
                lo = mid + 1;
            else if (c < 0)
                hi = mid;
            else {
                f = mid;
                break;
            }
        }
        if (f >= 0) {
            int q;
            switch (mode) {
                case 0:  // lt: below the first equal entry
                    q = f - 1;
                    while (q >= 0 && q > s && keycmp(q) == 0)
                        --q;
                    p = q;
                    break;
                case 1:  // le: the last equal entry
                    q = f + 1;
                    while (q < n && q < l && keycmp(q) == 0)
                        ++q;
                    p = q - 1;
                    break;
                case 2:
                case 3:  // eq, ge: the first equal entry
                    q = f - 1;
                    while (q >= 0 && q > s && keycmp(q) == 0)
                        --q;
                    p = q + 1;
                    break;
                case 4:  // gt: just after the last equal entry
                    q = f + 1;
                    while (q < n && q < l && keycmp(q) == 0)
                        ++q;
                    p = q;
                    break;
                default:  // ne: the equal entry met
                    p = f;
                    break;
            }
        } else if (mode == 0 || mode == 1) {
            int q = s + 1;
            while (q < n && q < l && keycmp(q) > 0)
                ++q;
            p = q - 1;
        } else if (mode == 3 || mode == 4) {
            int q = l - 1;
            while (q >= 0 && q > s && keycmp(q) < 0)
                --q;
            p = q + 1;
        }
    }
    if (p < 0 || p >= n) {
        slot.here = slot.pivot = slot.llo = 0;
        slot.lhi = n;
        slot.dir = '+';
        return -1;
    }
    static constexpr char kDir[6] = {'-', '-', '+', '+', '+', '.'};
    slot.here = slot.pivot = p;
    slot.dir = kDir[mode];
    if (slot.dir == '-') {
        slot.llo = p - n + 1;
        slot.lhi = p + 1;
    } else {
        slot.llo = -p;
        slot.lhi = n - p;
    }
    return ndxfetch(nd, pptr, buf, plen, reserved);
}

const char* cdataict::findcode(int code) noexcept {
    static const char* const names[21] = {"C_XX", "C_LT", "C_LE", "C_EQ", "C_GE", "C_GT", "C_NE",
                                          "Y_XX", "Y_LT", "Y_LE", "Y_EQ", "Y_GE", "Y_GT", "Y_NE",
                                          "X_XX", "X_LT", "X_LE", "X_EQ", "X_GE", "X_GT", "X_NE"};
    return code >= 0 && code < 21 ? names[code] : "?";
}

}  // namespace crecol
