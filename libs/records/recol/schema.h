#pragma once
// Record schemas: a collection of fixed-length record types with their
// columns (each of a registered type, with one or more elements), their
// indexes and the segments of each index key, all kept in seven tables over
// one flat area that the caller supplies and keeps alive. The schema
// allocates nothing.
//
// Tables in area order, with the bytes of one entry:
//   typ 20, rec 72, col 52, ndx 56, seg 28, ssp 1 (names), bsp 1 (bytes).
// Record, column, index and segment numbers are 0-based indexes into them.
// Columns, indexes and segments are only appended, to the last record (the
// last index), so each record's columns and indexes and each index's
// segments are contiguous runs. A type entry holds its name inline and a
// 32-bit descriptor handle (types/tyhandle.h), keeping the entry at 20
// bytes.
//
// Definitions answer 0, or -1 with nothing changed (a type entry added by
// gettyp stays, possibly without a descriptor). Lookups answer -1 or null
// when nothing matches. Text outputs take the buffer's size and write at
// most size-1 characters, always terminated.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "textutil/logsink_fwd.h"
#include "types/ty.h"
#include "types/tymod.h"

namespace crecol {

// A table header: the first entry, the capacity (entries, or bytes for the
// two spaces) and the number in use.
struct tabdesc_t {
    void* base;
    std::int32_t dim;
    std::int32_t max;
};

// A (column, element) pair; (-1, -1) ends a list.
struct colel_t {
    std::int32_t col;
    std::int32_t el;
};

// One argument of the type-safe key packer: a text, a real or an integer.
struct keyarg {
    enum kind_t : int { text, real, integer } kind;
    const char* s = nullptr;
    double d = 0;
    std::int64_t n = 0;
    keyarg(const char* v) noexcept : kind(text), s(v) {}
    keyarg(float v) noexcept : kind(real), d(v) {}
    keyarg(double v) noexcept : kind(real), d(v) {}
    keyarg(long double v) noexcept : kind(real), d(static_cast<double>(v)) {}
    template <class I>
    requires(std::is_integral_v<I>) keyarg(I v)
    noexcept : kind(integer), n(static_cast<std::int64_t>(v)) {}
};

class cschema {
public:
    struct typdesc_t {
        char name[16];
        std::int32_t ty;  // descriptor handle, 0 when the registry lacks the name
    };
    struct recdesc_t {
        std::int32_t name, pack, vbig, frcol, tocol, frndx, tondx, malign, elsize, elmore, frvst, tovst;
        std::int32_t bprivate, sprivate, bforeign, sforeign;
        std::int32_t rl[2];
    };
    struct coldesc_t {
        std::int32_t name, recno, ty;
        ctymod::awpmpack_t awpm;
        std::int32_t base, nel, elsize, def;
        std::uint32_t fill;  // bits 0-27 end position, 28-31 pad
        std::int32_t vst;
        std::int32_t cl[2];
    };
    struct ndxdesc_t {
        std::int32_t name, recno, colno, subcolno, uniq, asc, frseg, toseg, malign, elsize;
        std::int32_t reserved[4];
    };
    struct segdesc_t {
        std::int32_t ndxno, colno, subcolno, asc, base, elsize;
        std::uint32_t fill;
    };

    static constexpr int kTypSize = 20, kRecSize = 72, kColSize = 52, kNdxSize = 56, kSegSize = 28;
    // Longest record a column may lead to.
    static constexpr std::int64_t kMaxRecord = 0x7FFFFFFF;

    tabdesc_t typ{}, rec{}, col{}, ndx{}, seg{}, ssp{}, bsp{};

    cschema() noexcept = default;
    cschema(void* area, int size, int scale, int ntyp, int nrec, int ncol, int nndx, int nseg, int nssp,
            int nbsp) noexcept;
    ~cschema() = default;
    cschema(const cschema&) = delete;
    cschema& operator=(const cschema&) = delete;

    // ---- area --------------------------------------------------------------------
    static std::int64_t areasize(int ntyp, int nrec, int ncol, int nndx, int nseg, int nssp,
                                 int nbsp) noexcept;
    // Places the seven tables in order over the area and empties them.
    // Without scale the counts are the dims; with scale they are weights over
    // the whole area and bsp takes the rest. Answers the bytes laid out, or
    // -1 (headers cleared) when they do not fit the area (a null area or a
    // negative count also gives -1).
    int layout(void* area, int size, int scale, int ntyp, int nrec, int ncol, int nndx, int nseg, int nssp,
               int nbsp) noexcept;
    int clear() noexcept;  // every max 0
    int assign(void* tb, int td, int tm, void* rb, int rd, int rm, void* cb, int cd, int cm, void* nb, int nd,
               int nm, void* sb, int sd, int sm, void* ssb, int ssd, int ssm, void* bsb, int bsd,
               int bsm) noexcept;
    int clearheaders() noexcept;

    // ---- entries -----------------------------------------------------------------
    typdesc_t* typat(int i) const noexcept {
        return inrange(typ, i) ? static_cast<typdesc_t*>(typ.base) + i : nullptr;
    }
    recdesc_t* recat(int i) const noexcept {
        return inrange(rec, i) ? static_cast<recdesc_t*>(rec.base) + i : nullptr;
    }
    coldesc_t* colat(int i) const noexcept {
        return inrange(col, i) ? static_cast<coldesc_t*>(col.base) + i : nullptr;
    }
    ndxdesc_t* ndxat(int i) const noexcept {
        return inrange(ndx, i) ? static_cast<ndxdesc_t*>(ndx.base) + i : nullptr;
    }
    segdesc_t* segat(int i) const noexcept {
        return inrange(seg, i) ? static_cast<segdesc_t*>(seg.base) + i : nullptr;
    }
    int ntyp() const noexcept { return typ.max; }
    int nrec() const noexcept { return rec.max; }
    int ncol() const noexcept { return col.max; }
    int nndx() const noexcept { return ndx.max; }
    int nseg() const noexcept { return seg.max; }

    // Type entries.
    ctymod::cty* typty(int t) const noexcept;
    const char* typname(int t) const noexcept;
    // Records.
    int recfrcol(int r) const noexcept { return recat(r) ? recat(r)->frcol : -1; }
    int rectocol(int r) const noexcept { return recat(r) ? recat(r)->tocol : -1; }
    int recfrndx(int r) const noexcept { return recat(r) ? recat(r)->frndx : -1; }
    int rectondx(int r) const noexcept { return recat(r) ? recat(r)->tondx : -1; }
    int recsize(int r) const noexcept { return recat(r) ? recat(r)->elsize : -1; }
    // Columns.
    int colty(int c) const noexcept { return colat(c) ? colat(c)->ty : -1; }
    int cola(int c) const noexcept;
    int colw(int c) const noexcept;
    int colp(int c) const noexcept;
    int colmask(int c) const noexcept { return colat(c) ? colat(c)->awpm.mask : 0; }
    int colbase(int c) const noexcept { return colat(c) ? colat(c)->base : -1; }
    int colnel(int c) const noexcept { return colat(c) ? colat(c)->nel : -1; }
    int colelsize(int c) const noexcept { return colat(c) ? colat(c)->elsize : -1; }
    // The column's settings as a module (a plain module for a bad number).
    ctymod::cmawpm colmod(int c) const noexcept;
    typdesc_t* coltyp(int c) const noexcept { return colat(c) ? typat(colat(c)->ty) : nullptr; }
    const char* coltyname(int c) const noexcept;  // "" for a bad number
    ctymod::cty* colcty(int c, ctymod::cty* def = nullptr) const noexcept;
    // Indexes and segments.
    int ndxfrseg(int n) const noexcept { return ndxat(n) ? ndxat(n)->frseg : -1; }
    int ndxtoseg(int n) const noexcept { return ndxat(n) ? ndxat(n)->toseg : -1; }
    int ndxsize(int n) const noexcept { return ndxat(n) ? ndxat(n)->elsize : -1; }
    int segcol(int s) const noexcept { return segat(s) ? segat(s)->colno : -1; }
    int segsubcol(int s) const noexcept { return segat(s) ? segat(s)->subcolno : -1; }
    int segbase(int s) const noexcept { return segat(s) ? segat(s)->base : -1; }

    static std::int32_t fillof(int end, int pad) noexcept {
        return static_cast<std::int32_t>((static_cast<std::uint32_t>(end) & 0x0FFFFFFFu) |
                                         ((static_cast<std::uint32_t>(pad) & 0xFu) << 28));
    }
    static int fillend(std::uint32_t fill) noexcept { return static_cast<int>(fill & 0x0FFFFFFFu); }
    static int fillpad(std::uint32_t fill) noexcept { return static_cast<int>(fill >> 28); }

    // ---- definition ---------------------------------------------------------------
    int findtyp(const char* name) const noexcept;
    int gettyp(const char* name) noexcept;
    int defrec(const char* name, int pack = 0, int vbig = 0, int rl0 = 0, int rl1 = 0) noexcept;
    // Refuses a column that would let the record exceed 2^31 - 1 bytes.
    int defcol(const char* name, const char* tyname, int a, int w, int p, int mask, int nel = 1,
               const char* defaults = nullptr, int cl0 = 0, int cl1 = 0) noexcept;
    int defndx(const char* name, int colno = -1, int subcolno = -1, int uniq = 0, int asc = 1) noexcept;
    int defndxc(const char* name, const char* colname, int subcolno = -1, int uniq = 0, int asc = 1) noexcept;
    int defseg(int colno, int subcolno = 0, int asc = 1) noexcept;
    int defsegc(const char* colname, int subcolno = 0, int asc = 1) noexcept;
    int layrecs(int from, int to) noexcept;
    int layrecs() noexcept { return layrecs(0, rec.max); }

    // ---- spaces -------------------------------------------------------------------
    int putname(const char* text) noexcept;
    int putbytes(int* offset, int* length, const void* bytes, int n) noexcept;
    int reserve(int n) noexcept { return putbytes(nullptr, nullptr, nullptr, n); }
    int inspace(int offset, int n) const noexcept;  // 1 when [offset, offset+n) lies in bsp's use
    int getbytes(void* dst, int offset, int n) const noexcept;
    void* spaceat(int offset, void* def = nullptr) const noexcept;
    const char* textat(int offset, const char* def = nullptr) const noexcept;

    // ---- lookups ------------------------------------------------------------------
    int findrec(const char* name) const noexcept { return findrec(name, 0, rec.max); }
    int findrec(const char* name, int from, int to) const noexcept;
    int findcol(const char* name) const noexcept { return findcol(name, 0, col.max); }
    int findcol(const char* name, int from, int to) const noexcept;
    int findndx(const char* name) const noexcept { return findndx(name, 0, ndx.max); }
    int findndx(const char* name, int from, int to) const noexcept;
    int findcolr(const char* name, int r) const noexcept;
    int findndxr(const char* name, int r) const noexcept;
    int scanrec(const char* text, const char** cursor) const noexcept {
        return scanrec(text, cursor, 0, rec.max);
    }
    int scanrec(const char* text, const char** cursor, int from, int to) const noexcept;
    int scancol(const char* text, const char** cursor) const noexcept {
        return scancol(text, cursor, 0, col.max);
    }
    int scancol(const char* text, const char** cursor, int from, int to) const noexcept;
    int scanndx(const char* text, const char** cursor) const noexcept {
        return scanndx(text, cursor, 0, ndx.max);
    }
    int scanndx(const char* text, const char** cursor, int from, int to) const noexcept;
    const char* recname(int r, const char* def = nullptr) const noexcept;
    const char* colname(int c, const char* def = nullptr) const noexcept;
    const char* ndxname(int n, const char* def = nullptr) const noexcept;
    int colrec(int c) const noexcept { return colat(c) ? colat(c)->recno : -1; }

    // ---- element lists --------------------------------------------------------------
    int recels(int r, colel_t* pairs, int n) const noexcept;
    int ndxels(int nd, colel_t* pairs, int n) const noexcept;
    int colels(colel_t* pairs, int n, const char* const* words, int nwords) const noexcept;
    int colelstext(colel_t* pairs, int* count, int n, const char* text, const char* option) const noexcept;

    // ---- record text ----------------------------------------------------------------
    // Only elements that lie wholly within the stored length are written.
    int recdefault(void* buffer, int* length, int n, int r) const noexcept;
    int textrec(void* buffer, int* length, int n, const colel_t* pairs, const char* const* texts,
                int count) const noexcept;

    // ---- keys -----------------------------------------------------------------------
    // One argument per segment, of the C type its column type asks for:
    // a const char* (isstring), a double (isrealno), a long long (isnumber
    // with memsize > 4), else an int. packkeyv below checks the types.
    int vpackkey(int nd, void* key, int* length, va_list ap) const noexcept;
    int packkey(int nd, void* key, int* length, ...) const noexcept;
    // Type-safe form: each argument is converted to what its segment takes.
    int packkeya(int nd, void* key, int* length, const keyarg* args, int nargs) const noexcept;
    template <class... A>
    int packkeyv(int nd, void* key, int* length, A... args) const noexcept {
        const keyarg list[] = {keyarg(args)..., keyarg(0)};
        return packkeya(nd, key, length, list, static_cast<int>(sizeof...(A)));
    }
    int packkeyw(int nd, void* key, int* length, int count, const char* const* texts) const noexcept;
    int packkeyt(int nd, void* key, int* length, const char* text, const char* option) const noexcept;

    // ---- texts and dumps --------------------------------------------------------------
    char* fmtel(char* out, int size, const void* address, const char* missing, int c, int minw, int maxw,
                const char* prefix, const char* suffix) const noexcept;
    int elwidths(int* widths, int* limits, int n, const colel_t* pairs, int count, int minw,
                 int maxw) const noexcept;
    char* fmtels(char* out, int size, const void* recaddr, const colel_t* pairs, int count,
                 const char* missing, int minw, int maxw, const char* first, const char* sep,
                 const char* last, const char* empty) const noexcept;
    char* fmtrec(char* out, int size, int r, const void* recaddr, const char* missing, int minw, int maxw,
                 const char* first, const char* sep, const char* last, const char* empty) const noexcept;
    char* fmtkey(char* out, int size, int nd, const void* key, const char* missing, int minw, int maxw,
                 const char* first, const char* sep, const char* last, const char* empty) const noexcept;

    static char* tablabel(char* out, int size, const tabdesc_t& t) noexcept;
    char* typlabel(char* out, int size, int t) const noexcept;
    char* reclabel(char* out, int size, int r) const noexcept;
    char* collabel(char* out, int size, int c) const noexcept;
    char* ndxlabel(char* out, int size, int n) const noexcept;
    char* seglabel(char* out, int size, int s) const noexcept;
    char* ellabel(char* out, int size, int c, int el) const noexcept;
    char* elslabel(char* out, int size, const colel_t* pairs, int count) const noexcept;
    char* describe(char* out, int size) const noexcept;

    int dumptyp(clxl::cbase* sink) const noexcept;
    int dumprec(clxl::cbase* sink) const noexcept;
    int dumpcol(clxl::cbase* sink) const noexcept;
    int dumpndx(clxl::cbase* sink) const noexcept;
    int dumpseg(clxl::cbase* sink) const noexcept;
    int dump(clxl::cbase* sink) const noexcept;
    int dumpmem(clxl::cbase* sink) const noexcept;
    static int dumplayout(clxl::cbase* sink) noexcept;

    // Schema texts (schemaload.h): one line of "!!schema" text, and whole
    // schema files read and written in the ini layout.
    int parserec(const char* text, const char** cursor) noexcept;
    int parsecol(const char* text, const char** cursor) noexcept;
    int parsendx(const char* text, const char** cursor) noexcept;
    int parseline(const char* text, const char* option) noexcept;
    int load(const char* path) noexcept;
    int save(const char* path) const noexcept;

private:
    static bool inrange(const tabdesc_t& t, int i) noexcept { return t.base && i >= 0 && i < t.max; }
    int sspfits(int n) const noexcept { return ssp.base && n >= 0 && ssp.max <= ssp.dim - n; }
    const char* nameat(std::int32_t off) const noexcept { return textat(off, nullptr); }
    int layrec(int r) noexcept;
    int scanin(const tabdesc_t& t, int es, const char* text, const char** cursor, int from,
               int to) const noexcept;
    int findin(const tabdesc_t& t, int es, const char* name, int from, int to) const noexcept;
    int putkeyarg(const segdesc_t& s, char* key, const keyarg& a) const noexcept;
};

static_assert(sizeof(cschema::typdesc_t) == cschema::kTypSize);
static_assert(sizeof(cschema::recdesc_t) == cschema::kRecSize);
static_assert(sizeof(cschema::coldesc_t) == cschema::kColSize);
static_assert(sizeof(cschema::ndxdesc_t) == cschema::kNdxSize);
static_assert(sizeof(cschema::segdesc_t) == cschema::kSegSize);

}  // namespace crecol
