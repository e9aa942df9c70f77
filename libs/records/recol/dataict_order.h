#pragma once
// The key order of a record dictionary's index, shared by the index sort
// and the key searches (internal to the record dictionary).
#include <cstdint>
#include <cstring>
#include <typeinfo>

#include "recol/schema.h"
#include "types/tyctype.h"

namespace crecol::keyord {

// Segments compared per index (an index line holds at most 19).
constexpr int kMaxSegs = 64;

// 1 when the descriptor's elements are plain 32-bit signed integers that it
// compares as such and reads back unchanged by mgetsi, whatever the module:
// "si" and "sl", and forwarding descriptors whose target is one of them.
inline bool isint32(const ctymod::cty* d) noexcept {
    for (int hop = 0; d && hop < 8; ++hop) {
        const std::type_info& t = typeid(*d);
        if (t == typeid(ctymod::ctysi) || t == typeid(ctymod::ctysl)) return true;
        if (t != typeid(ctymod::ctyredir)) return false;
        const ctymod::cty* next = static_cast<const ctymod::ctyredir*>(d)->resolve();
        if (next == d) return false;
        d = next;
    }
    return false;
}

inline std::int32_t loadi32(const char* p) noexcept {
    std::int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline int cmpi32(std::int32_t a, std::int32_t b) noexcept { return a < b ? -1 : (b < a ? 1 : 0); }

struct segcmp_t {
    const ctymod::cty* d;
    ctymod::cmawpm m;
    int recoff;  // the element's offset in a record
    int keyoff;  // the segment's offset in a packed key
    int sign;    // 1 ascending, -1 descending
    bool i32;    // compared directly as 32-bit signed integers
};

// The key order of one index, ready for many comparisons.
struct keyorder_t {
    int nseg = 0;
    bool allint = false;  // every segment is compared directly
    segcmp_t seg[kMaxSegs];

    void load(const cschema& s, int nd, bool fast) noexcept {
        const cschema::ndxdesc_t* x = s.ndxat(nd);
        nseg = 0;
        allint = false;
        if (!x) return;
        for (int i = x->frseg; i < x->toseg && nseg < kMaxSegs; ++i) {
            const cschema::segdesc_t* g = s.segat(i);
            const cschema::coldesc_t* c = g ? s.colat(g->colno) : nullptr;
            if (!c) continue;
            segcmp_t& e = seg[nseg++];
            e.d = s.typty(c->ty);
            e.m = s.colmod(g->colno);
            e.recoff = c->base + g->subcolno * c->elsize;
            e.keyoff = g->base;
            e.sign = (g->asc != 0) == (x->asc != 0) ? 1 : -1;
            e.i32 = fast && isint32(e.d);
            if (!e.d) --nseg;
        }
        allint = nseg > 0;
        for (int i = 0; i < nseg; ++i) allint = allint && seg[i].i32;
    }
    int records(const char* a, const char* b) const noexcept {
        for (int i = 0; i < nseg; ++i) {
            const segcmp_t& e = seg[i];
            const int r = e.i32 ? cmpi32(loadi32(a + e.recoff), loadi32(b + e.recoff))
                                : e.d->compare(&e.m, a + e.recoff, b + e.recoff);
            if (r) return r * e.sign;
        }
        return 0;
    }
    // Positive when the key lies above the record.
    int keyrec(const char* key, const char* rec) const noexcept {
        for (int i = 0; i < nseg; ++i) {
            const segcmp_t& e = seg[i];
            const int r = e.i32 ? cmpi32(loadi32(key + e.keyoff), loadi32(rec + e.recoff))
                                : e.d->compare(&e.m, key + e.keyoff, rec + e.recoff);
            if (r) return r * e.sign;
        }
        return 0;
    }
    // The same with the key's segment values given as integers (allint).
    int intsrec(const std::int32_t* key, const char* rec) const noexcept {
        for (int i = 0; i < nseg; ++i) {
            const std::int32_t v = loadi32(rec + seg[i].recoff);
            if (key[i] != v) return key[i] < v ? -seg[i].sign : seg[i].sign;
        }
        return 0;
    }
};

// The index column of an index that keeps its order in the records.
struct xcol_t {
    bool has = false;  // the index names an index column
    const ctymod::cty* d = nullptr;
    ctymod::cmawpm m;
    int off = 0;
    bool i32 = false;

    void load(const cschema& s, int nd, bool fast) noexcept {
        const cschema::ndxdesc_t* x = s.ndxat(nd);
        const cschema::coldesc_t* c = x && x->colno >= 0 ? s.colat(x->colno) : nullptr;
        has = c != nullptr;
        d = c ? s.typty(c->ty) : nullptr;
        m = s.colmod(x ? x->colno : -1);
        off = c ? c->base + (x->subcolno > 0 ? x->subcolno : 0) * c->elsize : 0;
        i32 = fast && isint32(d);
    }
    // The record number that the record at rec holds; -1 without descriptor.
    int get(const char* rec) const noexcept {
        if (i32) return loadi32(rec + off);
        int v = -1;
        if (d) d->mgetsi(&m, &v, rec + off);
        return v;
    }
};

}  // namespace crecol::keyord
