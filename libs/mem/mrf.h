#pragma once
// Counted memory blocks: zero-filled blocks of nel elements of elsize bytes
// with a hidden header in front of the user area (element count, element
// size, reference count; `ccaf` adds a serial number). Holders share a block
// by raising its count and give it up by lowering it; the last release frees
// it. One allocator serves the process: `gcaf`, reached through `gmrf`.
//
// On 64-bit the physical header is 16 bytes for both classes, so the user
// area is 16-aligned; the reference count is always the 32-bit word just
// before the user area. The statistics report the sizes of the original
// layout (aloc = nel x elsize + 16 under `ccaf`).
//
// Not thread-safe: counts and statistics are plain numbers.
#include <cstdint>

#include "textutil/logsink_fwd.h"

namespace cmrf {

// One row of the statistics: five running sums, kept as 64-bit integers
// (every figure summed is an int, so the sums are exact).
struct cstatrow {
    std::int64_t hits = 0;
    std::int64_t nel = 0;
    std::int64_t elsize = 0;
    std::int64_t size = 0;
    std::int64_t aloc = 0;

    constexpr cstatrow() noexcept = default;
    void clear() noexcept { hits = nel = elsize = size = aloc = 0; }
    // Sums one request into the row (no peaks or extremes).
    void add(int nel, int elsize, int bytes) noexcept;
};

// The statistics record of an allocator.
struct cstat {
    cstatrow create;
    cstatrow resize;
    cstatrow addref;
    cstatrow unlink;
    cstatrow offset;
    cstatrow losize;
    cstatrow hisize;

    // Bookkeeping of tallyheld, not statistics: xgen counts the changes of
    // the extreme columns; held is the block shape (nel, elsize) whose
    // figures were last found inside the extremes, at count heldgen, and
    // heldbytes its reported bytes. heldhits counts the added holders of
    // that shape not yet summed into addref.
    // Change the rows only through tally, tallyheld, settle and clear, and
    // read them through now.
    std::uint32_t xgen = 0;
    std::uint32_t heldgen = 0;
    std::uint64_t held = ~std::uint64_t{0};
    std::int64_t heldhits = 0;
    std::int32_t heldbytes = 0;

    constexpr cstat() noexcept = default;
    void clear() noexcept;
    // The row (one of this record's) with the holders still counted apart
    // summed in.
    cstatrow now(const cstatrow& row) const noexcept;
    // Sums the holders counted apart into addref.
    void settle() noexcept;
    // Twelve lines of a box table through the log sink; 0 (-1 without a sink).
    int dump(clxl::cbase* sink) const noexcept;
};

// Tallies one request into `row` of `st` and keeps the peaks (offset) and
// extremes (losize, hisize) of the record. Returns 0.
int tally(cstat* st, cstatrow* row, int nel, int elsize, int bytes) noexcept;

namespace detail {
// nel x elsize as the 32-bit product the statistics have always summed
// (wraps instead of overflowing).
constexpr std::int32_t product32(int nel, int elsize) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(nel) * static_cast<std::uint32_t>(elsize));
}
// The extreme columns: a column holding 0 counts as empty. Each answers
// whether the column changed.
constexpr bool lowest(std::int64_t& col, std::int64_t v) noexcept {
    if (!(v < col || col == 0) || col == v) return false;
    col = v;
    return true;
}
constexpr bool highest(std::int64_t& col, std::int64_t v) noexcept {
    if (!(v > col || col == 0) || col == v) return false;
    col = v;
    return true;
}
// The extremes part of tally: the live count and the request's figures.
// Counts a change of any column in xgen.
inline void extremes(cstat* st, int nel, int elsize, int bytes) noexcept {
    const std::int64_t live = st->create.hits - st->unlink.hits;
    const std::int64_t size = product32(nel, elsize);
    cstatrow& lo = st->losize;
    cstatrow& hi = st->hisize;
    bool changed = lowest(lo.hits, live);
    changed |= highest(hi.hits, live);
    changed |= lowest(lo.nel, nel);
    changed |= highest(hi.nel, nel);
    changed |= lowest(lo.elsize, elsize);
    changed |= highest(hi.elsize, elsize);
    changed |= lowest(lo.size, size);
    changed |= highest(hi.size, size);
    changed |= lowest(lo.aloc, bytes);
    changed |= highest(hi.aloc, bytes);
    if (changed) ++st->xgen;
}
}  // namespace detail

inline void cstatrow::add(int n, int e, int bytes) noexcept {
    hits += 1;
    nel += n;
    elsize += e;
    size += detail::product32(n, e);
    aloc += bytes;
}

// tally for an added holder of a block (the addref row of an allocator whose
// reported bytes follow from the block's shape), with the same result:
// - the peaks follow create minus unlink, which it leaves as they are and
//   every earlier tally already recorded, so they cannot change;
// - the live count is the one the last tally recorded, which changes no
//   extreme when recorded again;
// - the shape's figures change no extreme either when the same shape was
//   recorded last and no extreme has changed since (xgen), so the extremes
//   are only worked out for a new shape or after a change;
// - holders of that same shape (copies of one value, mostly) are only
//   counted: their sums are that count times the shape's figures and
//   bytes, added when the shape changes or the row is read.
inline int tallyheld(cstat* st, cstatrow* row, int nel, int elsize, int bytes) noexcept {
    if (!st || !row) return -1;
    const std::uint64_t shape =
        (std::uint64_t{static_cast<std::uint32_t>(nel)} << 32) | static_cast<std::uint32_t>(elsize);
    if (shape == st->held && st->heldgen == st->xgen) [[likely]] {
        if (row == &st->addref) [[likely]] {
            ++st->heldhits;
            return 0;
        }
        row->add(nel, elsize, bytes);
        return 0;
    }
    st->settle();
    row->add(nel, elsize, bytes);
    detail::extremes(st, nel, elsize, bytes);
    st->held = shape;
    st->heldbytes = bytes;
    st->heldgen = st->xgen;
    return 0;
}

// The number in base 26 with the letters A-Z (A = 0), at least two digits:
// 0 "AA", 26 "BA", 676 "BAA". buf holds at least 16 bytes. Returns buf.
char* letters(char* buf, std::int32_t number) noexcept;

// The reference-counted allocator.
class cbase {
public:
    constexpr cbase() noexcept = default;
    constexpr explicit cbase(cstat* st) noexcept : stat_(st) {}
    constexpr virtual ~cbase() = default;  // blocks still held stay allocated
    cbase(const cbase&) = delete;
    cbase& operator=(const cbase&) = delete;

    // -- slots -------------------------------------------------------------
    // Creates a zero-filled block with count 1. -1 for a negative count or
    // size, a byte size that does not fit in 32 bits, or a refused
    // allocation (the pointer is then untouched).
    virtual int doalloc(void** p, int nel, int elsize) noexcept;
    // Replaces the block by one of the new shape keeping the leading
    // elements; refused unless the block's count is exactly 1.
    virtual int doresize(void** p, int nel, int elsize) noexcept;
    // The destination holds the source's block (count raised first, then the
    // destination's old block released when `rel` is set).
    virtual int doshare(void** dst, void** src, int rel) noexcept;
    // One holder less; frees at 0; the pointer becomes null.
    virtual int dorelease(void** p) noexcept;
    virtual int donel(const void* block) const noexcept;
    virtual int doelsize(const void* block) const noexcept;
    virtual int dosize(const void* block) const noexcept;
    virtual int docount(const void* block) const noexcept;
    virtual const char* name() const noexcept;
    // "%s:%ld" with the block in hexadecimal and its count; "-" for null.
    // buf holds at least 64 bytes.
    virtual char* blocktext(char* buf, const void* block) const noexcept;
    // "%s:%s": the pointer variable's address and the block it holds ("0"
    // for null); "null:-" for a null variable. buf holds at least 40 bytes.
    virtual char* ptrtext(char* buf, void* const* p) const noexcept;
    // "mrf.base"; the options are ignored. buf holds at least 200 bytes.
    virtual char* tag(char* buf, const char* opts) const noexcept;

    // -- entry points ----------------------------------------------------------
    int alloc(void** p, int nel, int elsize) noexcept;
    int realloc(void** p, int nel, int elsize) noexcept;
    int share(void** dst, void** src, int rel) noexcept;
    int release(void** p) noexcept;
    int nel(const void* block) const noexcept { return donel(block); }
    int elsize(const void* block) const noexcept { return doelsize(block); }
    int size(const void* block) const noexcept { return dosize(block); }
    int count(const void* block) const noexcept { return docount(block); }
    // Other pieces call the holder count by this name.
    int refs(const void* block) const noexcept { return docount(block); }
    char* tag(char* buf) const noexcept { return tag(buf, ""); }
    char* tag(char* buf, char opt) const noexcept;

    int tallycreate(int nel, int elsize, int bytes) noexcept;
    int tallyresize(int nel, int elsize, int bytes) noexcept;
    int tallyaddref(int nel, int elsize, int bytes) noexcept;
    int tallyunlink(int nel, int elsize, int bytes) noexcept;

    cstat* stat() const noexcept { return stat_; }

protected:
    // The header in front of every user area (16 bytes).
    struct header {
        std::int32_t serial;  // ccaf only; 0 under cbase
        std::int32_t nel;
        std::int32_t elsize;
        std::int32_t count;
    };
    static header* head(const void* block) noexcept {
        return reinterpret_cast<header*>(const_cast<char*>(static_cast<const char*>(block)) - sizeof(header));
    }
    // Allocates and fills the header; null when refused.
    void* make(int nel, int elsize, std::int32_t serial) noexcept;
    static void freeblock(void* block) noexcept;

    cstat* stat_ = nullptr;
};

// The numbering allocator with statistics, and a cap on one block's size.
class ccaf : public cbase {
public:
    static constexpr std::int64_t kDefaultLimit = std::int64_t{256} << 20;

    constexpr ccaf() noexcept = default;
    constexpr explicit ccaf(cstat* st) noexcept : cbase(st) {}

    int doalloc(void** p, int nel, int elsize) noexcept override;
    int doshare(void** dst, void** src, int rel) noexcept override;
    int dorelease(void** p) noexcept override;
    const char* name() const noexcept override;
    // "%s:%ld:%ld:%ld": serial in letters, count, nel, elsize; "-" for null.
    char* blocktext(char* buf, const void* block) const noexcept override;
    // The summary "caf{ c %ld:%ld, r ..., a ..., u ==/<n/>n }", or "caf"
    // without statistics.
    char* tag(char* buf, const char* opts) const noexcept override;
    using cbase::tag;

    // A single block above this many user bytes is refused, so that a huge
    // request becomes a failure instead of exhausting memory.
    std::int64_t limit() const noexcept { return limit_; }
    void setlimit(std::int64_t bytes) noexcept { limit_ = bytes; }
    std::int32_t nextserial() const noexcept { return serial_; }

    // The share and release of this class without the virtual call, for
    // callers that hold a ccaf itself (the process allocator): the same
    // results and statistics as share(dst, &src, 0) and release(p).
    int addholder(void** dst, void* src) noexcept {
        if (!dst) return -1;
        if (!src) {
            *dst = nullptr;
            return 0;
        }
        header* h = head(src);
        ++h->count;
        *dst = src;
        if (stat_) tallyheld(stat_, &stat_->addref, h->nel, h->elsize, aloc(h->nel, h->elsize));
        return 0;
    }
    // alloc without the virtual call.
    int allocheld(void** p, int nel, int elsize) noexcept {
        if (!p) return -1;
        const int rc = ccaf::doalloc(p, nel, elsize);
        if (rc == -1) *p = nullptr;
        return rc;
    }
    int dropholder(void** p) noexcept {
        if (!p || !*p) return -1;
        void* b = *p;
        *p = nullptr;
        if (--head(b)->count <= 0) [[unlikely]]
            return unlinkblock(b);
        return 0;
    }

private:
    // The size the statistics report for a block: its bytes and the header
    // of the original layout.
    static int aloc(int nel, int elsize) noexcept {
        return static_cast<int>(static_cast<std::uint32_t>(nel) * static_cast<std::uint32_t>(elsize) + 16u);
    }
    // The last holder went: tallies the unlink and frees the block. 0.
    int unlinkblock(void* block) noexcept;

    std::int32_t serial_ = 0;
    std::int64_t limit_ = kDefaultLimit;
};

extern constinit cstat gstat;
extern constinit ccaf gcaf;
// The allocator of the process; points at gcaf before any code runs.
// Tests may set it to null to see the block users fail, and must restore it.
extern constinit cbase* gmrf;

// a->share(dst, &src, 0), kept out of line so that the common path below
// needs no address of src; -1 for a null allocator.
int shareother(cbase* a, void** dst, void* src) noexcept;
// Share and release through the process allocator (gmrf), -1 when none is
// installed. While it is the static gcaf, its non-virtual forms are used.
inline int shareheld(void** dst, void* src) noexcept {
    cbase* a = gmrf;
    if (!a) return -1;
    if (a == &gcaf) [[likely]]
        return gcaf.addholder(dst, src);
    return shareother(a, dst, src);
}
inline int releaseheld(void** p) noexcept {
    cbase* a = gmrf;
    if (!a) return -1;
    if (a == &gcaf) [[likely]]
        return gcaf.dropholder(p);
    return a->release(p);
}

}  // namespace cmrf
