#pragma once
// The key order a record dictionary keeps per index between searches, with
// the schema entries it was built from, and the integer key copy that
// searches on all-integer indexes bisect (internal to the dictionary).
#include <cstdint>

#include "recol/dataict.h"
#include "recol/dataict_order.h"

namespace crecol {

namespace keyord {

// The schema entries a key order is built from.
struct segsnap_t {
    cschema::segdesc_t seg;
    cschema::coldesc_t col;
    cschema::typdesc_t typ;
    int has;  // 1 segment, 2 column, 4 type entry present
};

}  // namespace keyord

struct cdataict::keycache_t {
    int fast = -1;  // the fast-path setting it was built under; -1 not built
    cschema::ndxdesc_t ndx;
    cschema::coldesc_t xcol;
    cschema::typdesc_t xtyp;
    int xhas = 0;
    int nraw = 0;
    keyord::segsnap_t raw[keyord::kMaxSegs];
    keyord::keyorder_t order;
    keyord::xcol_t x;
    // Every segment is an integer one with its own four key bytes inside
    // the key: integer arguments can be compared without packing a key.
    bool intargs = false;
    // The integer key copy of the records as they were at change count
    // keysgen, or null: per index position order.nseg key values, and apart
    // the number of the record there. Searches since that count; whether a
    // copy failed for it.
    std::int32_t* keys = nullptr;
    std::int32_t* recs = nullptr;
    int keysn = 0;
    std::uint32_t keysgen = 0;
    int uses = 0;
    bool keysbad = false;
    // The copy is in key order (each entry at or above the one before it):
    // searches other than ne then land on the first entry at or above the
    // key (or above it), which a bisection without three-way steps finds.
    bool keysorted = false;
    // The seal under which it was last found to match the schema (0 none).
    std::uint32_t trusted = 0;

    // Where the entries compared by same() lie, as found when built: the
    // table headers they were found through and the entries themselves
    // (null where there was none). While the headers are unchanged, the
    // same entries are found again, and comparing them in place gives the
    // answer of same() without looking them up.
    struct where_t {
        const void* base[4];  // index, segment, column, type tables
        std::int32_t max[4];
        const cschema::ndxdesc_t* ndx;
        const cschema::coldesc_t* xcol;
        const cschema::typdesc_t* xtyp;
        const cschema::segdesc_t* seg[keyord::kMaxSegs];
        const cschema::coldesc_t* col[keyord::kMaxSegs];
        const cschema::typdesc_t* typ[keyord::kMaxSegs];
    } where{};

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
    static bool fits(const cschema::ndxdesc_t* x) noexcept { return x->toseg - x->frseg <= keyord::kMaxSegs; }
    // Whether it was built from index nd of s as it is now.
    bool same(const cschema& s, int nd, int fastnow) const noexcept;
    // The same answer, comparing the entries where they were found while
    // the table headers are unchanged (else through same(), noting where
    // the entries lie now when they are unchanged).
    bool samenow(const cschema& s, int nd, int fastnow) noexcept;
    void locate(const cschema& s, int nd) noexcept;
    void build(const cschema& s, int nd, int fastnow) noexcept;
    // Makes the key copy of the n records at data (es bytes each); false
    // when it cannot be made.
    bool makecopy(int n, const char* data, std::int64_t es) noexcept;
};

}  // namespace crecol
