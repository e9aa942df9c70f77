// Record schema: the area, the table headers, the two spaces and the plain
// entry getters.
#include <cstring>

#include "recol/schema.h"
#include "types/tyhandle.h"

namespace crecol {

namespace {

// Bytes per entry of each table, in the order that counts, dims and heads in layout() use; a
// change of order must be made in all of them. The two spaces are counted in single bytes, so
// their size is 1.
constexpr int kSizes[7] = {
    cschema::kTypSize, cschema::kRecSize, cschema::kColSize, cschema::kNdxSize, cschema::kSegSize, 1, 1};

}  // namespace

// The result of layout() is dropped here: when the counts are refused, the object simply stays
// with empty headers, and the methods that store or fetch entries see a missing base.
cschema::cschema(void* area, int size, int scale, int ntyp, int nrec, int ncol, int nndx, int nseg, int nssp,
                 int nbsp) noexcept {
    layout(area, size, scale, ntyp, nrec, ncol, nndx, nseg, nssp, nbsp);
}

// Each product is widened to 64 bits before it is formed, so large counts can't wrap before
// layout() compares the sum with the area.
std::int64_t cschema::areasize(int ntyp, int nrec, int ncol, int nndx, int nseg, int nssp,
                               int nbsp) noexcept {
    return std::int64_t{kTypSize} * ntyp + std::int64_t{kRecSize} * nrec + std::int64_t{kColSize} * ncol +
           std::int64_t{kNdxSize} * nndx + std::int64_t{kSegSize} * nseg + std::int64_t{nssp} + nbsp;
}

// Returns the number of bytes laid out, or -1 when refused. With scale zero the counts are exact
// dimensions; otherwise they are proportions by which the whole area is shared out.
int cschema::layout(void* area, int size, int scale, int ntyp, int nrec, int ncol, int nndx, int nseg,
                    int nssp, int nbsp) noexcept {
    // The headers are reset before any check, so a refused layout can't leave them pointing into
    // an earlier area.
    clearheaders();
    const int counts[7] = {ntyp, nrec, ncol, nndx, nseg, nssp, nbsp};
    for (int c : counts)
        if (c < 0) return -1;
    if (!area || size < 0) return -1;
    const std::int64_t total = areasize(ntyp, nrec, ncol, nndx, nseg, nssp, nbsp);
    std::int32_t dims[7];
    if (!scale) {
        // The tables must fit the area: nothing is placed past its end.
        if (total > size) return -1;
        for (int i = 0; i < 7; ++i) dims[i] = counts[i];
    } else {
        std::int64_t used = 0;
        for (int i = 0; i < 6; ++i) {
            // Each table gets its share of the area by bytes, rounded down to whole entries. With
            // size 1000, total 400 and 10 entries of 20 bytes, 1000 * 200 / 400 / 20 gives 25
            // entries. A total of zero gives no entries and avoids the division.
            dims[i] = total > 0 ? static_cast<std::int32_t>(std::int64_t{size} * counts[i] * kSizes[i] /
                                                            total / kSizes[i])
                                : 0;
            used += std::int64_t{dims[i]} * kSizes[i];
        }
        // The shares are rounded down, so used never exceeds size, and the bytes lost to rounding
        // end up here even when nbsp is zero.
        dims[6] = static_cast<std::int32_t>(size - used);  // bsp takes the rest
    }
    tabdesc_t* heads[7] = {&typ, &rec, &col, &ndx, &seg, &ssp, &bsp};
    auto* p = static_cast<char*>(area);
    std::int64_t off = 0;
    // The tables lie back to back with no gap between them, so the alignment of each one follows
    // from the area's start and the entry sizes before it. Entries are not zeroed here; the define
    // methods clear each one as they take it.
    for (int i = 0; i < 7; ++i) {
        heads[i]->base = p + off;
        heads[i]->dim = dims[i];
        heads[i]->max = 0;
        off += std::int64_t{dims[i]} * kSizes[i];
    }
    return static_cast<int>(off);
}

// Only the fill counts drop. The area and dimensions stay, so the schema can be defined again in
// place, and old offsets are refused because they are no longer below max.
int cschema::clear() noexcept {
    typ.max = rec.max = col.max = ndx.max = seg.max = ssp.max = bsp.max = 0;
    return 0;
}

// Detaches the object from its area without freeing it; the area's memory stays with whoever
// supplied it.
int cschema::clearheaders() noexcept {
    typ = rec = col = ndx = seg = ssp = bsp = tabdesc_t{};
    return 0;
}

// Points the headers at tables that exist already and keeps their fill counts, unlike layout(),
// which starts every table empty. The values are stored as passed, so each max must not exceed its
// dim.
int cschema::assign(void* tb, int td, int tm, void* rb, int rd, int rm, void* cb, int cd, int cm, void* nb,
                    int nd, int nm, void* sb, int sd, int sm, void* ssb, int ssd, int ssm, void* bsb, int bsd,
                    int bsm) noexcept {
    typ = {tb, td, tm};
    rec = {rb, rd, rm};
    col = {cb, cd, cm};
    ndx = {nb, nd, nm};
    seg = {sb, sd, sm};
    ssp = {ssb, ssd, ssm};
    bsp = {bsb, bsd, bsm};
    return 0;
}

// ---- spaces ---------------------------------------------------------------------------

int cschema::putname(const char* text) noexcept {
    // A null text is stored as an empty one and still takes one byte for its terminator.
    const char* s = text ? text : "";
    const std::size_t len = std::strlen(s);
    // The length is limited before the cast, so that neither the cast nor the + 1 can leave the
    // range of int.
    if (len > 0x7FFFFFF0u || !sspfits(static_cast<int>(len) + 1)) return -1;
    const int off = ssp.max;
    std::memcpy(static_cast<char*>(ssp.base) + off, s, len + 1);
    // The terminator is counted too, which lets textat() hand out a plain C string. Equal texts
    // are not shared; each call appends a new copy.
    ssp.max += static_cast<int>(len) + 1;
    return off;
}

// Appends n bytes, or n zero bytes when bytes is null, which reserves room to be filled later. The
// return value is the length; the position comes back only through offset.
int cschema::putbytes(int* offset, int* length, const void* bytes, int n) noexcept {
    // Written as dim - n because max + n could overflow. An n larger than dim makes the right side
    // negative and is refused as well.
    if (n < 0 || !bsp.base || bsp.max > bsp.dim - n) return -1;
    const int off = bsp.max;
    char* at = static_cast<char*>(bsp.base) + off;
    if (bytes)
        std::memcpy(at, bytes, static_cast<std::size_t>(n));
    else
        std::memset(at, 0, static_cast<std::size_t>(n));
    bsp.max += n;
    if (offset) *offset = off;
    if (length) *length = n;
    return n;
}

// Tests against the used part, not the dimension. With max 100, offset 90 takes n up to 10, and
// offset 100 passes only with n 0.
int cschema::inspace(int offset, int n) const noexcept {
    return bsp.base && offset >= 0 && n >= 0 && offset <= bsp.max && n <= bsp.max - offset ? 1 : 0;
}

int cschema::getbytes(void* dst, int offset, int n) const noexcept {
    if (!dst || !inspace(offset, n)) return -1;
    std::memcpy(dst, static_cast<const char*>(bsp.base) + offset, static_cast<std::size_t>(n));
    return n;
}

// Only the first byte is checked, so a caller that reads more must know the length or ask
// inspace(). Unlike there, an offset equal to max is refused.
void* cschema::spaceat(int offset, void* def) const noexcept {
    if (!bsp.base || offset < 0 || offset >= bsp.max) return def;
    return static_cast<char*>(bsp.base) + offset;
}

// A negative offset, such as the -1 of a column without a default, ends in def. An offset inside a
// text gives the rest of that text.
const char* cschema::textat(int offset, const char* def) const noexcept {
    if (!ssp.base || offset < 0 || offset >= ssp.max) return def;
    return static_cast<const char*>(ssp.base) + offset;
}

// ---- getters ------------------------------------------------------------------------

ctymod::cty* cschema::typty(int t) const noexcept {
    // The entry holds a handle rather than a pointer, so the type has to be turned back from it on
    // each call.
    const typdesc_t* e = typat(t);
    return e ? ctymod::tyfromhandle(e->ty) : nullptr;
}

const char* cschema::typname(int t) const noexcept {
    const typdesc_t* e = typat(t);
    return e ? e->name : nullptr;
}

// Takes the lowest four bits of awp with their sign: shifting left puts bit 3 in the sign
// position, and the shift back spreads it. The range is -8 to 7; 0x200000A1 gives 1.
int cschema::cola(int c) const noexcept {
    const coldesc_t* e = colat(c);
    return e ? static_cast<int>(static_cast<std::int32_t>(e->awpm.awp << 28) >> 28) : 0;
}
// Takes the 24 bits in the middle: the left shift drops the top four bits, the right shift drops
// the low four and keeps the sign. 0x200000A1 gives 10.
int cschema::colw(int c) const noexcept {
    const coldesc_t* e = colat(c);
    return e ? static_cast<int>(static_cast<std::int32_t>(e->awpm.awp << 4) >> 8) : 0;
}
// The top four bits already hold the sign, so one arithmetic shift is enough; 0x200000A1 gives 2.
int cschema::colp(int c) const noexcept {
    const coldesc_t* e = colat(c);
    return e ? static_cast<int>(static_cast<std::int32_t>(e->awpm.awp) >> 28) : 0;
}

// A bad column number yields a usable modifier whose first value is 2, whereas cola() alone would
// give 0 for it.
ctymod::cmawpm cschema::colmod(int c) const noexcept {
    if (!colat(c)) return ctymod::cmawpm(2, 0, 0, 0);
    return ctymod::cmawpm(cola(c), colw(c), colp(c), colmask(c));
}

// Gives an empty text where typname() gives null, so the result can go straight into a printf.
const char* cschema::coltyname(int c) const noexcept {
    const typdesc_t* t = coltyp(c);
    return t ? t->name : "";
}

// The fallback covers both a bad column number and a column whose type entry resolves to no type.
ctymod::cty* cschema::colcty(int c, ctymod::cty* def) const noexcept {
    const coldesc_t* e = colat(c);
    ctymod::cty* d = e ? typty(e->ty) : nullptr;
    return d ? d : def;
}

}  // namespace crecol
