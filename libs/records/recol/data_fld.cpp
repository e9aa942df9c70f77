// Typed element accessors of the record data: one element of one column of
// the current record, converted by the column's type descriptor.
#include <cstring>

#include "recol/data.h"

namespace crecol {

namespace {
// Work area of a text made by a module-less setter for a text column.
constexpr int kScratch = 20000;
}  // namespace

// Finds one element of one column in the current record and moves a value in or out through the
// column's type descriptor. The accessors rest on fldat for address, descriptor and width. The "m"
// forms take the caller's module, the "c" forms pass the column's own from colmod, and the plain
// forms use none; shorter overloads fill in element 0 or a null out pointer. Writes to text
// columns are held to the element's width, by boundmod when a module is given and by a scratch
// copy otherwise. A current record must be set first, or nothing is stored.
cdata::fldref cdata::fldat(int col, int idx) noexcept {
    // Without a schema or a column entry there is neither address nor descriptor, so callers must
    // test both e and d before using them.
    const cschema::coldesc_t* c = schema ? schema->colat(col) : nullptr;
    if (!c) return {nullptr, nullptr, 0};
    // The column decides which record type is meant; recaddr then gives the start of that type's
    // current record, or null when it has none.
    char* r = static_cast<char*>(recaddr(c->recno));
    ctymod::cty* d = schema->typty(c->ty);
    // With no current record the descriptor and width are still filled in, so a non-null d alone
    // does not mean that there is an element to touch.
    if (!r) return {nullptr, d, c->elsize};
    // 32-bit signed arithmetic, as the record layout is.
    const std::int32_t off =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(c->base) +
                                  static_cast<std::uint32_t>(idx) * static_cast<std::uint32_t>(c->elsize));
    // With base 8, elsize 4 and idx 3 the element starts at byte 20 of the record. The sum is
    // formed unsigned because signed overflow would be undefined. idx is not compared with the
    // column's number of elements, so the caller must keep it in range.
    return {r + off, d, c->elsize};
}

// Gives only the address, so a non-null result does not show that the column has a descriptor. The
// pointer stays on the record that was current at the call and does not follow later position
// changes.
char* cdata::elemaddr(int col, int idx) noexcept { return fldat(col, idx).e; }

// Needs a non-null f.d, so callers test it first. The result is either m itself, null included, or
// tmp, which therefore has to live until the descriptor call that uses it has returned.
const ctymod::cmod* cdata::boundmod(const fldref& f, const ctymod::cmod* m, ctymod::cmawpm* tmp) noexcept {
    // A text column is as wide as its module says; a caller's module wider
    // than the column would let the descriptor write past the element.
    if (!f.d->isstring() || !m || f.d->memsize(m) <= f.elsize) return m;
    // Only the width is replaced; the other settings of the caller's module carry over. A module
    // that asks for 40 bytes on a 10-byte column becomes one of width 10, while one that asks for
    // 10 or less is passed on untouched above.
    tmp->setawpm(m->geta(), f.elsize, m->getp(), m->getmask());
    return tmp;
}

// Expects non-null f.e and text, which the numeric setters guarantee by testing the element and
// passing their own scratch buffer.
void cdata::boundcopy(const fldref& f, const char* text) noexcept {
    // At most width-1 characters and a terminator: the same text as the
    // descriptor would store when it fits.
    if (f.elsize <= 0) return;
    // Stopping at width-1 leaves room for the terminator: for elsize 8, "abcdefghij" gives n = 7
    // and "abc" gives n = 3. The guard above keeps elsize - 1 from turning into a huge unsigned
    // count.
    const std::size_t n = strnlen(text, static_cast<std::size_t>(f.elsize - 1));
    std::memcpy(f.e, text, n);
    // Clears the whole rest of the element, not just one byte, so nothing of a longer earlier text
    // remains. Since n is at most elsize - 1, at least one zero is written.
    std::memset(f.e + n, 0, static_cast<std::size_t>(f.elsize) - n);
}

// Defines the accessors listed at MX_RECOL_FLD_DECLARE in data.h.
#define MX_RECOL_FLD_DEFINE(tag, T)                                                                    \
    T cdata::fldmset##tag(const ctymod::cmod* mod, int col, int idx, T v) noexcept {                   \
        const fldref f = fldat(col, idx);                                                              \
        if (!f.e || !f.d) {                                                                            \
            return v;                                                                                  \
        }                                                                                              \
        ctymod::cmawpm tmp;                                                                            \
        f.d->mset##tag(boundmod(f, mod, &tmp), f.e, v);                                                \
        return v;                                                                                      \
    }                                                                                                  \
    T cdata::fldmset##tag(const ctymod::cmod* mod, int col, T v) noexcept {                            \
        return fldmset##tag(mod, col, 0, v);                                                           \
    }                                                                                                  \
    T cdata::fldcset##tag(int col, int idx, T v) noexcept {                                            \
        if (!elemaddr(col, idx)) {                                                                     \
            return v;                                                                                  \
        }                                                                                              \
        return fldmset##tag(colmod(col), col, idx, v);                                                 \
    }                                                                                                  \
    T cdata::fldcset##tag(int col, T v) noexcept { return fldcset##tag(col, 0, v); }                   \
    T cdata::fldset##tag(int col, int idx, T v) noexcept {                                             \
        const fldref f = fldat(col, idx);                                                              \
        if (!f.e || !f.d) {                                                                            \
            return v;                                                                                  \
        }                                                                                              \
        if (f.d->isstring()) {                                                                         \
            char scratch[kScratch];                                                                    \
            scratch[0] = '\0';                                                                         \
            f.d->set##tag(scratch, v);                                                                 \
            scratch[kScratch - 1] = '\0';                                                              \
            boundcopy(f, scratch);                                                                     \
        } else {                                                                                       \
            f.d->set##tag(f.e, v);                                                                     \
        }                                                                                              \
        return v;                                                                                      \
    }                                                                                                  \
    T cdata::fldset##tag(int col, T v) noexcept { return fldset##tag(col, 0, v); }                     \
    T cdata::fldmget##tag(const ctymod::cmod* mod, T* out, int col, int idx) noexcept {                \
        const fldref f = fldat(col, idx);                                                              \
        if (!f.e || !f.d) {                                                                            \
            using VT = T;                                                                              \
            return VT{};                                                                               \
        }                                                                                              \
        T t{};                                                                                         \
        T* o = out ? out : &t;                                                                         \
        f.d->mget##tag(mod, o, f.e);                                                                   \
        return *o;                                                                                     \
    }                                                                                                  \
    T cdata::fldmget##tag(const ctymod::cmod* mod, T* out, int col) noexcept {                         \
        return fldmget##tag(mod, out, col, 0);                                                         \
    }                                                                                                  \
    T cdata::fldmget##tag(const ctymod::cmod* mod, int col, int idx) noexcept {                        \
        return fldmget##tag(mod, static_cast<T*>(nullptr), col, idx);                                  \
    }                                                                                                  \
    T cdata::fldmget##tag(const ctymod::cmod* mod, int col) noexcept {                                 \
        return fldmget##tag(mod, static_cast<T*>(nullptr), col, 0);                                    \
    }                                                                                                  \
    T cdata::fldcget##tag(T* out, int col, int idx) noexcept {                                         \
        if (!elemaddr(col, idx)) {                                                                     \
            using VT = T;                                                                              \
            return VT{};                                                                               \
        }                                                                                              \
        return fldmget##tag(colmod(col), out, col, idx);                                               \
    }                                                                                                  \
    T cdata::fldcget##tag(T* out, int col) noexcept { return fldcget##tag(out, col, 0); }              \
    T cdata::fldcget##tag(int col, int idx) noexcept {                                                 \
        return fldcget##tag(static_cast<T*>(nullptr), col, idx);                                       \
    }                                                                                                  \
    T cdata::fldcget##tag(int col) noexcept { return fldcget##tag(static_cast<T*>(nullptr), col, 0); } \
    T cdata::fldget##tag(T* out, int col, int idx) noexcept {                                          \
        const fldref f = fldat(col, idx);                                                              \
        if (!f.e || !f.d) {                                                                            \
            using VT = T;                                                                              \
            return VT{};                                                                               \
        }                                                                                              \
        T t{};                                                                                         \
        T* o = out ? out : &t;                                                                         \
        f.d->get##tag(o, f.e);                                                                         \
        return *o;                                                                                     \
    }                                                                                                  \
    T cdata::fldget##tag(T* out, int col) noexcept { return fldget##tag(out, col, 0); }                \
    T cdata::fldget##tag(int col, int idx) noexcept {                                                  \
        return fldget##tag(static_cast<T*>(nullptr), col, idx);                                        \
    }                                                                                                  \
    T cdata::fldget##tag(int col) noexcept { return fldget##tag(static_cast<T*>(nullptr), col, 0); }

// Expands the macro into one accessor family per tag and type pair. Setters return v as given,
// even when nothing was stored or a text was cut, so the result is no proof of a store. The
// module-less setter lets a text descriptor write into the scratch area first, because it knows no
// width, and boundcopy then stores what fits. Getters read into *out, or into a local when out is
// null; if the element cannot be found they return T{} and leave *out unchanged.
MX_TY_NUMGROUPS(MX_RECOL_FLD_DEFINE)
#undef MX_RECOL_FLD_DEFINE

char* cdata::fldmsetstr(const ctymod::cmod* mod, int col, int idx, const char* text) noexcept {
    // Unlike the numeric setters, the text setters return the element's address, so a caller can
    // go on with the stored bytes.
    const fldref f = fldat(col, idx);
    // Returns null when there is no current record. If only the descriptor is absent, the address
    // comes back although nothing was stored.
    if (!f.e || !f.d) return f.e;
    // Declared here because boundmod may return a pointer to it, which msetstr still reads.
    ctymod::cmawpm tmp;
    f.d->msetstr(boundmod(f, mod, &tmp), f.e, text);
    return f.e;
}

// Tests the element before asking colmod, so the column's module is only looked up for a column
// that resolves. fldmsetstr then finds the element again and applies the width limit.
char* cdata::fldcsetstr(int col, int idx, const char* text) noexcept {
    if (!elemaddr(col, idx)) return nullptr;
    return fldmsetstr(colmod(col), col, idx, text);
}

// For text columns the width limit is applied to the input before the descriptor sees it, whereas
// fldmsetstr applies it through the module.
char* cdata::fldsetstr(int col, int idx, const char* text) noexcept {
    const fldref f = fldat(col, idx);
    if (!f.e || !f.d) return f.e;
    if (f.d->isstring()) {
        // The module-less text setter knows no width: hand it the text cut
        // to the column.
        char scratch[kScratch];
        // The smaller of column and scratch area counts: a 30-byte column takes up to 29
        // characters, a 30000-byte one up to 19999.
        const int cap = f.elsize < kScratch ? f.elsize : kScratch;
        // A cap of 0 would make cap - 1 below wrap to the largest size_t and lift the limit
        // altogether.
        if (cap <= 0) return f.e;
        // Null counts as an empty text here. At most cap - 1 characters are examined, so a longer
        // text is never scanned to its end.
        const std::size_t n = strnlen(text ? text : "", static_cast<std::size_t>(cap - 1));
        std::memcpy(scratch, text ? text : "", n);
        // n is at most cap - 1, so the terminator still lies inside both the scratch area and the
        // column width.
        scratch[n] = '\0';
        // The descriptor does the storing itself; only the length of its input was limited.
        f.d->setstr(f.e, scratch);
    } else {
        // Passed on uncut, since the descriptor converts it and its length says nothing about the
        // stored size: cut to a 4-byte integer column, "12345" would lose its last digits.
        f.d->setstr(f.e, text);
    }
    return f.e;
}

// Copies and converts nothing: the result points into the record, so writing through it changes
// the record. The module is ignored, and for a column that is not text the bytes are the raw
// value. *out becomes null when the element cannot be found.
char* cdata::fldmgetstr(const ctymod::cmod*, char** out, int col, int idx) noexcept {
    char* e = elemaddr(col, idx);
    if (out) *out = e;
    return e;
}

char* cdata::fldmgetstr(const ctymod::cmod* mod, char* buf, std::size_t size, int col, int idx) noexcept {
    const fldref f = fldat(col, idx);
    // A null buffer asks for the element's address instead of a copy, as in the overload above.
    if (!buf) return f.e;
    // Returns the buffer without writing to it, not even a terminator, so a caller that reads it
    // regardless must fill it beforehand.
    if (!f.e || !f.d || size == 0) return buf;
    // The descriptor takes the size as int. A size of 3000000000 would not fit in one, so larger
    // sizes are held at 2147483647.
    f.d->mgetstr(mod, buf, size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(size), f.e);
    return buf;
}

// Direct access as in fldmgetstr without a buffer: the pointer leads into the record itself.
char* cdata::fldgetstr(char** out, int col, int idx) noexcept {
    char* e = elemaddr(col, idx);
    if (out) *out = e;
    return e;
}

// Same rules as the buffer form of fldmgetstr, but the descriptor formats the value without a
// module.
char* cdata::fldgetstr(char* buf, std::size_t size, int col, int idx) noexcept {
    const fldref f = fldat(col, idx);
    if (!buf) return f.e;
    if (!f.e || !f.d || size == 0) return buf;
    // The size limit serves the same purpose as in fldmgetstr: the int parameter must not receive
    // a value too large for it.
    f.d->getstr(buf, size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(size), f.e);
    return buf;
}

}  // namespace crecol
