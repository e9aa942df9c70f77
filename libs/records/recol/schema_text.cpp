// Record schema: formatted values, records and keys, and entry labels.
#include <climits>
#include <cstring>

#include "recol/schema.h"
#include "textutil/clocale.h"

namespace crecol {

namespace {

// Sizes the pair and width arrays of the formatters below. fmtels and fmtkey keep theirs on the
// stack, so raising it raises their stack use.
constexpr int kFmtPairs = 2000;

// Appends text at *pos, keeping the terminator within size.
void append(char* out, int size, int* pos, const char* text) noexcept {
    // Null adds nothing, which lets callers leave out a prefix or suffix. It also returns before
    // the terminator is written, so out must already hold a string.
    if (!text) return;
    while (*text && *pos < size - 1) out[(*pos)++] = *text++;
    out[*pos] = '\0';
}

char* copyout(char* out, int size, const char* text) noexcept {
    if (!out || size <= 0) return out;
    int pos = 0;
    out[0] = '\0';
    append(out, size, &pos, text);
    return out;
}

}  // namespace

// Without a column type or an address, the missing text is printed between prefix and suffix, and
// minw and maxw are not applied to it.
char* cschema::fmtel(char* out, int size, const void* address, const char* missing, int c, int minw, int maxw,
                     const char* prefix, const char* suffix) const noexcept {
    if (!out || size <= 0) return out;
    ctymod::cty* d = colcty(c);
    if (!d || !address) {
        int pos = 0;
        out[0] = '\0';
        append(out, size, &pos, prefix);
        append(out, size, &pos, missing);
        append(out, size, &pos, suffix);
        return out;
    }
    const ctymod::cmawpm m = colmod(c);
    // A negative limit means no limit: the value is printed whole.
    if (maxw < 0) {
        maxw = INT_MAX;
        if (minw < 0) minw = 0;
    }
    return d->printfield(out, size, &m, address, missing, minw, maxw, prefix, suffix);
}

// Gives each pair the wider of its heading and its column width, then holds that within minw and
// maxw. Returns the number of pairs handled, which is lower than count when n is smaller.
int cschema::elwidths(int* widths, int* limits, int n, const colel_t* pairs, int count, int minw,
                      int maxw) const noexcept {
    if (!pairs) return 0;
    if (n >= 0 && count > n) count = n;
    for (int i = 0; i < count; ++i) {
        int w;
        // Equal limits fix the width, so names need not be looked up.
        if (minw == maxw) {
            w = minw;
        } else {
            int namelen;
            // A further element of the same column is headed by its number alone. For "price" with
            // column width 4, element 0 gets width 5 from the name, while element 1, headed ":1",
            // gets 4.
            if (pairs[i].el > 0 && i > 0 && pairs[i - 1].col == pairs[i].col) {
                char t[16];
                namelen = tu::snprintf_c(t, sizeof t, ":%d", pairs[i].el);
            } else {
                const char* nm = colname(pairs[i].col, "");
                namelen = static_cast<int>(std::strlen(nm));
            }
            w = namelen > colw(pairs[i].col) ? namelen : colw(pairs[i].col);
            // The maximum is applied last and wins over a larger minimum. A negative maxw thus
            // makes the width negative, which fmtel then reads as no limit.
            if (w < minw) w = minw;
            if (w > maxw) w = maxw;
        }
        if (widths) widths[i] = w;
        if (limits) limits[i] = w;
    }
    return count;
}

// Each field is written in place at pos with its separator as suffix, so first, sep and last need
// no calls of their own. A full buffer ends the loop early, and last may then be absent.
char* cschema::fmtels(char* out, int size, const void* recaddr, const colel_t* pairs, int count,
                      const char* missing, int minw, int maxw, const char* first, const char* sep,
                      const char* last, const char* empty) const noexcept {
    if (!out || size <= 0) return out;
    if (!pairs || count <= 0) return copyout(out, size, empty);
    // Keeps widths within bounds. As count itself is lowered, last then follows the final pair
    // that is kept.
    if (count > kFmtPairs) count = kFmtPairs;
    int widths[kFmtPairs];
    elwidths(widths, nullptr, count, pairs, count, minw, maxw);
    int pos = 0;
    out[0] = '\0';
    const char* rec0 = static_cast<const char*>(recaddr);
    for (int i = 0; i < count && pos < size - 1; ++i) {
        const coldesc_t* cd = colat(pairs[i].col);
        // A null record or unknown column gives a null address, for which fmtel prints the missing
        // text.
        const void* at = rec0 && cd ? rec0 + cd->base + std::int64_t{pairs[i].el} * cd->elsize : nullptr;
        fmtel(out + pos, size - pos, at, missing, pairs[i].col, widths[i], widths[i],
              i == 0 ? first : nullptr, i == count - 1 ? last : sep);
        // The next field starts at the terminator just written, which it overwrites.
        pos += static_cast<int>(std::strlen(out + pos));
    }
    return out;
}

char* cschema::fmtrec(char* out, int size, int r, const void* recaddr, const char* missing, int minw,
                      int maxw, const char* first, const char* sep, const char* last,
                      const char* empty) const noexcept {
    // Static to spare the stack, since fmtels adds its own width array on top. An unknown record
    // yields no pairs, and fmtels then prints the empty text.
    static thread_local colel_t pairs[kFmtPairs];
    const int count = recels(r, pairs, kFmtPairs);
    return fmtels(out, size, recaddr, pairs, count, missing, minw, maxw, first, sep, last, empty);
}

// Cannot go through fmtels, because that finds values by the column's offset in the record, while
// a key holds them at the segment's base. The pairs serve only to work out the widths.
char* cschema::fmtkey(char* out, int size, int nd, const void* key, const char* missing, int minw, int maxw,
                      const char* first, const char* sep, const char* last,
                      const char* empty) const noexcept {
    if (!out || size <= 0) return out;
    const ndxdesc_t* n = ndxat(nd);
    if (!n || n->toseg <= n->frseg) return copyout(out, size, empty);
    colel_t pairs[kFmtPairs];
    int widths[kFmtPairs];
    int count = ndxels(nd, pairs, kFmtPairs);
    elwidths(widths, nullptr, count, pairs, count, minw, maxw);
    int pos = 0;
    out[0] = '\0';
    const char* k = static_cast<const char*>(key);
    for (int i = 0; i < count && pos < size - 1; ++i) {
        // ndxels lists segments in order from frseg, so pair i and this segment belong together.
        const segdesc_t* s = segat(n->frseg + i);
        fmtel(out + pos, size - pos, k ? k + s->base : nullptr, missing, s->colno, widths[i], widths[i],
              i == 0 ? first : nullptr, i == count - 1 ? last : sep);
        pos += static_cast<int>(std::strlen(out + pos));
    }
    return out;
}

// ---- labels -----------------------------------------------------------------------

char* cschema::tablabel(char* out, int size, const tabdesc_t& t) noexcept {
    // A table with storage, max 12 and dim 20 reads "@:12/20"; one without reads "null:" and the
    // two numbers.
    if (out && size > 0)
        tu::snprintf_c(out, static_cast<std::size_t>(size), "%s:%d/%d", t.base ? "@" : "null", t.max, t.dim);
    return out;
}

// An index without an entry prints the table's state instead, such as "7(?typ @:5/8)". An entry
// whose type is not resolved shows "?null" after its name.
char* cschema::typlabel(char* out, int size, int t) const noexcept {
    if (!out || size <= 0) return out;
    const typdesc_t* e = typat(t);
    if (!e) {
        char tl[64];
        tu::snprintf_c(out, static_cast<std::size_t>(size), "%d(?typ %s)", t, tablabel(tl, sizeof tl, typ));
        return out;
    }
    const ctymod::cty* d = typty(t);
    const char* dn = d ? d->name() : "null";
    // The precision and strncmp both stop at 16 characters, so the entry's name need not be
    // terminated within them.
    tu::snprintf_c(out, static_cast<std::size_t>(size), "%d(%.16s%s%s)", t, e->name,
                   d && std::strncmp(d->name(), e->name, 16) == 0 ? "" : "?", dn);
    return out;
}

// Builds a label function from an entry lookup, a name lookup and a table, giving "2(orders)" or,
// for a bad index, "9(?rec @:4/8)". The what argument must be a string literal, as it is joined to
// the format at compile time.
#define MX_SCHEMA_LABEL(fn, at, nm, tab, what)                                         \
    char* cschema::fn(char* out, int size, int i) const noexcept {                     \
        if (!out || size <= 0) return out;                                             \
        if (!at(i)) {                                                                  \
            char tl[64];                                                               \
            tu::snprintf_c(out, static_cast<std::size_t>(size), "%d(?" what " %s)", i, \
                           tablabel(tl, sizeof tl, tab));                              \
            return out;                                                                \
        }                                                                              \
        tu::snprintf_c(out, static_cast<std::size_t>(size), "%d(%s)", i, nm(i, "?"));  \
        return out;                                                                    \
    }
MX_SCHEMA_LABEL(reclabel, recat, recname, rec, "rec")
MX_SCHEMA_LABEL(collabel, colat, colname, col, "col")
MX_SCHEMA_LABEL(ndxlabel, ndxat, ndxname, ndx, "ndx")
#undef MX_SCHEMA_LABEL

char* cschema::seglabel(char* out, int size, int s) const noexcept {
    if (!out || size <= 0) return out;
    // Follows the macro's form for a bad index; a valid segment is labelled by its number alone,
    // so the macro with its name lookup does not fit.
    if (!segat(s)) {
        char tl[64];
        tu::snprintf_c(out, static_cast<std::size_t>(size), "%d(?seg %s)", s, tablabel(tl, sizeof tl, seg));
        return out;
    }
    tu::snprintf_c(out, static_cast<std::size_t>(size), "%d", s);
    return out;
}

// Writes the form that colels reads: "qty" for element 0 and "qty:2" for element 2. An unknown
// column falls back to its number, as in "12:0".
char* cschema::ellabel(char* out, int size, int c, int el) const noexcept {
    if (!out || size <= 0) return out;
    if (!colat(c))
        tu::snprintf_c(out, static_cast<std::size_t>(size), "%d:%d", c, el);
    else if (el == 0)
        tu::snprintf_c(out, static_cast<std::size_t>(size), "%s", colname(c, "?"));
    else
        tu::snprintf_c(out, static_cast<std::size_t>(size), "%s:%d", colname(c, "?"), el);
    return out;
}

char* cschema::elslabel(char* out, int size, const colel_t* pairs, int count) const noexcept {
    if (!out || size <= 0) return out;
    if (!pairs) return copyout(out, size, "null");
    int pos = 0;
    out[0] = '\0';
    // A negative count means the list runs to the {-1, -1} pair that recels and ndxels put at the
    // end; the caller must make sure it is there.
    for (int i = 0; count < 0 ? pairs[i].col != -1 || pairs[i].el != -1 : i < count; ++i) {
        char one[200];
        if (i > 0) append(out, size, &pos, " ");
        append(out, size, &pos, ellabel(one, sizeof one, pairs[i].col, pairs[i].el));
    }
    return out;
}

char* cschema::describe(char* out, int size) const noexcept {
    if (!out || size <= 0) return out;
    // All seven labels are built before the text is formatted, so each needs its own buffer; a
    // shared one would show the same label seven times. The 64 in the calls must match this row
    // size.
    char l[7][64];
    tu::snprintf_c(out, static_cast<std::size_t>(size),
                   "typ %s, rec %s, col %s, ndx %s, seg %s, ssp %s, bsp %s", tablabel(l[0], 64, typ),
                   tablabel(l[1], 64, rec), tablabel(l[2], 64, col), tablabel(l[3], 64, ndx),
                   tablabel(l[4], 64, seg), tablabel(l[5], 64, ssp), tablabel(l[6], 64, bsp));
    return out;
}

}  // namespace crecol
