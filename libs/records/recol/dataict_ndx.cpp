// The record dictionary's indexes: building them by sorting and walking
// them.
#include <cstdint>
#include <cstring>
#include <new>
#include <typeinfo>
#include <utility>

#include "recol/dataict.h"
#include "recol/dataict_order.h"
#include "streams/gsort.h"
#include "streams/gsortcore.h"
#include "streams/gsortkeys.h"
#include "textutil/texthelp.h"
#include "types/tystring.h"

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

// Records ordered by an index whose first segment is a "string" column
// (compared as unsigned bytes up to the terminator or the field's width):
// the records are ordered as gsort orders them with cmprec, comparing the
// first 8 bytes of that field, read once per record, and the records
// themselves (which stay in place meanwhile) only where those are equal;
// each record is then moved once. False, with nothing changed, for any
// other index or when memory runs short.
bool textrecords(sortctx_t* c) noexcept {
    using plain = ctymod::ttystring<ctymod::tycode("stng"), 0, false>;
    const keyorder_t& o = c->order;
    if (c->n < 2 || o.nseg < 1 || o.seg[0].i32 || !o.seg[0].d || typeid(*o.seg[0].d) != typeid(plain))
        return false;
    struct entry {
        std::uint64_t head;  // the field's first bytes, big-endian, zero after the end
        std::int32_t idx;    // the record's place before the sort
        std::int32_t ended;  // the text ends within the head
    };
    const int n = c->n;
    const int width = o.seg[0].d->memsize(&o.seg[0].m);
    if (width <= 0) return false;  // a field without a width: compared as it comes
    const int take = width < 8 ? width : 8;
    entry* v = new (std::nothrow) entry[static_cast<std::size_t>(n)];
    char* tmp = v ? new (std::nothrow) char[static_cast<std::size_t>(c->es)] : nullptr;
    if (!tmp) {
        delete[] v;
        return false;
    }
    for (int p = 0; p < n; ++p) {
        const auto* f = reinterpret_cast<const unsigned char*>(c->rec(p) + o.seg[0].recoff);
        std::uint64_t h = 0;
        int k = 0;
        while (k < take && f[k]) h |= std::uint64_t{f[k]} << (56 - 8 * k), ++k;
        v[p] = {h, p, k < take || k == width};
    }
    struct ops {
        entry* e;
        sortctx_t* c;
        int sign;
        int compare(std::int64_t i, std::int64_t j) const noexcept {
            const entry& a = e[i];
            const entry& b = e[j];
            if (a.head != b.head) return (a.head < b.head ? -1 : 1) * sign;
            // Equal heads that end the text decide the first segment alone.
            if (a.ended && o().nseg == 1) return 0;
            return o().records(c->rec(a.idx), c->rec(b.idx));
        }
        const keyorder_t& o() const noexcept { return c->order; }
        void exchange(std::int64_t i, std::int64_t j) const noexcept { std::swap(e[i], e[j]); }
        void rotate(std::int64_t x, std::int64_t y, std::int64_t z) const noexcept {
            const entry t = e[x];
            e[x] = e[y];
            e[y] = e[z];
            e[z] = t;
        }
        void reached(int) const noexcept {}
    } const k{v, c, o.seg[0].sign};
    gsortcore<ops>{k}.sort(0, n, 1);
    // Place q takes the record that stood at v[q].idx: the cycles of that
    // order, each record copied once (idx is marked on the way).
    const std::size_t es = static_cast<std::size_t>(c->es);
    for (int q = 0; q < n; ++q) {
        if (v[q].idx < 0 || v[q].idx == q) continue;
        std::memcpy(tmp, c->rec(q), es);
        int at = q;
        for (;;) {
            const int from = v[at].idx;
            v[at].idx = ~from;
            if (from == q) break;
            // The record after this one is asked for while this one is copied.
            const int after = v[from].idx;
            if (after >= 0) {
                __builtin_prefetch(c->rec(after));
                __builtin_prefetch(c->rec(after) + es - 1);
            }
            std::memcpy(c->rec(at), c->rec(from), es);
            at = from;
        }
        std::memcpy(c->rec(at), tmp, es);
    }
    delete[] tmp;
    delete[] v;
    return true;
}

// An index of one integer segment whose index column holds plain integers:
// the keys are read once, ordered as gsort orders them with cmpvia (every
// record number is one of the records, as step 2 of mkndx leaves them), and
// the numbers are written back in that order. False, with nothing changed,
// for any other index or when memory runs short.
bool intindex(sortctx_t* c) noexcept {
    const keyorder_t& o = c->order;
    if (c->n < 2 || o.nseg != 1 || !o.allint || !c->x.has || !c->x.i32) return false;
    struct entry {
        std::int32_t key;
        std::int32_t idx;
    };
    entry* v = new (std::nothrow) entry[static_cast<std::size_t>(c->n)];
    if (!v) return false;
    // Descending: ~key orders the keys the other way round, with the same ties.
    const std::int32_t flip = o.seg[0].sign < 0 ? -1 : 0;
    for (int p = 0; p < c->n; ++p) {
        const std::int32_t rn = keyord::loadi32(c->xel(p));
        if (rn < 0 || rn >= c->n) {
            delete[] v;
            return false;
        }
        v[p] = {keyord::loadi32(c->rec(rn) + o.seg[0].recoff) ^ flip, rn};
    }
    gsortkeys<entry>::sort(v, 0, c->n);
    for (int q = 0; q < c->n; ++q) std::memcpy(c->xel(q), &v[q].idx, sizeof v[q].idx);
    delete[] v;
    return true;
}

}  // namespace

int cdataict::ndxrecno(int nd, const ctymod::cmod* m, int p) const noexcept {
    const cschema::ndxdesc_t* x = isndx(nd) ? schema->ndxat(nd) : nullptr;
    if (!x || !isrec(x->recno) || p < 0 || p >= rectab_[x->recno].maxrec) return -1;
    if (x->colno < 0) return p;
    const ctymod::cty* d = schema->colcty(x->colno);
    const char* e = elat(x->recno, p, x->colno, x->subcolno > 0 ? x->subcolno : 0);
    if (!d || !e) return -1;
    int v = -1;
    d->mgetsi(m, &v, e);
    return v;
}

int cdataict::ndxrecno(int nd, int p) const noexcept {
    const cschema::ndxdesc_t* x = isndx(nd) ? schema->ndxat(nd) : nullptr;
    // An index that orders the records themselves needs no module.
    if (x && x->colno < 0) return isrec(x->recno) && p >= 0 && p < rectab_[x->recno].maxrec ? p : -1;
    const ctymod::cmawpm m = schema->colmod(x ? x->colno : -1);
    return ndxrecno(nd, &m, p);
}

int cdataict::ndxfetch(int nd, char** pptr, void* buf, int* plen, int) noexcept {
    const cschema::ndxdesc_t* x = isndx(nd) ? schema->ndxat(nd) : nullptr;
    if (!x || !isrec(x->recno)) return -1;
    const int here = ndxtab_[nd].here;
    if (here < 0 || here >= rectab_[x->recno].maxrec) return -1;
    const int r = ndxrecno(nd, here);
    if (r < 0 || r >= rectab_[x->recno].maxrec) return -1;
    // What seekrec(recno, .., r, 0) does for a position in range.
    return fetch(x->recno, r, pptr, buf, plen);
}

int cdataict::seekndx(int nd, char** pptr, void* buf, int* plen, int reserved, int offset,
                      int whence) noexcept {
    const cschema::ndxdesc_t* x = isndx(nd) ? schema->ndxat(nd) : nullptr;
    if (!x || !isrec(x->recno)) return -1;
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
    if (!rd) return -1;
    const recslot_t& s = rectab_[r];
    const int n = s.maxrec;
    touch();
    auto* c = new (std::nothrow) sortctx_t;  // a few kilobytes: kept off the stack
    if (!c) return -1;
    c->data = area_ + s.data;
    c->es = rd->elsize;
    c->n = n;
    // 1. The first index without an index column orders the records.
    for (int x = rd->frndx; x < rd->tondx; ++x) {
        const cschema::ndxdesc_t* nd = schema->ndxat(x);
        if (nd && nd->colno < 0) {
            c->order.load(*schema, x, fast_ != 0);
            if (n > 1 && !(fast_ && textrecords(c))) gsort(c, 0, n, 1, cmprec, swaprec, rotrec);
            break;
        }
    }
    // 2. Every index column numbers the records in their order.
    for (int x = rd->frndx; x < rd->tondx; ++x) {
        const cschema::ndxdesc_t* nd = schema->ndxat(x);
        const cschema::coldesc_t* col = nd && nd->colno >= 0 ? schema->colat(nd->colno) : nullptr;
        const ctymod::cty* d = col ? schema->typty(col->ty) : nullptr;
        if (!d) continue;
        const ctymod::cmawpm m = schema->colmod(nd->colno);
        const int off = col->base + (nd->subcolno > 0 ? nd->subcolno : 0) * col->elsize;
        for (int k = 0; k < n; ++k) d->msetsi(&m, c->rec(k) + off, k);
    }
    // 3. ... and is then sorted by the key order of its index.
    for (int x = rd->frndx; x < rd->tondx; ++x) {
        const cschema::ndxdesc_t* nd = schema->ndxat(x);
        const cschema::coldesc_t* col = nd && nd->colno >= 0 ? schema->colat(nd->colno) : nullptr;
        const ctymod::cty* d = col ? schema->typty(col->ty) : nullptr;
        if (!d) continue;
        c->order.load(*schema, x, fast_ != 0);
        c->x.load(*schema, x, fast_ != 0);
        if (n > 1 && !intindex(c)) gsort(c, 0, n, 1, cmpvia, swapvia, rotvia);
    }
    delete c;
    return 0;
}

}  // namespace crecol
