// Record schema: name lookups and element lists.
#include <cstring>

#include "recol/schema.h"
#include "textutil/ascii.h"
#include "textutil/words.h"

namespace crecol {

namespace {

// Every entry of rec, col and ndx begins with its name's offset.
std::int32_t nameoff(const tabdesc_t& t, int es, int i) noexcept {
    std::int32_t off;
    // memcpy reads the offset from an entry at any alignment, and size_t keeps index times entry
    // size out of int arithmetic.
    std::memcpy(&off, static_cast<const char*>(t.base) + std::size_t(i) * es, sizeof off);
    return off;
}

// Bounds are half-open: -5 to 900 on a table with max 12 becomes 0 to 12. A from past the end
// stays as it is, and the callers' loops then run zero times.
void clamp(const tabdesc_t& t, int* from, int* to) noexcept {
    if (*from < 0) *from = 0;
    if (*to > t.max) *to = t.max;
}

}  // namespace

// The first exact, case-sensitive match wins, so a duplicated name resolves to its lowest index
// within the bounds.
int cschema::findin(const tabdesc_t& t, int es, const char* name, int from, int to) const noexcept {
    if (!name || !t.base) return -1;
    clamp(t, &from, &to);
    for (int i = from; i < to; ++i) {
        const char* n = nameat(nameoff(t, es, i));
        if (n && std::strcmp(n, name) == 0) return i;
    }
    return -1;
}

// Finds the entry whose name begins text as a whole identifier. With entries "id" and "idx" and
// the text "idx:2", "id" fits but is followed by "x" and is passed over; "idx" is returned with
// the cursor at ":2". Without a match the cursor is left untouched.
int cschema::scanin(const tabdesc_t& t, int es, const char* text, const char** cursor, int from,
                    int to) const noexcept {
    if (text && t.base) {
        clamp(t, &from, &to);
        for (int i = from; i < to; ++i) {
            const char* n = nameat(nameoff(t, es, i));
            // An empty name would match every text with length 0.
            if (!n || !*n) continue;
            const std::size_t len = std::strlen(n);
            if (std::strncmp(text, n, len) != 0) continue;
            const unsigned char after = static_cast<unsigned char>(text[len]);
            if (tu::isalnum(after) || after == '_') continue;
            if (cursor) *cursor = text + len;
            return i;
        }
    }
    return -1;
}

int cschema::findrec(const char* name, int from, int to) const noexcept {
    return findin(rec, kRecSize, name, from, to);
}
int cschema::findcol(const char* name, int from, int to) const noexcept {
    return findin(col, kColSize, name, from, to);
}
int cschema::findndx(const char* name, int from, int to) const noexcept {
    return findin(ndx, kNdxSize, name, from, to);
}

// An r without a record widens the search to findcol's default bounds instead of failing. The
// result indexes the whole column table, not the record's own columns.
int cschema::findcolr(const char* name, int r) const noexcept {
    const recdesc_t* e = recat(r);
    return e ? findcol(name, e->frcol, e->tocol) : findcol(name);
}
int cschema::findndxr(const char* name, int r) const noexcept {
    const recdesc_t* e = recat(r);
    return e ? findndx(name, e->frndx, e->tondx) : findndx(name);
}

int cschema::scanrec(const char* text, const char** cursor, int from, int to) const noexcept {
    return scanin(rec, kRecSize, text, cursor, from, to);
}
int cschema::scancol(const char* text, const char** cursor, int from, int to) const noexcept {
    return scanin(col, kColSize, text, cursor, from, to);
}
int cschema::scanndx(const char* text, const char** cursor, int from, int to) const noexcept {
    return scanin(ndx, kNdxSize, text, cursor, from, to);
}

const char* cschema::recname(int r, const char* def) const noexcept {
    const recdesc_t* e = recat(r);
    const char* n = e ? nameat(e->name) : nullptr;
    return n ? n : def;
}
const char* cschema::colname(int c, const char* def) const noexcept {
    const coldesc_t* e = colat(c);
    const char* n = e ? nameat(e->name) : nullptr;
    return n ? n : def;
}
const char* cschema::ndxname(int n, const char* def) const noexcept {
    const ndxdesc_t* e = ndxat(n);
    const char* t = e ? nameat(e->name) : nullptr;
    return t ? t : def;
}

// ---- element lists ----------------------------------------------------------------

int cschema::recels(int r, colel_t* pairs, int n) const noexcept {
    const recdesc_t* e = recat(r);
    if (!pairs || n < 1) return 0;
    // Pairs that do not fit are dropped silently. Stopping at n - 2 keeps the end mark at pairs[k]
    // inside the array, and the result does not count that mark.
    int k = 0;
    if (e) {
        for (int c = e->frcol; c < e->tocol; ++c)
            for (int el = 0; el < colat(c)->nel && k < n - 2; ++el) pairs[k++] = {c, el};
    }
    pairs[k] = {-1, -1};
    return k;
}

int cschema::ndxels(int nd, colel_t* pairs, int n) const noexcept {
    const ndxdesc_t* e = ndxat(nd);
    if (!pairs || n < 1) return 0;
    int k = 0;
    if (e)
        for (int s = e->frseg; s < e->toseg && k < n - 1; ++s)
            pairs[k++] = {segat(s)->colno, segat(s)->subcolno};
    pairs[k] = {-1, -1};
    return k;
}

// Resolves words such as "qty:2" and returns 1, or 0 at the first word that fails; pairs stored
// before it stay written. A negative nwords means the list ends at a null pointer, a negative n
// that pairs has no size limit.
int cschema::colels(colel_t* pairs, int n, const char* const* words, int nwords) const noexcept {
    if (!words) return 0;
    int stored = 0, from = 0, to = col.max;
    for (int i = 0; nwords < 0 || i < nwords; ++i) {
        const char* w = words[i];
        if (!w) {
            if (nwords < 0) break;
            return 0;
        }
        const char* cur = w;
        const int c = scancol(w, &cur, from, to);
        if (c < 0) return 0;
        int el = 0;
        if (*cur == ':') {
            ++cur;
            if (*cur < '0' || *cur > '9') return 0;
            // Growth stops once v reaches 0x7FFFFFFF, so a long run of digits cannot overflow long
            // long.
            long long v = 0;
            while (*cur >= '0' && *cur <= '9' && v < 0x7FFFFFFF) v = v * 10 + (*cur++ - '0');
            if (v >= colat(c)->nel) return 0;
            el = static_cast<int>(v);
        }
        if (*cur != '\0') return 0;
        // The first word is looked up among all columns and fixes the record; later words must
        // name columns of that record. This settles column names that several records share.
        if (i == 0) {
            const recdesc_t* r = recat(colat(c)->recno);
            if (r) {
                from = r->frcol;
                to = r->tocol;
            }
        }
        // Words beyond the room in pairs are still checked, just not stored.
        if (pairs && (n < 0 || stored < n)) pairs[stored++] = {c, el};
    }
    // Only the null-terminated form gets an end mark, and only if a slot is left; a caller that
    // passed a count already knows the length.
    if (nwords < 0 && pairs && (n < 0 || stored < n)) pairs[stored] = {-1, -1};
    return 1;
}

int cschema::colelstext(colel_t* pairs, int* count, int n, const char* text,
                        const char* option) const noexcept {
    // The words go to a table and space of this function's own, whatever
    // tables the option text asks for: an option such as "ld1" lays out no
    // word table, so the splitter would only count the words. At most 200
    // words of at most 20,000 bytes together; a text with more words, or a
    // word that no longer fits the space, does not resolve.
    constexpr int kMaxWords = 200, kSpace = 20000;
    static thread_local char* table[kMaxWords + 1];
    static thread_local char space[kSpace];
    alignas(8) char buf[24000];
    if (count) *count = 0;
    cwords cw(buf, sizeof buf, option);
    cw.setwordext(table, kMaxWords + 1, space, kSpace);
    const int nw = cw.split(text ? text : "");
    if (nw < 0 || nw > kMaxWords) return 0;
    const char* words[kMaxWords];
    for (int i = 0; i < nw; ++i) {
        words[i] = cw.word(i);
        if (!words[i]) return 0;
    }
    const int ok = colels(pairs, n, words, nw);
    // The count is that of the words, which is more than the pairs stored when n is smaller.
    if (ok && count) *count = nw;
    return ok;
}

}  // namespace crecol
