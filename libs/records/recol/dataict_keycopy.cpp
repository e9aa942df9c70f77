// Searches with integer key values on all-integer indexes.
//
// Once an index has been searched often enough under one change count, its
// searches bisect a copy of the keys (per index position the key values,
// and apart the number of the record there) instead of reading two places
// in the records at every step. Every change made through the dictionary
// starts a new count, so the copy always holds what the dictionary wrote.
// A record can still be changed behind the dictionary, through an address
// it handed out; so each landing is checked against the records: at the
// landing and the position before it, the index column and the key values
// must be what the copy holds. When they are not, the copy is dropped and
// the search goes over the records. A landing that passes is one the
// records bear out (the entry landed on stands to the key as the mode
// asks), and as long as the index stays in key order it is the landing of
// the search over the records itself. A copy found in key order when made
// is searched for the first entry at or above the key directly (where the
// bisection and its walks end in key order); ne, and a copy out of order,
// take the bisection itself. In a sealed record type (see cdataict::seal)
// only the records whose addresses the owner reported handing on can have
// changed behind the dictionary: a landing is checked against the records
// only beside one of them, and not at all while there is none.
#include <bit>
#include <cstdint>
#include <new>

#include "recol/dataict_cache.h"
#include "recol/dataict_landing.h"

namespace crecol {

namespace {

using keyord::keyorder_t;
using keyord::loadi32;
using keyord::xcol_t;

// Searches under one change count before the copy is made: at least 4, and
// for larger types about as many as it takes the searches over the records
// to read what the copy reads once (two places per step, log2 n steps).
int copyafter(int n) noexcept {
    const int steps = std::bit_width(static_cast<unsigned>(n));
    const int each = n / (2 * (steps > 0 ? steps : 1));
    return each > 4 ? each : 4;
}

// The first of the n positions for which before(q) is false, before(q)
// being true on a leading run of positions and false after it (n >= 1);
// the key copy's entries lie stride values apart from keys. The steps
// choose without branching. The record number of the landing is read
// right after it (for the check and the fetch): over the last few hundred
// positions each step also fetches the record numbers beside the places
// the next step may look at, so that the line the landing needs is on its
// way while the keys are still being compared, and once the range is down
// to a few positions those beside its ends are fetched.
template <class Before>
inline int bound(int n, const std::int32_t* keys, int stride, const std::int32_t* recs,
                 Before&& before) noexcept {
    int base = 0, len = n;
    while (len > 16) {
        const int half = len / 2;
        // Both places the next step may look at are fetched meanwhile,
        // near the end with their record numbers.
        const int next = (len - half) / 2;
        __builtin_prefetch(keys + static_cast<std::int64_t>(base + next) * stride);
        __builtin_prefetch(keys + static_cast<std::int64_t>(base + half + next) * stride);
        if (len <= 512) {
            __builtin_prefetch(recs + base + next);
            __builtin_prefetch(recs + base + half + next);
        }
        base = before(base + half) ? base + half : base;
        len -= half;
    }
    __builtin_prefetch(recs + base);
    __builtin_prefetch(recs + base + len);
    while (len > 1) {
        const int half = len / 2;
        base = before(base + half) ? base + half : base;
        len -= half;
    }
    return base + (before(base) ? 1 : 0);
}

}  // namespace

// Every index position must name a record of the type (one that does not
// compares equal to every key, which the copy cannot hold).
bool cdataict::keycache_t::makecopy(int n, const char* data, std::int64_t es) noexcept {
    dropkeys();
    const std::size_t ns = static_cast<std::size_t>(order.nseg);
    keys = new (std::nothrow) std::int32_t[static_cast<std::size_t>(n) * ns];
    recs = keys ? new (std::nothrow) std::int32_t[static_cast<std::size_t>(n)] : nullptr;
    for (int q = 0; recs && q < n; ++q) {
        const int rn = x.has ? x.get(data + q * es) : q;
        if (rn < 0 || rn >= n) break;
        std::int32_t* e = keys + q * ns;
        for (std::size_t i = 0; i < ns; ++i) e[i] = loadi32(data + rn * es + order.seg[i].recoff);
        recs[q] = rn;
        keysn = q + 1;
    }
    if (keysn != n) {
        dropkeys();
        return false;
    }
    keysorted = true;
    for (int q = 1; keysorted && q < n; ++q) {
        const std::int32_t* a = keys + (q - 1) * ns;
        const std::int32_t* b = a + ns;
        int c = 0;
        for (std::size_t i = 0; i < ns && c == 0; ++i)
            c = ((b[i] > a[i]) - (b[i] < a[i])) * order.seg[i].sign;
        keysorted = c >= 0;
    }
    return true;
}

int cdataict::intsearch(keycache_t* kc, const std::int32_t* ints, int n, int mode, const char* data,
                        std::int64_t es, int* rnout, const std::uint64_t* exposed) noexcept {
    if (rnout) *rnout = -1;
    const keyorder_t& order = kc->order;
    const xcol_t& xc = kc->x;
    const int ns = order.nseg;
    if (kc->keysgen != gen_ || (kc->keys && kc->keysn != n)) {
        kc->dropkeys();
        kc->keysbad = false;
        kc->keysgen = gen_;
        kc->uses = 0;
    }
    if (!kc->keys && !kc->keysbad && ++kc->uses >= copyafter(n)) kc->keysbad = !kc->makecopy(n, data, es);
    if (kc->keys) {
        const std::int32_t* keys = kc->keys;
        const std::int32_t* recs = kc->recs;
        int p, at;
        if (kc->keysorted && mode != 5) {
            // In key order the bisection and its walks land on the first
            // entry at or above the key (lt, eq, ge) or above it (le, gt):
            // found here directly, as the position at.
            const bool above = mode == 1 || mode == 4;
            if (ns == 1) {
                // Descending: ~v orders the values the other way round.
                const std::int32_t m = order.seg[0].sign > 0 ? 0 : -1;
                const std::int32_t km = ints[0] ^ m;
                at = above ? bound(n, keys, 1, recs, [&](int q) { return (keys[q] ^ m) <= km; })
                           : bound(n, keys, 1, recs, [&](int q) { return (keys[q] ^ m) < km; });
            } else {
                auto copycmp = [&](int q) {
                    const std::int32_t* e = keys + static_cast<std::int64_t>(q) * ns;
                    int c = 0;
                    for (int i = 0; i < ns && c == 0; ++i)
                        c = ((ints[i] > e[i]) - (ints[i] < e[i])) * order.seg[i].sign;
                    return c;
                };
                at = above ? bound(n, keys, ns, recs, [&](int q) { return copycmp(q) >= 0; })
                           : bound(n, keys, ns, recs, [&](int q) { return copycmp(q) > 0; });
            }
            if (mode <= 1) {
                p = at - 1;
            } else if (mode == 2) {
                bool eq = at < n;
                const std::int32_t* e = keys + static_cast<std::int64_t>(at) * ns;
                for (int i = 0; eq && i < ns; ++i) eq = e[i] == ints[i];
                p = eq ? at : -1;
            } else {
                p = at;
            }
        } else {
            // Once the range is down to a few positions, the record numbers
            // that the check below reads are fetched.
            bool fetched = false;
            auto near = [&](int lo, int hi) {
                if (!fetched && hi - lo <= 16) {
                    fetched = true;
                    __builtin_prefetch(recs + lo);
                    __builtin_prefetch(recs + hi - 1);
                }
            };
            keyord::bisected_t b;
            if (ns == 1) {
                const std::int32_t k0 = ints[0];
                const int up = order.seg[0].sign;
                auto copycmp = [&](int q) {
                    const std::int32_t v = keys[q];
                    return ((k0 > v) - (k0 < v)) * up;
                };
                b = keyord::bisect(n, copycmp, near);
                p = keyord::walk(n, mode, b, copycmp);
            } else {
                auto copycmp = [&](int q) {
                    const std::int32_t* e = keys + static_cast<std::int64_t>(q) * ns;
                    int c = 0;
                    for (int i = 0; i < ns && c == 0; ++i)
                        c = ((ints[i] > e[i]) - (ints[i] < e[i])) * order.seg[i].sign;
                    return c;
                };
                b = keyord::bisect(n, copycmp, near);
                p = keyord::walk(n, mode, b, copycmp);
            }
            // The first position at or above the key (lt, le: past the
            // landing; a miss of eq or ne: where the bisection ended).
            at = p;
            if (mode == 0 || mode == 1)
                at = p + 1;
            else if ((mode == 2 || mode == 5) && p < 0)
                at = b.lo;
        }
        // In a sealed record type, only a record whose address was handed on
        // can differ from the copy: the others need not be read, and while
        // none was handed on, nothing is.
        const std::uint64_t* bits = exposed ? exposed + 2 : nullptr;
        auto isexposed = [bits](std::int32_t r) { return (bits[r >> 6] >> (r & 63)) & 1; };
        const bool check = !exposed || exposed[1] != 0;
        std::int32_t diff = 0;
        if (check && ns == 1 && (!xc.has || xc.i32)) {
            // The same reads without a loop: a position missing at either
            // end is stood in for by the other one (n >= 1). The reads of
            // both positions are independent of each other (the record
            // numbers come from the copy), so that they overlap.
            const int q0 = at > 0 ? at - 1 : at, q1 = at < n ? at : at - 1;
            const std::int32_t r0 = recs[q0], r1 = recs[q1];
            if (!bits || isexposed(r0) | isexposed(r1) | (xc.has && (isexposed(q0) | isexposed(q1)))) {
                const int koff = order.seg[0].recoff;
                diff =
                    (loadi32(data + r0 * es + koff) ^ keys[q0]) | (loadi32(data + r1 * es + koff) ^ keys[q1]);
                if (xc.has)
                    diff |= (loadi32(data + q0 * es + xc.off) ^ r0) | (loadi32(data + q1 * es + xc.off) ^ r1);
            }
        } else if (check) {
            for (int q = at - 1; q <= at; ++q) {
                if (q < 0 || q >= n) continue;
                const std::int32_t rn = recs[q];
                if (bits && !isexposed(rn) && (!xc.has || !isexposed(q))) continue;
                if (xc.has) diff |= (xc.i32 ? loadi32(data + q * es + xc.off) : xc.get(data + q * es)) ^ rn;
                const char* rec = data + rn * es;
                const std::int32_t* e = keys + static_cast<std::int64_t>(q) * ns;
                for (int j = 0; j < ns; ++j) diff |= loadi32(rec + order.seg[j].recoff) ^ e[j];
            }
        }
        if (diff == 0) {
            // The record number beside a landing inside the index, as the
            // check found it in the records.
            if (rnout && p >= 0 && p < n) *rnout = recs[p];
            return p;
        }
        // A record changed behind the copy: none until the next change
        // made through the dictionary.
        kc->dropkeys();
        kc->keysbad = true;
    }
    // The search over the records themselves.
    return keyord::landing(n, mode, [&](int q) {
        int rn = q;
        if (xc.has) {
            rn = xc.get(data + q * es);
            if (rn < 0 || rn >= n) return 0;
        }
        return order.intsrec(ints, data + rn * es);
    });
}

}  // namespace crecol
