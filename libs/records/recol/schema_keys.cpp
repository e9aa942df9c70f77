// Record schema: default records, records from texts and packed keys.
#include <cstring>

#include "recol/schema.h"
#include "textutil/words.h"

namespace crecol {

// The length is reported even without a buffer, so a caller can ask for the size first. A positive
// n caps it: a 40-byte record with n = 24 gives 24. With n of 0 or less there is no cap, and the
// buffer must hold the whole record.
int cschema::recdefault(void* buffer, int* length, int n, int r) const noexcept {
    const recdesc_t* e = recat(r);
    int len = e ? e->elsize : 0;
    if (n > 0 && len >= n) len = n;
    if (len < 0) len = 0;
    if (length) *length = len;
    if (!buffer || !e) return 0;
    // Elements without a default keep these zero bytes.
    std::memset(buffer, 0, static_cast<std::size_t>(len));
    char* rec0 = static_cast<char*>(buffer);
    for (int c = e->frcol; c < e->tocol; ++c) {
        const coldesc_t* cd = colat(c);
        const char* def = cd->def >= 0 ? textat(cd->def) : nullptr;
        ctymod::cty* d = typty(cd->ty);
        if (!def || !d) continue;
        const ctymod::cmawpm m = colmod(c);
        // Items: an element letter, then a blank (no default) or a length
        // character (length + 33) and the text. Only A-Z are applied.
        const char* p = def;
        // For example "A$abcB C!" gives element 0 the text "abc" ("$" is 36, so the length is 3),
        // leaves element 1 at zero and scans an empty text into element 2 ("!" is 33, length 0). A
        // blank is 32, just below the lowest length character, so the two cannot be confused.
        while (*p) {
            const int letter = static_cast<unsigned char>(*p++);
            if (!*p) break;
            if (*p == ' ') {
                ++p;
                continue;
            }
            const int tl = static_cast<unsigned char>(*p++) - 33;
            if (tl < 0 || static_cast<std::size_t>(tl) > strnlen(p, static_cast<std::size_t>(tl)))
                break;  // a length past the text's end: the rest is not read
            const int el = letter - 'A';
            if (letter >= 'A' && letter <= 'Z' && el < cd->nel) {
                // Computed in 64 bits so that the bounds test is not fooled by an int overflow.
                const std::int64_t at = std::int64_t{cd->base} + std::int64_t{el} * cd->elsize;
                // Only an element that lies wholly within the stored length.
                if (at + cd->elsize <= len) {
                    // A length character is at most 255, so tl is at most 222 and the terminator
                    // fits. The copy is needed because the next item follows the text directly,
                    // with no terminator between them.
                    char text[256];
                    std::memcpy(text, p, static_cast<std::size_t>(tl));
                    text[tl] = '\0';
                    d->scan(&m, rec0 + at, text, nullptr);
                }
            }
            // The text is skipped even when the item was not applied, so that p stands on the next
            // element letter.
            p += tl;
        }
    }
    return 0;
}

// The first pair alone selects the record and must name a valid column. Columns not listed keep
// their defaults; listed ones that are invalid or lie past the stored length are skipped without
// an error.
int cschema::textrec(void* buffer, int* length, int n, const colel_t* pairs, const char* const* texts,
                     int count) const noexcept {
    if (!pairs || count <= 0 || !colat(pairs[0].col)) return -1;
    int len = 0;
    recdefault(buffer, &len, n, colat(pairs[0].col)->recno);
    if (length) *length = len;
    if (!buffer) return -1;
    char* rec0 = static_cast<char*>(buffer);
    for (int i = 0; i < count; ++i) {
        const coldesc_t* cd = colat(pairs[i].col);
        ctymod::cty* d = cd ? typty(cd->ty) : nullptr;
        if (!d || pairs[i].el < 0 || pairs[i].el >= cd->nel) continue;
        const std::int64_t at = std::int64_t{cd->base} + std::int64_t{pairs[i].el} * cd->elsize;
        if (at + cd->elsize > len) continue;
        const ctymod::cmawpm m = colmod(pairs[i].col);
        // A missing text is scanned as an empty one, so it replaces the default rather than
        // keeping it.
        const int rc = d->scan(&m, rec0 + at, texts && texts[i] ? texts[i] : "", nullptr);
        // The elements before the failing one have already been written.
        if (rc != 0) return rc;
    }
    return 0;
}

// Arguments are taken in segment order, and their types must match the columns: const char* for
// strings, double for reals, int for integers of up to 4 bytes and long long for wider ones. A
// plain 5 for an 8-byte column is a mismatch, which va_arg cannot detect; it has to be 5LL.
int cschema::vpackkey(int nd, void* key, int* length, va_list ap) const noexcept {
    const ndxdesc_t* n = ndxat(nd);
    const int len = n ? n->elsize : 0;
    if (length) *length = len;
    if (!n || !key) return 0;
    char* k = static_cast<char*>(key);
    std::memset(k, 0, static_cast<std::size_t>(len));
    for (int si = n->frseg; si < n->toseg; ++si) {
        const segdesc_t* s = segat(si);
        ctymod::cty* d = colcty(s->colno);
        // No argument is consumed here, so the caller must not pass one for such a segment.
        if (!d) continue;
        const ctymod::cmawpm m = colmod(s->colno);
        char* at = k + s->base;
        if (d->isstring()) {
            d->msetstr(&m, at, va_arg(ap, const char*));
        } else if (d->isrealno()) {
            // A float passed through "..." arrives as a double, so one fetch serves every width.
            const double v = va_arg(ap, double);
            if (d->memsize(&m) > 8)
                d->msetsq(&m, at, static_cast<long double>(v));
            else
                d->msetsd(&m, at, v);
        } else if (d->isnumber()) {
            if (d->memsize(&m) > 4)
                d->msetsL(&m, at, static_cast<std::int64_t>(va_arg(ap, long long)));
            else
                d->msetsl(&m, at, static_cast<std::int32_t>(va_arg(ap, int)));
        }
    }
    return 0;
}

int cschema::packkey(int nd, void* key, int* length, ...) const noexcept {
    va_list ap;
    va_start(ap, length);
    const int rc = vpackkey(nd, key, length, ap);
    va_end(ap);
    return rc;
}

int cschema::putkeyarg(const segdesc_t& s, char* key, const keyarg& a) const noexcept {
    ctymod::cty* d = colcty(s.colno);
    if (!d) return 0;
    const ctymod::cmawpm m = colmod(s.colno);
    char* at = key + s.base;
    // The segment's own conversions turn an argument of another kind into
    // its value (a number into a text column, a text into a number column).
    switch (a.kind) {
    case keyarg::text: return d->msetstr(&m, at, a.s ? a.s : "");
    case keyarg::real:
        // The long double form is for wide numeric columns only; a string column may also exceed 8
        // bytes but takes the double.
        return d->memsize(&m) > 8 && !d->isstring() ? d->msetsq(&m, at, static_cast<long double>(a.d))
                                                    : d->msetsd(&m, at, a.d);
    case keyarg::integer: return d->msetsL(&m, at, a.n);
    }
    return 0;
}

int cschema::packkeya(int nd, void* key, int* length, const keyarg* args, int nargs) const noexcept {
    const ndxdesc_t* n = ndxat(nd);
    const int len = n ? n->elsize : 0;
    if (length) *length = len;
    if (!n || !key) return 0;
    char* k = static_cast<char*>(key);
    std::memset(k, 0, static_cast<std::size_t>(len));
    int ai = 0;
    for (int si = n->frseg; si < n->toseg; ++si) {
        const segdesc_t* s = segat(si);
        ctymod::cty* d = colcty(s->colno);
        // Segments of a kind that takes no argument consume none, as in the
        // variadic form.
        if (!d || !(d->isstring() || d->isrealno() || d->isnumber())) continue;
        // Segments left without an argument stay zero: two arguments for a three-segment index
        // fill the first two. Surplus arguments are ignored.
        if (ai >= nargs || !args) break;
        putkeyarg(*s, k, args[ai++]);
    }
    return 0;
}

int cschema::packkeyw(int nd, void* key, int* length, int count, const char* const* texts) const noexcept {
    const ndxdesc_t* n = ndxat(nd);
    const int len = n ? n->elsize : 0;
    if (length) *length = len;
    if (!n || !key) return 0;
    char* k = static_cast<char*>(key);
    std::memset(k, 0, static_cast<std::size_t>(len));
    int i = 0;
    // Texts pair with segments by position, so a segment without a usable type still uses up its
    // text, unlike in packkeya.
    for (int si = n->frseg; si < n->toseg && i < count; ++si, ++i) {
        const segdesc_t* s = segat(si);
        ctymod::cty* d = colcty(s->colno);
        if (!d || !texts) continue;
        const ctymod::cmawpm m = colmod(s->colno);
        d->scan(&m, k + s->base, texts[i] ? texts[i] : "", nullptr);
    }
    return 0;
}

int cschema::packkeyt(int nd, void* key, int* length, const char* text, const char* option) const noexcept {
    constexpr int kMaxWords = 100, kWordSize = 2000;
    char buf[24000];
    cwords cw(buf, sizeof buf, option);
    int nw = cw.split(text ? text : "");
    // A failed split counts as no words and yields a key of zero bytes at full length.
    if (nw < 0) nw = 0;
    if (nw > kMaxWords) nw = kMaxWords;
    // These 200,000 bytes are static to stay off the stack and per thread so that concurrent calls
    // do not share them.
    static thread_local char space[kMaxWords][kWordSize];
    const char* words[kMaxWords];
    for (int i = 0; i < nw; ++i) {
        cw.getword(space[i], kWordSize, i, "");
        words[i] = space[i];
    }
    return packkeyw(nd, key, length, nw, words);
}

}  // namespace crecol
