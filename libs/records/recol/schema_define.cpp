// Record schema: defining types, records, columns, indexes and segments,
// and laying the records out.
#include <cstring>

#include "recol/schema.h"
#include "types/tyhandle.h"

namespace crecol {

namespace {

// Rounds pos up to a multiple of al: 13 with al 8 becomes 16, and 16 stays. Alignments of 0 and 1
// return early, which also keeps the modulo from dividing by zero.
int alignup(int pos, int al) noexcept {
    if (al <= 1) return pos;
    const int r = pos % al;
    return r ? pos + (al - r) : pos;
}

// The name cut to the 15 characters a type entry keeps.
void typkey(char (&out)[16], const char* name) noexcept {
    // Clearing all 16 bytes guarantees a terminator after at most 15 characters and lets findtyp()
    // compare whole keys.
    std::memset(out, 0, sizeof out);
    if (name) std::memcpy(out, name, strnlen(name, 15));
}

}  // namespace

// The search name is cut the same way as the stored ones, so two names that agree in their first
// 15 characters find the same entry.
int cschema::findtyp(const char* name) const noexcept {
    char key[16];
    typkey(key, name);
    for (int i = 0; i < typ.max; ++i)
        if (std::strncmp(typat(i)->name, key, 16) == 0) return i;
    return -1;
}

// Finds the type or appends it, so each cut name has one entry and columns can share its number.
// Returns -1 only when the name is new and the table is absent or full.
int cschema::gettyp(const char* name) noexcept {
    const int found = findtyp(name);
    if (found >= 0) return found;
    if (!typ.base || typ.max >= typ.dim) return -1;
    typdesc_t* e = static_cast<typdesc_t*>(typ.base) + typ.max;
    typkey(e->name, name);
    ctymod::cty* d = nullptr;
    // The result is not tested: the entry is added whatever comes back, and defcol() then refuses
    // the column if typty() finds no type behind the handle.
    ctymod::matchtype(&d, nullptr, e->name, nullptr);
    e->ty = ctymod::tyhandle(d);
    return typ.max++;
}

// Opens a new last record. Its columns and indexes must be defined before the next defrec(),
// because defcol() and defndx() attach to the last record and each record owns one contiguous
// range.
int cschema::defrec(const char* name, int pack, int vbig, int rl0, int rl1) noexcept {
    if (!rec.base || rec.max >= rec.dim) return -1;
    const int nm = putname(name);
    if (nm < 0) return -1;
    recdesc_t* r = static_cast<recdesc_t*>(rec.base) + rec.max;
    std::memset(r, 0, sizeof *r);
    r->name = nm;
    r->pack = pack ? 1 : 0;
    r->vbig = vbig;
    // The ranges are half-open and start empty at the current ends of the tables; defcol() and
    // defndx() move the upper ends.
    r->frcol = r->tocol = col.max;
    r->frndx = r->tondx = ndx.max;
    r->frvst = r->tovst = col.max;
    r->malign = 1;
    r->elsize = 1;
    r->elmore = 0;
    r->rl[0] = rl0;
    r->rl[1] = rl1;
    ++rec.max;
    return 0;
}

// Appends a column to the last record. Its position stays 0 until layrec() runs, so the layout has
// to be made after the last column.
int cschema::defcol(const char* name, const char* tyname, int a, int w, int p, int mask, int nel,
                    const char* defaults, int cl0, int cl1) noexcept {
    recdesc_t* r = recat(rec.max - 1);
    if (!r || !col.base || col.max >= col.dim) return -1;
    const char* nmtext = name ? name : "";
    // Room for the name is tested before the type is looked up, but the name is stored only after
    // the other checks, so a refused column leaves no stray text behind.
    if (!sspfits(static_cast<int>(strnlen(nmtext, 0x7FFFFFF0)) + 1)) return -1;
    const int t = gettyp(tyname);  // a new type entry stays even when the column fails
    ctymod::cty* d = typty(t);
    if (t < 0 || !d) return -1;
    if (nel < 1) nel = 1;
    const ctymod::cmawpm m(a, w, p, mask);
    const int elsize = d->memsize(&m);
    const int al = d->memalign(&m);
    // A text needs room for its terminator at least: one of no width would
    // be read (compared, measured) past its record.
    if (elsize < 0 || (elsize == 0 && d->isstring())) return -1;
    // The record's largest possible size with this column: every column's
    // bytes plus its alignment gap. Beyond 2^31 - 1 the positions would
    // overflow, so such a column is refused.
    std::int64_t total = std::int64_t{elsize} * nel + (al > 1 ? al - 1 : 0);
    // Taking the full al - 1 per column gives an upper bound whatever the order. An existing
    // 4-byte column aligned to 4 counts 7, and three new 8-byte elements aligned to 8 count 31,
    // together 38.
    for (int c = r->frcol; c < r->tocol; ++c) {
        const coldesc_t* e = colat(c);
        ctymod::cty* cd = typty(e->ty);
        const ctymod::cmawpm cm = colmod(c);
        const int cal = cd ? cd->memalign(&cm) : 1;
        total += std::int64_t{e->elsize} * e->nel + (cal > 1 ? cal - 1 : 0);
    }
    if (total + 16 > kMaxRecord) return -1;
    const int nm = putname(nmtext);
    if (nm < 0) return -1;
    coldesc_t* c = static_cast<coldesc_t*>(col.base) + col.max;
    std::memset(c, 0, sizeof *c);
    c->name = nm;
    c->recno = rec.max - 1;
    c->ty = t;
    ctymod::awpmpackinit(&c->awpm, a, w, p, mask);
    c->nel = nel;
    c->elsize = elsize;
    // -1 means no default. An empty default text is treated the same way and stores nothing.
    c->def = -1;
    if (defaults && *defaults) c->def = putname(defaults);  // -1 when it no longer fits
    c->cl[0] = cl0;
    c->cl[1] = cl1;
    ++col.max;
    r->tocol = col.max;
    return 0;
}

// Appends an index to the last record and makes it the one that defseg() extends. The column
// number is stored unchecked; a negative one means the index names no column itself.
int cschema::defndx(const char* name, int colno, int subcolno, int uniq, int asc) noexcept {
    recdesc_t* r = recat(rec.max - 1);
    if (!r || !ndx.base || ndx.max >= ndx.dim) return -1;
    const int nm = putname(name);
    if (nm < 0) return -1;
    ndxdesc_t* n = static_cast<ndxdesc_t*>(ndx.base) + ndx.max;
    std::memset(n, 0, sizeof *n);
    n->name = nm;
    n->recno = rec.max - 1;
    n->colno = colno;
    n->subcolno = subcolno;
    n->uniq = uniq ? 1 : 0;
    n->asc = asc ? 1 : 0;
    n->frseg = n->toseg = seg.max;
    n->malign = 1;
    ++ndx.max;
    r->tondx = ndx.max;
    return 0;
}

int cschema::defndxc(const char* name, const char* colname, int subcolno, int uniq, int asc) noexcept {
    const int r = rec.max - 1;
    if (!recat(r)) return -1;
    int c = -1;
    // A null or empty column name is allowed and leaves -1, while a name that isn't found refuses
    // the index.
    if (colname && *colname) {
        // The search covers only the last record's columns, so the same name in another record
        // can't match.
        c = findcol(colname, recat(r)->frcol, recat(r)->tocol);
        if (c < 0) return -1;
    }
    return defndx(name, c, subcolno, uniq, asc);
}

// Appends a segment to the last index, so all segments of one index must be defined before the
// next index. Here the column must exist.
int cschema::defseg(int colno, int subcolno, int asc) noexcept {
    ndxdesc_t* n = ndxat(ndx.max - 1);
    if (!n || !seg.base || seg.max >= seg.dim || !colat(colno)) return -1;
    segdesc_t* s = static_cast<segdesc_t*>(seg.base) + seg.max;
    std::memset(s, 0, sizeof *s);
    s->ndxno = ndx.max - 1;
    s->colno = colno;
    s->subcolno = subcolno;
    s->asc = asc ? 1 : 0;
    ++seg.max;
    n->toseg = seg.max;
    return 0;
}

// The name is looked up in the last record but the segment goes to the last index, so the calls
// have to run in order: record, its columns, an index, its segments.
int cschema::defsegc(const char* colname, int subcolno, int asc) noexcept {
    const recdesc_t* r = recat(rec.max - 1);
    if (!r) return -1;
    const int c = findcol(colname, r->frcol, r->tocol);
    if (c < 0) return -1;
    return defseg(c, subcolno, asc);
}

// Computes positions and sizes for one record and its indexes; ri must be an existing record.
// Everything is derived afresh, so it can be run again after more columns are added.
int cschema::layrec(int ri) noexcept {
    recdesc_t* r = recat(ri);
    const bool packed = r->pack != 0;
    int pos = 0, malign = 1;
    // Columns of 1, 4 and 2 bytes, each aligned to its size, land at 0, 4 and 8 and end at 10; the
    // record becomes 12 long. Packed, they land at 0, 1 and 5 and the size is 7.
    for (int c = r->frcol; c < r->tocol; ++c) {
        coldesc_t* e = colat(c);
        if (!e) break;
        ctymod::cty* d = typty(e->ty);
        const ctymod::cmawpm m = colmod(c);
        const int al = d ? d->memalign(&m) : 1;
        const int sz = d ? d->memsize(&m) : 0;
        if (!packed) {
            pos = alignup(pos, al);
            if (al > malign) malign = al;
        }
        e->base = pos;
        e->elsize = sz;
        pos += sz * e->nel;
        // Only the end is known yet; the gap after it depends on the next column's base, so the
        // second loop fills it in.
        e->fill = static_cast<std::uint32_t>(fillof(pos, 0));
    }
    r->malign = packed ? 1 : malign;
    // Rounding the size to the largest alignment keeps the columns aligned in every record of an
    // array.
    r->elsize = packed ? pos : alignup(pos, malign);
    for (int c = r->frcol; c < r->tocol; ++c) {
        coldesc_t* e = colat(c);
        const int end = fillend(e->fill);
        // The last column's gap runs to the end of the record. In the example with sizes 1, 4 and
        // 2 the gaps are 3, 0 and 2; the mask keeps them within four bits.
        const int next = c + 1 < r->tocol ? colat(c + 1)->base : r->elsize;
        e->fill = static_cast<std::uint32_t>(fillof(end, (next - end) & 15));
    }
    // Each index key is laid out by the same two passes over its segments, following the record's
    // pack setting. A segment takes the size of one element, whatever the column's nel.
    for (int ni = r->frndx; ni < r->tondx; ++ni) {
        ndxdesc_t* n = ndxat(ni);
        if (!n) break;
        int kpos = 0, kal = 1;
        for (int si = n->frseg; si < n->toseg; ++si) {
            segdesc_t* s = segat(si);
            ctymod::cty* d = colcty(s->colno);
            const ctymod::cmawpm m = colmod(s->colno);
            const int al = d ? d->memalign(&m) : 1;
            const int sz = d ? d->memsize(&m) : 0;
            if (!packed) {
                kpos = alignup(kpos, al);
                if (al > kal) kal = al;
            }
            s->base = kpos;
            s->elsize = sz;
            kpos += sz;
            s->fill = static_cast<std::uint32_t>(fillof(kpos, 0));
        }
        n->malign = packed ? 1 : kal;
        n->elsize = packed ? kpos : alignup(kpos, kal);
        for (int si = n->frseg; si < n->toseg; ++si) {
            segdesc_t* s = segat(si);
            const int end = fillend(s->fill);
            const int next = si + 1 < n->toseg ? segat(si + 1)->base : n->elsize;
            s->fill = static_cast<std::uint32_t>(fillof(end, (next - end) & 15));
        }
    }
    const int vt = findtyp("vstring");
    // The vst fields of the record's first columns serve as a list of its vstring columns. With
    // columns 4 to 7, of which 5 and 7 are vstring, entry 4 gets 5, entry 5 gets 7, and the range
    // becomes 4 to 6. The list can't outgrow the record, as it never runs ahead of c.
    if (vt >= 0) {
        r->elmore = 0;
        r->frvst = r->tovst = r->frcol;
        for (int c = r->frcol; c < r->tocol; ++c) {
            if (colat(c)->ty != vt) continue;
            colat(r->tovst)->vst = c;
            ++r->tovst;
            // Sums the widths of the vstring columns; the reset above keeps a repeated layout from
            // adding them twice.
            r->elmore += colw(c);
        }
    }
    return 0;
}

// The range is half-open and clamped to the existing records, which gives layrec() the valid
// number it relies on.
int cschema::layrecs(int from, int to) noexcept {
    if (from < 0) from = 0;
    if (to > rec.max) to = rec.max;
    for (int r = from; r < to; ++r) layrec(r);
    return 0;
}

}  // namespace crecol
