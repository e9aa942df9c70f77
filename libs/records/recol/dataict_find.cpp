// The record dictionary's key searches: the landing rules, the key order
// kept per index and the integer paths.
#include <cstring>
#include <new>

#include "recol/dataict.h"
#include "recol/dataict_order.h"

namespace crecol {

namespace {

using keyord::cmpi32;
using keyord::keyorder_t;
using keyord::kMaxSegs;
using keyord::loadi32;
using keyord::xcol_t;

// The landing of a key search over n index positions (see findkey).
// entrycmp(q) compares the key with the entry at position q; positive means
// the key lies above it. s (highest position known below the key) and l
// (lowest known above it) follow every comparison, and the walks never
// compare positions they already know.
template <class Cmp>
int landing(int n, int mode, Cmp&& entrycmp) noexcept {
    int s = -1, l = n;
    auto keycmp = [&](int q) {
        const int c = entrycmp(q);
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
    int q;
    if (f >= 0) {
        switch (mode) {
            case 0:  // lt: below the first equal entry
                q = f - 1;
                while (q >= 0 && q > s && keycmp(q) == 0)
                    --q;
                return q;
            case 1:  // le: the last equal entry
                q = f + 1;
                while (q < n && q < l && keycmp(q) == 0)
                    ++q;
                return q - 1;
            case 2:
            case 3:  // eq, ge: the first equal entry
                q = f - 1;
                while (q >= 0 && q > s && keycmp(q) == 0)
                    --q;
                return q + 1;
            case 4:  // gt: just after the last equal entry
                q = f + 1;
                while (q < n && q < l && keycmp(q) == 0)
                    ++q;
                return q;
            default:  // ne: the equal entry met
                return f;
        }
    }
    if (mode == 0 || mode == 1) {
        q = s + 1;
        while (q < n && q < l && keycmp(q) > 0)
            ++q;
        return q - 1;
    }
    if (mode == 3 || mode == 4) {
        q = l - 1;
        while (q >= 0 && q > s && keycmp(q) < 0)
            --q;
        return q + 1;
    }
    return -1;
}


// The schema entries a key order is built from.
struct segsnap_t {
    cschema::segdesc_t seg;
    cschema::coldesc_t col;
    cschema::typdesc_t typ;
    int has;  // 1 segment, 2 column, 4 type entry present
};

// Whether two schema entries hold the same words (all their members are
// 32-bit words, without padding).
template <class T>
inline bool sameas(const T& a, const T& b) noexcept {
    static_assert(sizeof(T) % 4 == 0);
    const char* pa = reinterpret_cast<const char*>(&a);
    const char* pb = reinterpret_cast<const char*>(&b);
    std::uint32_t diff = 0;
    for (std::size_t i = 0; i < sizeof(T); i += 4) {
        std::uint32_t x, y;
        std::memcpy(&x, pa + i, 4);
        std::memcpy(&y, pb + i, 4);
        diff |= x ^ y;
    }
    return diff == 0;
}

void takecol(const cschema& s, int colno, cschema::coldesc_t* col, cschema::typdesc_t* typ, int* has) noexcept {
    const cschema::coldesc_t* c = s.colat(colno);
    const cschema::typdesc_t* t = c ? s.typat(c->ty) : nullptr;
    std::memset(col, 0, sizeof *col);
    std::memset(typ, 0, sizeof *typ);
    if (c) {
        *col = *c;
        *has |= 2;
    }
    if (t) {
        *typ = *t;
        *has |= 4;
    }
}

inline bool samecol(const cschema& s, int colno, const cschema::coldesc_t& col, const cschema::typdesc_t& typ,
             int has) noexcept {
    const cschema::coldesc_t* c = s.colat(colno);
    if ((c != nullptr) != ((has & 2) != 0))
        return false;
    if (!c)
        return true;
    const cschema::typdesc_t* t = s.typat(c->ty);
    if ((t != nullptr) != ((has & 4) != 0))
        return false;
    return sameas(*c, col) && (!t || sameas(*t, typ));
}


// The search over the records of one index: the entry at index position q
// is the record whose number the index column holds there (q itself for an
// index without index column); a number outside the records compares equal.
template <class RecCmp>
int search(const char* data, std::int64_t es, int n, int mode, const xcol_t& x, RecCmp&& reccmp) noexcept {
    if (!x.has)
        return landing(n, mode, [&](int q) { return reccmp(data + q * es); });
    if (x.i32)
        return landing(n, mode, [&](int q) {
            const std::int32_t rn = loadi32(data + q * es + x.off);
            return rn >= 0 && rn < n ? reccmp(data + rn * es) : 0;
        });
    return landing(n, mode, [&](int q) {
        const int rn = x.get(data + q * es);
        return rn >= 0 && rn < n ? reccmp(data + rn * es) : 0;
    });
}


}  // namespace

// The key order of one index with the schema entries it was built from.
struct cdataict::keycache_t {
    int fast = -1;  // the fast-path setting it was built under; -1 not built
    cschema::ndxdesc_t ndx;
    cschema::coldesc_t xcol;
    cschema::typdesc_t xtyp;
    int xhas = 0;
    int nraw = 0;
    segsnap_t raw[kMaxSegs];
    keyorder_t order;
    xcol_t x;
    // Every segment is an integer one with its own four key bytes inside
    // the key: integer arguments can be compared without packing a key.
    bool intargs = false;
    // The integer key copy (order.nseg values per index position) of the
    // records as they were at change count keysgen, or null; searches since
    // that count; whether a copy failed for that count.
    std::int32_t* keys = nullptr;
    std::int32_t* recs = nullptr;  // the record number at each index position
    int keysn = 0;
    std::uint32_t keysgen = 0;
    int uses = 0;
    bool keysbad = false;

    keycache_t() noexcept = default;
    ~keycache_t() { dropkeys(); }
    keycache_t(const keycache_t&) = delete;
    keycache_t& operator=(const keycache_t&) = delete;

    void dropkeys() noexcept {
        delete[] keys;
        delete[] recs;
        keys = nullptr;
        recs = nullptr;
        keysn = 0;
    }

    // Whether the index may be kept at all: its raw segment run must fit.
    static bool fits(const cschema::ndxdesc_t* x) noexcept {
        return x->toseg - x->frseg <= kMaxSegs;
    }
    bool same(const cschema& s, int nd, int fastnow) const noexcept {
        const cschema::ndxdesc_t* nx = s.ndxat(nd);
        if (fast != fastnow || !nx || !sameas(*nx, ndx))
            return false;
        for (int i = 0; i < nraw; ++i) {
            const segsnap_t& r = raw[i];
            const cschema::segdesc_t* g = s.segat(nx->frseg + i);
            if ((g != nullptr) != ((r.has & 1) != 0))
                return false;
            if (g && (!sameas(*g, r.seg) || !samecol(s, g->colno, r.col, r.typ, r.has)))
                return false;
        }
        return nx->colno < 0 || samecol(s, nx->colno, xcol, xtyp, xhas);
    }
    void build(const cschema& s, int nd, int fastnow) noexcept {
        const cschema::ndxdesc_t* nx = s.ndxat(nd);
        dropkeys();
        keysbad = false;
        uses = 0;
        fast = fastnow;
        ndx = *nx;
        nraw = nx->toseg > nx->frseg ? nx->toseg - nx->frseg : 0;
        for (int i = 0; i < nraw; ++i) {
            segsnap_t& r = raw[i];
            const cschema::segdesc_t* g = s.segat(nx->frseg + i);
            r.has = g ? 1 : 0;
            std::memset(&r.seg, 0, sizeof r.seg);
            if (g)
                r.seg = *g;
            takecol(s, g ? g->colno : -1, &r.col, &r.typ, &r.has);
        }
        xhas = 0;
        takecol(s, nx->colno, &xcol, &xtyp, &xhas);
        order.load(s, nd, fastnow != 0);
        x.load(s, nd, fastnow != 0);
        intargs = order.allint;
        for (int i = 0; intargs && i < order.nseg; ++i) {
            const int a = order.seg[i].keyoff;
            intargs = a >= 0 && a + 4 <= nx->elsize && a + 4 <= kMaxKey;
            for (int j = 0; intargs && j < i; ++j)
                intargs = a + 4 <= order.seg[j].keyoff || order.seg[j].keyoff + 4 <= a;
        }
    }
};

cdataict::keycache_t* cdataict::keyorder(int nd) noexcept {
    const cschema::ndxdesc_t* x = isndx(nd) ? schema->ndxat(nd) : nullptr;
    if (!x || !keycache_t::fits(x))
        return nullptr;
    if (!cache_) {
        cache_ = new (std::nothrow) keycache_t*[static_cast<std::size_t>(ndxcnt_)]();
        if (!cache_)
            return nullptr;
        cachecnt_ = ndxcnt_;
    }
    if (nd >= cachecnt_)
        return nullptr;
    keycache_t*& k = cache_[nd];
    if (!k) {
        k = new (std::nothrow) keycache_t;
        if (!k)
            return nullptr;
    }
    if (!k->same(*schema, nd, fast_))
        k->build(*schema, nd, fast_);
    return k;
}

void cdataict::dropcache() noexcept {
    for (int i = 0; cache_ && i < cachecnt_; ++i)
        delete cache_[i];
    delete[] cache_;
    cache_ = nullptr;
    cachecnt_ = 0;
}


int cdataict::landed(int nd, int p, int n, int mode, char** pptr, void* buf, int* plen, int reserved,
                     const keycache_t* kc) noexcept {
    ndxslot_t& slot = ndxtab_[nd];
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
    // The entry's record as ndxfetch finds it, for the two plain kinds of
    // index: records in key order, or a 32-bit integer index column.
    const cschema::ndxdesc_t* x = kc ? schema->ndxat(nd) : nullptr;
    if (x && isrec(x->recno) && n == rectab_[x->recno].maxrec) {
        if (x->colno < 0)
            return seekrec(x->recno, pptr, buf, plen, reserved, p, 0);
        if (kc->x.has && kc->x.i32) {
            const int rn = loadi32(recat(x->recno, p) + kc->x.off);
            if (rn < 0 || rn >= n)
                return -1;
            return seekrec(x->recno, pptr, buf, plen, reserved, rn, 0);
        }
    }
    return ndxfetch(nd, pptr, buf, plen, reserved);
}


int cdataict::intsearch(keycache_t* kc, const std::int32_t* ints, int n, int mode, const char* data,
                        std::int64_t es) noexcept {
    const keyorder_t& order = kc->order;
    const xcol_t& xc = kc->x;
    const int ns = order.nseg;
    // The comparison with the entry at index position q, as the records
    // give it.
    auto entrycmp = [&](int q) {
        int rn = q;
        if (xc.has) {
            rn = xc.get(data + q * es);
            if (rn < 0 || rn >= n)
                return 0;
        }
        return order.intsrec(ints, data + rn * es);
    };
    if (kc->keysgen != gen_ || (kc->keys && kc->keysn != n)) {
        kc->dropkeys();
        kc->keysbad = false;
        kc->keysgen = gen_;
        kc->uses = 0;
    }
    // The copy: per index position the segment values, and apart the
    // record number. It pays from a few searches on; every entry must name a
    // record of the type (one that does not compares equal to every key,
    // which the copy cannot hold).
    constexpr int kCopyAfter = 4;
    if (!kc->keys && !kc->keysbad && ++kc->uses >= kCopyAfter) {
        kc->keys = new (std::nothrow) std::int32_t[static_cast<std::size_t>(n) * static_cast<std::size_t>(ns)];
        kc->recs = kc->keys ? new (std::nothrow) std::int32_t[static_cast<std::size_t>(n)] : nullptr;
        if (!kc->recs)
            kc->dropkeys();
        kc->keysbad = kc->keys == nullptr;
        for (int q = 0; kc->keys && q < n; ++q) {
            const int rn = xc.has ? xc.get(data + q * es) : q;
            if (rn < 0 || rn >= n) {
                kc->dropkeys();
                kc->keysbad = true;
                break;
            }
            std::int32_t* e = kc->keys + static_cast<std::int64_t>(q) * ns;
            for (int i = 0; i < ns; ++i)
                e[i] = loadi32(data + rn * es + order.seg[i].recoff);
            kc->recs[q] = rn;
        }
        kc->keysn = kc->keys ? n : 0;
    }
    if (kc->keys) {
        // Bisect over the copy and note every comparison made, fetching the
        // record bytes that the checks below read while the bisection goes
        // on ...
        constexpr int kLog = 64;
        struct seen_t {
            int q, c;
        } seen[kLog];
        int nseen = 0;
        bool over = false;
        const std::int32_t* keys = kc->keys;
        const std::int32_t* recs = kc->recs;
        const int first = order.seg[0].recoff;
        auto note = [&](int q, int c) {
            if (xc.has)
                __builtin_prefetch(data + q * es + xc.off);
            __builtin_prefetch(data + static_cast<std::int64_t>(recs[q]) * es + first);
            if (nseen < kLog)
                seen[nseen++] = {q, c};
            else
                over = true;
            return c;
        };
        int p;
        if (ns == 1) {
            const std::int32_t k0 = ints[0];
            const int up = order.seg[0].sign;
            p = landing(n, mode, [&](int q) {
                const std::int32_t v = keys[q];
                return note(q, k0 == v ? 0 : (k0 < v ? -up : up));
            });
        } else {
            p = landing(n, mode, [&](int q) {
                const std::int32_t* e = keys + static_cast<std::int64_t>(q) * ns;
                int c = 0;
                for (int i = 0; i < ns; ++i)
                    if (ints[i] != e[i]) {
                        c = ints[i] < e[i] ? -order.seg[i].sign : order.seg[i].sign;
                        break;
                    }
                return note(q, c);
            });
        }
        // ... then check each against the records: when all agree, the
        // search over the records takes the same steps to the same landing.
        // The checks are independent of each other and free of branches on
        // the values read, so that their reads overlap.
        if (!over) {
            bool same = true;
            for (int i = 0; i < nseen; ++i) {
                int rn = seen[i].q;
                if (xc.has)
                    rn = xc.i32 ? loadi32(data + rn * es + xc.off) : xc.get(data + rn * es);
                const bool valid = static_cast<unsigned>(rn) < static_cast<unsigned>(n);
                const char* rec = data + (valid ? rn : 0) * es;
                int c = 0;
                for (int j = 0; j < ns; ++j) {
                    const std::int32_t v = loadi32(rec + order.seg[j].recoff);
                    const int r = (ints[j] > v) - (ints[j] < v);
                    c = c != 0 ? c : r * order.seg[j].sign;
                }
                same &= (valid ? c : 0) == seen[i].c;
            }
            if (same)
                return p;
            // A record changed behind the copy: none until the next change
            // made through the dictionary.
            kc->dropkeys();
            kc->keysbad = true;
        }
    }
    return landing(n, mode, entrycmp);
}

int cdataict::findkey(int nd, char** pptr, void* buf, int* plen, int reserved, const void* key,
                      int mode) noexcept {
    const cschema::ndxdesc_t* x = isndx(nd) ? schema->ndxat(nd) : nullptr;
    if (!x || !isrec(x->recno))
        return -1;
    const int n = rectab_[x->recno].maxrec;
    int p = -1;
    keycache_t* kc = nullptr;
    if (key && mode >= 0 && mode <= 5 && n > 0) {
        // The order kept for the index; when none can be kept, one built for
        // this search.
        kc = keyorder(nd);
        static thread_local keyorder_t tmporder;
        static thread_local xcol_t tmpx;
        if (!kc) {
            tmporder.load(*schema, nd, fast_ != 0);
            tmpx.load(*schema, nd, fast_ != 0);
        }
        const keyorder_t& order = kc ? kc->order : tmporder;
        const xcol_t& xc = kc ? kc->x : tmpx;
        const char* k = static_cast<const char*>(key);
        const char* data = area_ + rectab_[x->recno].data;
        const std::int64_t es = schema->recsize(x->recno);
        if (order.allint) {
            std::int32_t ints[kMaxSegs];
            for (int i = 0; i < order.nseg; ++i)
                ints[i] = loadi32(k + order.seg[i].keyoff);
            p = kc ? intsearch(kc, ints, n, mode, data, es)
                   : search(data, es, n, mode, xc, [&](const char* rec) { return order.intsrec(ints, rec); });
        } else {
            p = search(data, es, n, mode, xc, [&](const char* rec) { return order.keyrec(k, rec); });
        }
    }
    return landed(nd, p, n, mode, pptr, buf, plen, reserved, kc);
}

int cdataict::findkeyargs(int nd, char** pptr, void* buf, int* plen, int reserved, const keyarg* args,
                          int nargs, int mode) noexcept {
    const cschema::ndxdesc_t* x = isndx(nd) ? schema->ndxat(nd) : nullptr;
    if (!x || !isrec(x->recno) || x->elsize > kMaxKey)
        return -1;
    keycache_t* kc = keyorder(nd);
    const int n = rectab_[x->recno].maxrec;
    if (kc && kc->intargs && mode >= 0 && mode <= 5 && n > 0) {
        // Integer arguments for integer segments: the values packing would
        // store (the low 32 bits), without the key. Missing arguments leave
        // their segments zero, as in the packed key.
        std::int32_t ints[kMaxSegs];
        bool ok = true;
        for (int i = 0; i < kc->order.nseg; ++i) {
            if (args && i < nargs) {
                ok = ok && args[i].kind == keyarg::integer;
                ints[i] = static_cast<std::int32_t>(args[i].n);
            } else {
                ints[i] = 0;
            }
        }
        if (ok) {
            const char* data = area_ + rectab_[x->recno].data;
            const std::int64_t es = schema->recsize(x->recno);
            const int p = intsearch(kc, ints, n, mode, data, es);
            return landed(nd, p, n, mode, pptr, buf, plen, reserved, kc);
        }
    }
    alignas(8) char key[kMaxKey];
    std::memset(key, 0, sizeof key);
    int len = 0;
    schema->packkeya(nd, key, &len, args, nargs);
    return findkey(nd, pptr, buf, plen, reserved, key, mode);
}

const char* cdataict::findcode(int code) noexcept {
    static const char* const names[21] = {"C_XX", "C_LT", "C_LE", "C_EQ", "C_GE", "C_GT", "C_NE",
                                          "Y_XX", "Y_LT", "Y_LE", "Y_EQ", "Y_GE", "Y_GT", "Y_NE",
                                          "X_XX", "X_LT", "X_LE", "X_EQ", "X_GE", "X_GT", "X_NE"};
    return code >= 0 && code < 21 ? names[code] : "?";
}


}  // namespace crecol
