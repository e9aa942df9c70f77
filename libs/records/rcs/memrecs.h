#pragma once
// memrecs: the 24-byte records (fields/fvrec.h) of a store that keeps them
// in one memory block (chfv::cbase::recblock: the memory vectors of
// fields/fvm.h) read and written where they lie, for table operations that
// copy or compare many cells. Only records below the vector's count are
// handed out; anything else (another kind of store, an index outside, a
// cell that needs the store's own handling) is left to the store.
#include <cstdint>
#include <cstring>

#include "fields/fv.h"
#include "fields/fvrec.h"
#include "rcs/rcs.h"

namespace crcs {

struct memrecs {
    unsigned char* base = nullptr;
    std::int64_t nf = 0;

    // Empty for a null store or one that hands out no record block.
    explicit memrecs(chfv::cbase* fv) noexcept;
    bool ok() const noexcept { return base != nullptr; }
    // Re-reads the count (after an operation of the store may have grown it).
    void recount(chfv::cbase* fv) noexcept;
    bool has(std::int64_t i) const noexcept { return base && i >= 0 && i < nf; }
    // The bytes of record i (has(i)).
    unsigned char* at(std::int64_t i) const noexcept {
        return base + i * static_cast<std::int64_t>(sizeof(chfvkv::rec_t));
    }
    // Record i (has(i)).
    chfvkv::rec_t get(std::int64_t i) const noexcept {
        chfvkv::rec_t r;
        std::memcpy(&r, base + i * static_cast<std::int64_t>(sizeof r), sizeof r);
        return r;
    }
    void put(std::int64_t i, const chfvkv::rec_t& r) noexcept {
        std::memcpy(base + i * static_cast<std::int64_t>(sizeof r), &r, sizeof r);
    }
};

// Cell (sr, sc) of table s set into cell (dr, dc) of table d as the record
// that reading and setting its value would write, when the source record is
// a scalar one inside its store and the destination cell lies inside d (and
// its store): true. Otherwise nothing is done and false: the caller reads
// and sets the value.
inline bool copydirect(const memrecs& ms, const cbase* s, int sr, int sc, memrecs& md, const cbase* d, int dr,
                       int dc) noexcept {
    if (dr < 0 || dc < 0 || dr >= d->rows() || dc >= d->cols()) return false;
    const std::int64_t from = s->cellndx(sr, sc), to = d->cellndx(dr, dc);
    if (!ms.has(from) || !md.has(to)) return false;
    return chfvkv::recnormalbytes(md.at(to), ms.at(from)) == 0;
}

// copyblockx (rcs/rcs.h) with the stores' records already taken: ms of
// src's store, md of dst's (md is re-counted as the destination grows).
int copyblockm(cbase* dst, int dstrow, int dstcol, cbase* src, int srcrow, int srccol, int rows, int cols,
               const memrecs& ms, memrecs& md) noexcept;

}  // namespace crcs
