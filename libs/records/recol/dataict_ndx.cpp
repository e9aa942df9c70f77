// The record dictionary's indexes: building them by sorting and walking
// them.
#include <cstring>
#include <new>

#include "recol/dataict.h"
#include "recol/dataict_order.h"
#include "streams/gsort.h"
#include "textutil/texthelp.h"

namespace crecol {

namespace {

using keyord::keyorder_t;
using keyord::xcol_t;

struct sortctx_t {
    keyorder_t order;
    char* data;
    int es;
    // Index column (for an index that keeps its order in the records).
    xcol_t x;
    int n = 0;

    char* rec(int p) const noexcept { return data + static_cast<std::int64_t>(p) * es; }
    char* xel(int p) const noexcept { return rec(p) + x.off; }
    char* viaxel(int p) const noexcept {
        const int v = x.get(rec(p));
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
    c->x.d->swap(&c->x.m, c->xel(a), c->xel(b));
    return 0;
}
int rotvia(void* u, int a, int b, int k, int) {
    const sortctx_t* c = static_cast<sortctx_t*>(u);
    c->x.d->rot3(&c->x.m, c->xel(a), c->xel(b), c->xel(k));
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
    touch();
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
            c->order.load(*schema, x, fast_ != 0);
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
        c->order.load(*schema, x, fast_ != 0);
        c->x.load(*schema, x, fast_ != 0);
        if (n > 1)
            gsort(c, 0, n, 1, cmpvia, swapvia, rotvia);
    }
    delete c;
    return 0;
}


}  // namespace crecol
