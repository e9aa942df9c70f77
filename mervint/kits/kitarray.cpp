// The array kit "evk-array": arrays, the iterator, the slice sort and the
// forward search, with the registry of live arrays.
#include "kits/kitarray.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

#include "expr/kits/kitargs.h"
#include "streams/gsort.h"
#include "textutil/dlog.h"

namespace mxkits {

namespace {

using cev::kitargs::at;
using ckv::cv_t;
using ckv::kv_t;

// Live arrays and the serial each got when made: a block freed and made
// again at the same address is a different array.
std::unordered_map<const void*, unsigned>& registry() {
    // Never destroyed: arrays a program did not delete stay reachable.
    static auto* live = new std::unordered_map<const void*, unsigned>;
    // The map is made on the first call, so the registry does not depend on the order in which
    // static objects are made.
    return *live;
}
// Raised before use, so the first array gets 1 and serialof can answer 0 for an address that is
// not registered.
unsigned gSerial = 0;

// Only the address is looked up and the array is not read, so ar may point to a block that has
// already been freed.
unsigned serialof(const evkarray_t* ar) noexcept {
    auto& live = registry();
    const auto it = live.find(ar);
    return it == live.end() ? 0 : it->second;
}

// A number: an SN, a DA or a truncated SR.
bool num(const kv_t* v, int* out) noexcept { return cev::kitargs::integer(v, out); }

// Turns an argument into an array only if it holds a pointer that is registered. A deleted array
// or a foreign pointer becomes null here, before any of its fields are read.
evkarray_t* handle(const kv_t* v) noexcept {
    return v && v->kind == KV_KPD ? arlive(v->payload.pd) : nullptr;
}

// Exchanges the raw bytes, so no constructor, destructor or assignment of kv_t runs and whatever
// the values hold simply changes places.
void swapkv(kv_t* x, kv_t* y) noexcept {
    alignas(kv_t) unsigned char t[sizeof(kv_t)];
    std::memcpy(t, static_cast<void*>(x), sizeof(kv_t));
    std::memcpy(static_cast<void*>(x), static_cast<const void*>(y), sizeof(kv_t));
    std::memcpy(static_cast<void*>(y), t, sizeof(kv_t));
}

// The element offset of the indexes in a[1 ..]; used[k] is raised for each
// index accepted when raise is set. -1 for a bad index.
std::int64_t offsetof_args(evkarray_t* ar, const cv_t* a, bool raise) noexcept {
    std::int64_t off = 0;
    // Index k is weighted by mul[k]. With dim {2, 3} and mul {3, 1}, the indexes 1 and 2 give 1*3
    // + 2*1 = 5, the last of six elements. An array without dimensions skips the loop and has the
    // one offset 0.
    for (int k = 0; k < ar->ndim; ++k) {
        int i;
        if (!num(at(a, k + 1), &i) || i < 0 || i >= ar->dim[k]) return -1;
        if (raise && ar->used[k] < i + 1) ar->used[k] = i + 1;
        off += static_cast<std::int64_t>(i) * ar->mul[k];
    }
    return off;
}

// ---- iteration groups --------------------------------------------------------------
struct group {
    // A range of index values, end exclusive, used by both the iteration and the sort. The fields
    // have 64 bits because from + count * step, built from 32-bit numbers, can exceed 32 bits.
    // Only the iteration uses cur.
    std::int64_t from;
    std::int64_t end;
    std::int64_t step;
    int reverse;
    std::int64_t cur;
};
struct iterctx {
    group g[kArDims];
    int n;
};
// The iteration whose block is running, or null. It points to a context on the stack of ariter,
// which puts the earlier pointer back when it ends, so iterations can nest.
iterctx* gIter = nullptr;

// ---- the sort ----------------------------------------------------------------------
struct sortctx {
    evkarray_t* ar;
    unsigned serial;
    int key;
    int ascending;
    std::int32_t block;
    // The two positions along the key dimension now being compared; the block reads them through
    // arsortvalindex and arsortrefindex.
    int first;
    int second;
    group g[kArDims];
    cev::cex* m;
    int dead;  // the block deleted the array
};
// Set only while a comparison block runs, and put back afterwards, so a sort started inside a
// block does not disturb the outer one.
sortctx* gSort = nullptr;

// The address alone is not enough: the block may delete the array and create another at the same
// place, which the serial reveals. Once dead is set it stays set for the rest of the sort.
bool sortalive(sortctx* c) noexcept {
    if (!c->dead && (arlive(c->ar) != c->ar || serialof(c->ar) != c->serial)) c->dead = 1;
    return !c->dead;
}

// Asks the block to compare positions i and j, reduces its number to -1, 0 or 1, and turns the
// sign for a descending sort. An answer that is not an SN counts as equal. When the array is gone
// every pair counts as equal and the block is not called again, so gsort can finish without
// touching freed memory.
int sortcompare(void* user, int i, int j, int) {
    auto* c = static_cast<sortctx*>(user);
    if (!sortalive(c)) return 0;
    sortctx* prev = gSort;
    c->first = i;
    c->second = j;
    gSort = c;
    kv_t v;
    c->m->callvalue(&v, c->block, 0);
    gSort = prev;
    int out = 0;
    if (v.kind == KV_KSN) out = v.payload.sn < 0 ? -1 : v.payload.sn > 0 ? 1 : 0;
    return c->ascending ? out : -out;
}

// Calls fn(base offset) for every combination of the other dimensions'
// indexes within their ranges, the last dimension varying fastest.
template <class F>
void eachother(sortctx* c, F fn) {
    // Base offsets leave out the key dimension; the caller adds its own position times mul[key].
    // With dim {2, 3} and key 0 the bases are 0, 1 and 2, so swapping positions 0 and 1 exchanges
    // elements 0 and 3, 1 and 4, 2 and 5. fn runs before any range is tested, so each range must
    // hold at least one index; arsort checks that.
    evkarray_t* ar = c->ar;
    std::int64_t idx[kArDims];
    for (int d = 0; d < ar->ndim; ++d) idx[d] = c->g[d].from;
    for (;;) {
        std::int64_t base = 0;
        for (int d = 0; d < ar->ndim; ++d)
            if (d != c->key) base += idx[d] * ar->mul[d];
        fn(base);
        int d = ar->ndim - 1;
        // Counts up like an odometer: a dimension that reaches its end returns to its start and
        // carries into the one before it. With the key as the only dimension, d drops to -1 at
        // once and fn has run a single time.
        for (; d >= 0; --d) {
            if (d == c->key) continue;
            if (++idx[d] < c->g[d].end) break;
            idx[d] = c->g[d].from;
        }
        if (d < 0) return;
    }
}

// Exchanges whole slices, not single elements: everything within the ranges at position i trades
// places with its counterpart at j.
int sortswap(void* user, int i, int j, int) {
    auto* c = static_cast<sortctx*>(user);
    if (!sortalive(c)) return 0;
    const std::int64_t km = c->ar->mul[c->key];
    kv_t* data = c->ar->data;
    eachother(c, [&](std::int64_t base) { swapkv(data + base + i * km, data + base + j * km); });
    return 0;
}

// Two swaps make the rotation: x receives the slice from y, y the one from z, and z the one from
// x.
int sortrotate(void* user, int x, int y, int z, int) {
    auto* c = static_cast<sortctx*>(user);
    if (!sortalive(c)) return 0;
    const std::int64_t km = c->ar->mul[c->key];
    kv_t* data = c->ar->data;
    eachother(c, [&](std::int64_t base) {
        swapkv(data + base + x * km, data + base + y * km);
        swapkv(data + base + y * km, data + base + z * km);
    });
    return 0;
}

// "mult %d, ndim %d, dim{ 2, 3 }, mul{ 3, 1 }"; "null" for no array.
void dumparray(char* buf, std::size_t size, const evkarray_t* ar) {
    if (!ar) {
        std::snprintf(buf, size, "null");
        return;
    }
    // snprintf answers the length it wanted, which may exceed the buffer. Each later write
    // therefore first tests n < size, which also keeps size - n from wrapping around.
    std::size_t n =
        static_cast<std::size_t>(std::snprintf(buf, size, "mult %d, ndim %d, dim{", ar->count, ar->ndim));
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && n < size) n += static_cast<std::size_t>(std::snprintf(buf + n, size - n, ", mul{"));
        for (int d = 0; d < ar->ndim && n < size; ++d)
            n += static_cast<std::size_t>(
                std::snprintf(buf + n, size - n, "%s%d", d ? ", " : " ", pass ? ar->mul[d] : ar->dim[d]));
        if (n < size) n += static_cast<std::size_t>(std::snprintf(buf + n, size - n, " }"));
    }
}

// ---- the search --------------------------------------------------------------------
struct frtoctx {
    // ref stays fixed during a search while val moves forward step by step.
    std::int64_t ref;
    std::int64_t val;
};
frtoctx* gFrto = nullptr;

std::int32_t clamp32(std::int64_t v) noexcept {
    return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(v);
}

}  // namespace

// h is compared with the registered addresses and not dereferenced, so any pointer value may be
// passed.
evkarray_t* arlive(const void* h) noexcept {
    if (!h) return nullptr;
    auto& live = registry();
    return live.find(h) != live.end() ? static_cast<evkarray_t*>(const_cast<void*>(h)) : nullptr;
}

namespace ark {

// The result is a null pointer until the array is complete, so each early return answers null.
// Sizes are read up to the first argument that is not a number, and a size below 1 becomes 1. No
// sizes at all give an array of one element with no dimensions.
int arcreate(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    r->setpd_pd(nullptr);
    int dims[kArDims + 1];
    int n = 0;
    for (int i = 0; i < a->count; ++i) {
        int s;
        if (!num(&a->items[i], &s)) break;
        if (n == kArDims) return 0;  // more than 20 sizes
        dims[n++] = s < 1 ? 1 : s;
    }
    std::int64_t count = 1;
    for (int d = 0; d < n; ++d) {
        count *= dims[d];
        // Tested after each factor, so an oversized product is refused before the next size
        // multiplies it further.
        if (count > kArMaxCount) return 0;
    }
    const std::size_t bytes = sizeof(evkarray_t) + static_cast<std::size_t>(count) * sizeof(kv_t);
    // Header and elements share one block, so a single free releases both. The zeroed memory also
    // starts the used counts at 0.
    void* block = std::calloc(1, bytes);
    if (!block) return 0;
    auto* ar = static_cast<evkarray_t*>(block);
    ar->ndim = n;
    // Runs from the last dimension backwards, as each multiplier needs the one after it: sizes 2,
    // 3, 4 give mul 12, 4, 1 and a count of 24.
    for (int d = n - 1; d >= 0; --d) {
        ar->dim[d] = dims[d];
        ar->mul[d] = d == n - 1 ? 1 : ar->dim[d + 1] * ar->mul[d + 1];
    }
    ar->count = static_cast<std::int32_t>(count);
    ar->data = reinterpret_cast<kv_t*>(static_cast<unsigned char*>(block) + sizeof(evkarray_t));
    for (std::int32_t i = 0; i < ar->count; ++i) new (ar->data + i) kv_t();
    registry()[ar] = ++gSerial;
    r->setpd_pd(ar);
    return 0;
}

int ardelete(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    r->setsn_si(0);
    evkarray_t* ar = handle(at(a, 0));
    if (!ar) return 0;
    // Taken off the registry before the elements are destroyed, so from here on arlive refuses the
    // address.
    registry().erase(ar);
    for (std::int32_t i = 0; i < ar->count; ++i) ar->data[i].~kv_t();
    std::free(ar);
    return 0;
}

// Expects the array, one index per dimension and then the value, hence ndim + 2 arguments. The
// answer stays -1 unless the value was stored.
int arset(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    r->setsn_si(-1);
    evkarray_t* ar = handle(at(a, 0));
    if (!ar || a->count != ar->ndim + 2) return 0;
    const std::int64_t off = offsetof_args(ar, a, true);
    if (off < 0) return 0;
    ar->data[off] = a->items[a->count - 1];
    r->setsn_si(0);
    return 0;
}

// A wrong argument count or a bad index leaves the result as setnu made it. Reading does not raise
// the used counts.
int arget(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    r->setnu();
    evkarray_t* ar = handle(at(a, 0));
    if (!ar || a->count != ar->ndim + 1) return 0;
    const std::int64_t off = offsetof_args(ar, a, false);
    if (off >= 0) *r = ar->data[off];
    return 0;
}

// With the array alone it answers the number of dimensions; with a dimension number, counted from
// 0, the size of that dimension; otherwise -1.
int arnel(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    r->setsn_si(-1);
    evkarray_t* ar = handle(at(a, 0));
    if (!ar) return 0;
    if (a->count == 1) {
        r->setsn_si(ar->ndim);
        return 0;
    }
    int d;
    if (num(at(a, 1), &d) && d >= 0 && d < ar->ndim) r->setsn_si(ar->dim[d]);
    return 0;
}

// Answers the used count of a dimension, one more than the highest index arset has accepted there,
// so 0 for a fresh array. A third argument replaces the count first, and the new one is answered.
int armax(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    r->setsn_si(-1);
    evkarray_t* ar = handle(at(a, 0));
    int d;
    if (!ar || !num(at(a, 1), &d) || d < 0 || d >= ar->ndim) return 0;
    if (a->count >= 3) {
        int v;
        if (!num(at(a, 2), &v)) return 0;
        ar->used[d] = v;
    }
    r->setsn_si(ar->used[d]);
    return 0;
}

// The arguments are the block and then four numbers per group: from, count, step and reverse. Any
// other shape, or too many groups, answers an error value before the block runs.
int ariter(kv_t* r, cv_t* a, cv_t*, cev::cex* m) {
    int block;
    if (!num(at(a, 0), &block) || (a->count - 1) % 4 != 0 || (a->count - 1) / 4 > kArDims) {
        r->seter();
        return 0;
    }
    iterctx ctx{};
    ctx.n = (a->count - 1) / 4;
    bool runs = true;
    for (int k = 0; k < ctx.n; ++k) {
        int v[4];
        for (int j = 0; j < 4; ++j)
            if (!num(at(a, 1 + 4 * k + j), &v[j])) v[j] = 0;
        group& g = ctx.g[k];
        g.from = v[0];
        g.step = v[2];
        // From 2, count 3, step 5 gives end 17 and the values 2, 7, 12; reversed it starts at 17 -
        // 5 = 12 and goes down to 2. A count or step of 0 makes end equal from, and one such empty
        // group keeps the whole iteration from running.
        g.end = g.from + static_cast<std::int64_t>(v[1]) * g.step;
        g.reverse = v[3];
        g.cur = g.reverse ? g.end - g.step : g.from;
        if (g.cur < g.from || g.cur >= g.end) runs = false;
    }
    iterctx* prev = gIter;
    gIter = &ctx;
    r->setsn_si(0);
    while (runs) {
        m->callvalue(r, block, 0);
        // Anything but the number 0 from the block ends the iteration, and that value remains as
        // the answer of ariter.
        if (r->kind != KV_KSN || r->payload.sn != 0) break;
        // The last group moves fastest; a group that runs out returns to its first value and the
        // one before it advances. Without groups k starts at -1, so the block runs just once.
        int k = ctx.n - 1;
        for (; k >= 0; --k) {
            group& g = ctx.g[k];
            if (!g.reverse) {
                g.cur += g.step;
                if (g.cur < g.end) break;
                g.cur = g.from;
            } else {
                g.cur -= g.step;
                if (g.cur >= g.from) break;
                g.cur = g.end - g.step;
            }
        }
        if (k < 0) break;  // carry out of the first group, or no groups
    }
    gIter = prev;
    return 0;
}

// Groups are numbered from 0 in argument order. Outside an iteration, or for a number with no
// group, the answer is -1.
int ariterindex(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    int d;
    if (gIter && num(at(a, 0), &d) && d >= 0 && d < gIter->n)
        r->setsn_si(clamp32(gIter->g[d].cur));
    else
        r->setsn_si(-1);
    return 0;
}

// The arguments are the array, the key dimension, the direction, the comparison block and then
// from and count for each dimension. The answer is 0 whether or not anything was sorted.
int arsort(kv_t* r, cv_t* a, cv_t*, cev::cex* m) {
    r->setsn_si(0);
    const bool log = tu::dlog_on() != 0;
    char abuf[64];
    char ebuf[400];
    char dump[600];
    if (log) {
        std::snprintf(abuf, sizeof abuf, "{ count %d }", a->count);
        dlogentr("evk.array.sort cv %s, ex %s", abuf, m->vis(ebuf));
    }
    sortctx c{};
    c.m = m;
    c.ar = handle(at(a, 0));
    bool ok = c.ar && num(at(a, 1), &c.key) && c.key >= 0 && c.key < c.ar->ndim &&
              num(at(a, 2), &c.ascending) && num(at(a, 3), &c.block) && a->count == 4 + 2 * c.ar->ndim;
    if (log) {
        dumparray(dump, sizeof dump, c.ar);
        dlog("ar %s, keycol %d, asc %d, bloc %d, ok %s", dump, c.key, c.ascending, c.block,
             ok ? "OK" : "*NOK");
    }
    if (ok) {
        const int asc = c.ascending;
        // The listed codes mean ascending and any other number descending; from here on the field
        // is only 1 or 0.
        c.ascending = asc == 97 || asc == 65 || asc == 1 || asc == 2 || asc == 43 || asc == 62 ? 1 : 0;
        if (log) dlog("ar %s, keycol %d, asc %d, bloc %d, ok %s", dump, c.key, c.ascending, c.block, "OK");
        for (int d = 0; d < c.ar->ndim && ok; ++d) {
            int from, count;
            if (!num(at(a, 4 + 2 * d), &from) || !num(at(a, 5 + 2 * d), &count)) {
                ok = false;
                break;
            }
            group& g = c.g[d];
            g.from = from;
            g.end = static_cast<std::int64_t>(from) + count;
            g.step = 1;
            g.reverse = 0;
            // For a dimension of size 3, from 1 with count 2 ends at 3 and passes, while from 2
            // with count 2 ends at 4 and is refused. Empty ranges are refused as well, since
            // eachother relies on that.
            ok = g.from >= 0 && g.from < g.end && g.end <= c.ar->dim[d];
            if (log)
                dlog("ftd[%d]= { %d, %d, %d, %d }: %s", d, from, clamp32(g.end), 1, 0, ok ? "OK" : "*NOK*");
        }
        if (log) dlog("ok %d", ok ? 1 : 0);
    }
    if (ok) {
        if (log)
            dlog("ar %s, keycol %d, arc %s, bloc %d, ftd @", dump, c.key, c.ascending ? "ASC" : "DSC",
                 c.block);
        // Noted before the first comparison, so that sortalive has the serial of the array the
        // sort began with.
        c.serial = serialof(c.ar);
        const group& kg = c.g[c.key];
        gsort(&c, static_cast<int>(kg.from), static_cast<int>(kg.end - kg.from), 1, sortcompare, sortswap,
              sortrotate);
    }
    if (log) dlogquit("evk.array.sort");
    return 0;
}

int arsortvalindex(kv_t* r, cv_t*, cv_t*, cev::cex*) {
    r->setsn_si(gSort ? gSort->first : -1);
    return 0;
}

int arsortrefindex(kv_t* r, cv_t*, cv_t*, cev::cex*) {
    r->setsn_si(gSort ? gSort->second : -1);
    return 0;
}

// Takes from, to, step, ref and the block, and looks for the first value after ref at which the
// block answers something other than 0. A ref below from is answered as it is; a ref at or past to
// answers from - step.
int frto(kv_t* r, cv_t* a, cv_t*, cev::cex* m) {
    int v[5];
    for (int i = 0; i < 5; ++i)
        if (!num(at(a, i), &v[i])) {
            r->setsn_si(-1);
            return 0;
        }
    const std::int64_t from = v[0], to = v[1], step = v[2], ref = v[3];
    if (step <= 0) {
        r->setsn_si(-1);
        return 0;
    }
    if (ref < from) {
        r->setsn_si(v[3]);
        return 0;
    }
    if (ref >= to) {
        r->setsn_si(clamp32(from - step));
        return 0;
    }
    // The search begins one step after ref. With to 10, step 2 and ref 4 the block is asked about
    // 6 and 8; if it answers 0 both times, the result is 10, so a result of to or more means
    // nothing was found.
    frtoctx ctx{ref, ref + step};
    while (ctx.val < to) {
        frtoctx* prev = gFrto;
        gFrto = &ctx;
        kv_t out;
        m->callvalue(&out, v[4], 0);
        gFrto = prev;
        if (out.kind != KV_KSN || out.payload.sn != 0) break;
        ctx.val += step;
    }
    r->setsn_si(clamp32(ctx.val));
    return 0;
}

// Gives the block the starting value of the innermost running search, or -1 when no search is
// running.
int frto_ref(kv_t* r, cv_t*, cv_t*, cev::cex*) {
    r->setsn_si(gFrto ? clamp32(gFrto->ref) : -1);
    return 0;
}

// Gives the block the value now being tried, which changes from call to call while frto_ref stays
// the same.
int frto_val(kv_t* r, cv_t*, cv_t*, cev::cex*) {
    r->setsn_si(gFrto ? clamp32(gFrto->val) : -1);
    return 0;
}

}  // namespace ark

}  // namespace mxkits
