// The record dictionary: slots, positions, records and the area layout.
#include <cstring>
#include <new>

#include "recol/dataict.h"
#include "textutil/ascii.h"

namespace crecol {

// Stores fixed-size records in the caller's memory block and addresses them by record type and
// position. sizerec has to lay out the tables first; until then isrec and isndx refuse any number.
// Position and seek calls set a type's loc, recaddr turns loc into the address that the typed
// accessors work on, and addrec, putrec and delrec act through the same slot. Those changes call
// touch, which outdates the integer key copies kept for searches. seal, exposeaddr and unseal keep
// track of which records may change without the dictionary knowing.
cdataict::cdataict(cschema* s, void* area, int areasize) noexcept
    : cdata(s), area_(static_cast<char*>(area)), areasize_(areasize) {}

// Frees the seal and the kept key orders; the area belongs to the caller and is left alone.
cdataict::~cdataict() {
    unseal();
    dropcache();
}

int cdataict::seal() noexcept {
    unseal();
    ++sealid_;
    if (!rectab_ || reccnt_ <= 0) return -1;
    // The trailing () sets the pointers to null, so unseal can free a half-built seal when a later
    // allocation fails.
    seal_ = new (std::nothrow) std::uint64_t*[static_cast<std::size_t>(reccnt_)]();
    if (!seal_) return -1;
    sealcnt_ = reccnt_;
    for (int r = 0; r < reccnt_; ++r) {
        // Covers dimrec rather than maxrec, so records added after sealing are covered too.
        const std::size_t dim = static_cast<std::size_t>(rectab_[r].dimrec > 0 ? rectab_[r].dimrec : 0);
        // Two header words plus dim / 64 + 1 words of bits: 100 positions take 4 words.
        seal_[r] = new (std::nothrow) std::uint64_t[dim / 64 + 3]();
        if (!seal_[r]) {
            unseal();
            return -1;
        }
        seal_[r][0] = dim;
    }
    return 0;
}

void cdataict::exposeaddr(const void* a) noexcept {
    if (!seal_ || !a) return;
    const char* c = static_cast<const char*>(a);
    for (int r = 0; r < sealcnt_ && r < reccnt_; ++r) {
        const recslot_t& s = rectab_[r];
        const std::int64_t es = elsize(r);
        const std::int64_t dim = static_cast<std::int64_t>(seal_[r][0]);
        // Skips types without size or room, and arrays that start after the address.
        if (es <= 0 || dim <= 0 || c < area_ + s.data) continue;
        const std::int64_t off = c - (area_ + s.data);
        if (off < es * dim) {
            const std::int64_t p = off / es;
            // The bits begin at word 2: position 70 is bit 6 of word 3.
            std::uint64_t& w = seal_[r][2 + p / 64];
            const std::uint64_t bit = std::uint64_t{1} << (p % 64);
            // Word 1 counts distinct positions, so reporting the same record again must not raise
            // it.
            if (!(w & bit)) {
                w |= bit;
                ++seal_[r][1];
            }
            return;
        }
    }
    // No array holds the address, so it cannot be tied to a record and the whole seal is given up.
    unseal();
}

// May be called when nothing is sealed. The new sealid_ makes key orders checked under the old
// seal count as unchecked.
void cdataict::unseal() noexcept {
    ++sealid_;
    for (int r = 0; seal_ && r < sealcnt_; ++r) delete[] seal_[r];
    delete[] seal_;
    seal_ = nullptr;
    sealcnt_ = 0;
}

cdataict::recslot_t* cdataict::recslotinit(recslot_t* r) noexcept {
    if (r) *r = recslot_t{};
    return r;
}

cdataict::ndxslot_t* cdataict::ndxslotinit(ndxslot_t* x) noexcept {
    if (x) *x = ndxslot_t{};
    return x;
}

// The cursor is stored without a range check.
int cdataict::sethere(int ndxno, int here) noexcept {
    if (!isndx(ndxno)) return -1;
    ndxtab_[ndxno].here = here;
    return 0;
}

// ---- positions ---------------------------------------------------------------------
int cdataict::islocsi(int r, int p) noexcept { return isrec(r) && p >= 0 && p < rectab_[r].maxrec ? 1 : 0; }
// Stores any position; recat checks it on use, so an outside value simply means no current record.
int cdataict::setlocsi(int r, int p) noexcept {
    if (!isrec(r)) return -1;
    rectab_[r].loc = p;
    return 0;
}
int cdataict::getlocsi(int r, int* out) noexcept {
    if (!isrec(r)) return -1;
    if (out) *out = rectab_[r].loc;
    return rectab_[r].loc;
}
int cdataict::islocsl(int r, std::int32_t p) noexcept { return islocsi(r, p); }
int cdataict::setlocsl(int r, std::int32_t p) noexcept { return setlocsi(r, p); }
std::int32_t cdataict::getlocsl(int r, std::int32_t* out) noexcept { return getlocsi(r, out); }
int cdataict::islocsL(int r, long long p) noexcept {
    return isrec(r) && p >= 0 && p < static_cast<long long>(rectab_[r].maxrec) ? 1 : 0;
}
// Keeps the low 32 bits: 4294967295 is stored as -1, no current record.
int cdataict::setlocsL(int r, long long p) noexcept {
    return setlocsi(r, static_cast<std::int32_t>(static_cast<std::uint32_t>(p)));
}
long long cdataict::getlocsL(int r, long long* out) noexcept {
    if (!isrec(r)) return -1;
    const long long v = rectab_[r].loc;
    if (out) *out = v;
    return v;
}
// A negative position converted to unsigned becomes huge and fails the one comparison.
int cdataict::islocui(int r, unsigned p) noexcept {
    return isrec(r) && p < static_cast<unsigned>(rectab_[r].maxrec) ? 1 : 0;
}
int cdataict::setlocui(int r, unsigned p) noexcept { return setlocsi(r, static_cast<int>(p)); }
unsigned cdataict::getlocui(int r, unsigned* out) noexcept {
    if (!isrec(r)) return ~0u;
    const unsigned v = static_cast<unsigned>(rectab_[r].loc);
    if (out) *out = v;
    return v;
}
int cdataict::islocul(int r, std::uint32_t p) noexcept { return islocui(r, p); }
int cdataict::setlocul(int r, std::uint32_t p) noexcept { return setlocui(r, p); }
std::uint32_t cdataict::getlocul(int r, std::uint32_t* out) noexcept { return getlocui(r, out); }
int cdataict::islocuL(int r, unsigned long long p) noexcept {
    return isrec(r) && p < static_cast<unsigned long long>(static_cast<unsigned>(rectab_[r].maxrec)) ? 1 : 0;
}
int cdataict::setlocuL(int r, unsigned long long p) noexcept {
    return setlocsi(r, static_cast<std::int32_t>(static_cast<std::uint32_t>(p)));
}
unsigned long long cdataict::getlocuL(int r, unsigned long long* out) noexcept {
    if (!isrec(r)) return ~0ull;
    // Widened with its sign first, so a loc of -1 reads as all ones, the same value a refused
    // record number gives.
    const unsigned long long v = static_cast<unsigned long long>(static_cast<long long>(rectab_[r].loc));
    if (out) *out = v;
    return v;
}
int cdataict::noloc(int r) noexcept {
    if (!isrec(r)) return -1;
    rectab_[r].loc = -1;
    return 0;
}

// ---- records -----------------------------------------------------------------------
char* cdataict::recat(int r, int p) const noexcept {
    // Tests against maxrec, not dimrec: room not yet filled has no address.
    if (!isrec(r) || p < 0 || p >= rectab_[r].maxrec) return nullptr;
    return area_ + rectab_[r].data + static_cast<std::int64_t>(p) * elsize(r);
}

// Only r, p and col are checked. The caller must pass a column of this record type and an element
// within it.
char* cdataict::elat(int r, int p, int col, int el) const noexcept {
    char* rec0 = recat(r, p);
    const cschema::coldesc_t* c = schema->colat(col);
    if (!rec0 || !c) return nullptr;
    return rec0 + c->base + static_cast<std::int64_t>(el) * c->elsize;
}

char* cdataict::curelat(int r, int col, int el) noexcept {
    return isrec(r) ? elat(r, rectab_[r].loc, col, el) : nullptr;
}

void* cdataict::recaddr(int r) noexcept { return isrec(r) ? recat(r, rectab_[r].loc) : nullptr; }
int cdataict::dimrec(int r) noexcept { return isrec(r) ? rectab_[r].dimrec : 0; }
int cdataict::maxrec(int r) noexcept { return isrec(r) ? rectab_[r].maxrec : 0; }

int cdataict::addrec(int r, const void* src, int) noexcept {
    if (!isrec(r)) return -1;
    recslot_t& s = rectab_[r];
    // A failed add also drops the current record, so later accessor calls do not write into the
    // previous one.
    if (!src || s.maxrec >= s.dimrec) {
        s.loc = -1;
        return -1;
    }
    const int es = elsize(r);
    char* dst = area_ + s.data + static_cast<std::int64_t>(s.maxrec) * es;
    // memmove, because src may itself lie in the area.
    std::memmove(dst, src, static_cast<std::size_t>(es));
    // The new record becomes current: with 3 records before, loc is 3 and maxrec 4.
    s.loc = s.maxrec++;
    s.dirty = 1;
    touch();
    return 0;
}

int cdataict::putrec(int r, const void* src, int) noexcept {
    if (!isrec(r)) return -1;
    char* dst = recat(r, rectab_[r].loc);
    if (!dst || !src) {
        rectab_[r].loc = -1;
        return -1;
    }
    std::memmove(dst, src, static_cast<std::size_t>(elsize(r)));
    rectab_[r].dirty = 1;
    touch();
    return 0;
}

int cdataict::delrec(int r) noexcept {
    char* at = isrec(r) ? recat(r, rectab_[r].loc) : nullptr;
    if (!at) return -1;
    recslot_t& s = rectab_[r];
    const std::int64_t es = elsize(r);
    // Closes the gap and leaves loc alone. With 5 records and loc 1, three move down and the
    // former record 2 is current; after deleting the last one, loc equals maxrec and there is no
    // current record.
    std::memmove(at, at + es, static_cast<std::size_t>((s.maxrec - s.loc - 1) * es));
    --s.maxrec;
    touch();
    return 0;
}

// Does not check r, so callers must. The position is stored even when it is out of range, so a
// failed fetch leaves no current record.
int cdataict::fetch(int r, int p, char** pptr, void* buf, int* plen) noexcept {
    recslot_t& s = rectab_[r];
    s.loc = p;
    if (p < 0 || p >= s.maxrec) return -1;
    const int es = elsize(r);
    if (plen) *plen = es;
    char* rec0 = area_ + s.data + static_cast<std::int64_t>(p) * es;
    if (buf) {
        std::memmove(buf, rec0, static_cast<std::size_t>(es));
        // With a buffer, the caller's pointer leads to the copy, not to the record in the area.
        if (pptr) *pptr = static_cast<char*>(buf);
    } else if (pptr) {
        *pptr = rec0;
    }
    return 0;
}

int cdataict::seekrec(int r, char** pptr, void* buf, int* plen, int, int offset, int whence) noexcept {
    if (!isrec(r)) return -1;
    const recslot_t& s = rectab_[r];
    std::int64_t t;
    switch (whence) {
    case 0: t = offset; break;
    // Formed in 64 bits so that it cannot overflow. From loc -1, offset 1 gives the first record;
    // under whence 2, offset -1 gives the last.
    case 1: t = std::int64_t{s.loc} + offset; break;
    case 2: t = std::int64_t{s.maxrec} + offset; break;
    default: t = -1; break;
    }
    if (t < -1 || t > 0x7FFFFFFF) t = -1;
    return fetch(r, static_cast<int>(t), pptr, buf, plen);
}

int cdataict::openrec(int r, const char*) noexcept {
    if (!isrec(r) || r >= schema->nrec()) return -1;
    ++rectab_[r].opl;
    return r;
}

int cdataict::closerec(int r) noexcept {
    if (!isrec(r)) return -1;
    recslot_t& s = rectab_[r];
    // Only the close that ends the last open returns 0; inner closes count down and return -1, as
    // does closing a type that is not open.
    if (s.opl == 1) {
        s.opl = 0;
        return 0;
    }
    if (s.opl > 1) --s.opl;
    return -1;
}

int cdataict::clearrec(int r) noexcept {
    if (!isrec(r)) return -1;
    // Only the count is reset; the bytes stay, but recat no longer reaches them.
    rectab_[r].maxrec = 0;
    touch();
    return 0;
}

int cdataict::clearrec2(int r) noexcept { return clearrec(r); }

int cdataict::sizerec(const char* spec) noexcept {
    if (!schema || !area_) return -1;
    const int rdim = schema->rec.dim, rcnt = schema->nrec();
    const int xdim = schema->ndx.dim, xcnt = schema->nndx();
    // For 2 record and 1 index slots the arrays start at byte 68. A misfit found here returns
    // before the existing layout is touched.
    std::int64_t at = std::int64_t{rdim} * kRecSlot + std::int64_t{xdim} * kNdxSlot;
    // The slots and arrays must lie inside the area given at construction.
    if (rdim < 0 || xdim < 0 || at > areasize_) return -1;
    // The counts are gathered in the record table's own room (it lies in
    // the area); when the arrays then do not fit, nothing stays laid out.
    recslot_t* slots = reinterpret_cast<recslot_t*>(area_);
    dropcache();  // the kept key orders follow the index table
    unseal();     // and the exposed positions the record table
    rectab_ = nullptr;
    ndxtab_ = nullptr;
    recdim_ = reccnt_ = ndxdim_ = ndxcnt_ = 0;
    if (rcnt > rdim || xcnt > xdim) return -1;
    for (int r = 0; r < rcnt; ++r) recslotinit(slots + r);
    const char* p = spec ? spec : "";
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        const char* cur = p;
        const int r = schema->scanrec(p, &cur);
        // Types not named before this point keep the dimrec of 0 from recslotinit.
        if (r < 0) break;
        p = cur;
        while (*p == ' ' || *p == '\t') ++p;
        std::int64_t n = 0;
        while (tu::isdigit(static_cast<unsigned char>(*p)) && n <= 0x7FFFFFFF) n = n * 10 + (*p++ - '0');
        while (tu::isdigit(static_cast<unsigned char>(*p))) ++p;
        // Larger counts are held at 2147483647; the digit loop stops adding once past that, so n
        // cannot overflow.
        slots[r].dimrec = static_cast<std::int32_t>(n > 0x7FFFFFFF ? 0x7FFFFFFF : n);
    }
    for (int r = 0; r < rcnt; ++r) {
        const int es = schema->recsize(r);
        // The cast loses nothing, as at has already been checked against areasize_.
        slots[r].data = static_cast<std::int32_t>(at);
        at += std::int64_t{slots[r].dimrec} * (es > 0 ? es : 0);
        if (at > areasize_) return -1;
    }
    // Published only after all arrays fit, so a failure above leaves isrec refusing every number.
    rectab_ = slots;
    ndxtab_ = reinterpret_cast<ndxslot_t*>(area_ + std::int64_t{rdim} * kRecSlot);
    recdim_ = rdim;
    reccnt_ = rcnt;
    ndxdim_ = xdim;
    ndxcnt_ = xcnt;
    for (int x = 0; x < xcnt; ++x) ndxslotinit(ndxtab_ + x);
    return 0;
}

char* cdataict::tag(char* buf) noexcept {
    // 13 characters and the terminator, so buf needs at least 14 bytes.
    std::memcpy(buf, "recol.dataict", 14);
    return buf;
}

}  // namespace crecol
