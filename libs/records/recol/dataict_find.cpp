// The record dictionary's key searches: the search over the records, where
// a search lands, and the key and argument forms.
#include <cstring>

#include "recol/dataict_cache.h"
#include "recol/dataict_landing.h"

namespace crecol {

namespace {

using keyord::keyorder_t;
using keyord::kMaxSegs;
using keyord::landing;
using keyord::loadi32;
using keyord::xcol_t;

// The search over the records of one index: the entry at index position q
// is the record whose number the index column holds there (q itself for an
// index without index column); a number outside the records compares equal.
template <class RecCmp>
int search(const char* data, std::int64_t es, int n, int mode, const xcol_t& x, RecCmp&& reccmp) noexcept {
    if (!x.has) return landing(n, mode, [&](int q) { return reccmp(data + q * es); });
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

// The index slot after a search that landed on position p (0 <= p < n).
inline void setlanding(cdataict::ndxslot_t& slot, int p, int n, int mode) noexcept {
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
}

}  // namespace

int cdataict::landed(int nd, int p, int n, int mode, char** pptr, void* buf, int* plen, int reserved,
                     const keycache_t* kc, int rnknown) noexcept {
    ndxslot_t& slot = ndxtab_[nd];
    if (p < 0 || p >= n) {
        slot.here = slot.pivot = slot.llo = 0;
        slot.lhi = n;
        slot.dir = '+';
        return -1;
    }
    setlanding(slot, p, n, mode);
    // The entry's record as ndxfetch finds it, for the two plain kinds of
    // index: records in key order, or a 32-bit integer index column.
    const cschema::ndxdesc_t* x = kc ? schema->ndxat(nd) : nullptr;
    if (x && isrec(x->recno) && n == rectab_[x->recno].maxrec) {
        if (x->colno < 0) return seekrec(x->recno, pptr, buf, plen, reserved, p, 0);
        if (kc->x.has && kc->x.i32) {
            const int rn = rnknown >= 0 ? rnknown : loadi32(recat(x->recno, p) + kc->x.off);
            if (rn < 0 || rn >= n) return -1;
            return seekrec(x->recno, pptr, buf, plen, reserved, rn, 0);
        }
    }
    return ndxfetch(nd, pptr, buf, plen, reserved);
}

int cdataict::findkey(int nd, char** pptr, void* buf, int* plen, int reserved, const void* key,
                      int mode) noexcept {
    const cschema::ndxdesc_t* x = isndx(nd) ? schema->ndxat(nd) : nullptr;
    if (!x || !isrec(x->recno)) return -1;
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
            for (int i = 0; i < order.nseg; ++i) ints[i] = loadi32(k + order.seg[i].keyoff);
            p = kc ? intsearch(kc, ints, n, mode, data, es, nullptr, sealof(x->recno, n))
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
    if (!x || !isrec(x->recno) || x->elsize > kMaxKey) return -1;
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
            int rn = -1;
            const int p = intsearch(kc, ints, n, mode, data, es, &rn, sealof(x->recno, n));
            // A landing on the key copy that the check bore out: its record
            // (p itself for records in key order) is the one landed() would
            // fetch.
            if (rn >= 0 && p >= 0 && p < n && (x->colno < 0 || (kc->x.has && kc->x.i32))) {
                setlanding(ndxtab_[nd], p, n, mode);
                return fetch(x->recno, rn, pptr, buf, plen);
            }
            return landed(nd, p, n, mode, pptr, buf, plen, reserved, kc, rn);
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
