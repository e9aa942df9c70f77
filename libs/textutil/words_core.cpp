// The splitter object: table layout, adding words, access and the modes pd and ld.
#include "textutil/words.h"

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tu::words {
// Self-delimited text: content start and length, position behind it.
void sdtext(const char* text, const char** start, int* len, const char** end) noexcept {
    // The first character is the delimiter: "/ab/cd" gives "ab" with length 2 and an end at "cd",
    // and "//" gives an empty content. A text of fewer than two characters has no content, so
    // start and end both fall on its terminator.
    const size_t n = std::strlen(text);
    if (n < 2) {
        *start = text + n;
        *len = 0;
        *end = text + n;
        return;
    }
    const char d = text[0];
    // Without a closing delimiter the content runs to the end of the text, so end then rests on
    // the terminator and never beyond it.
    const char* close = std::strchr(text + 1, d);
    *start = text + 1;
    if (close) {
        *len = static_cast<int>(close - text - 1);
        *end = close + 1;
    } else {
        *len = static_cast<int>(n - 1);
        *end = text + n;
    }
}
}  // namespace tu::words

// A null buffer counts as size 0, so fits() turns every request down and no table is laid out in
// it. The result of setopt() can be dropped here because refused_ keeps it for the split calls.
cwords::cwords(void* buffer, int size, const char* options) noexcept
    : block_(static_cast<char*>(buffer)), size_(buffer ? size : 0) {
    setopt(options, nullptr);
}

// Tables are laid out only when they fit: an option text never writes
// beyond the caller's buffer, and negative sizes lay out nothing.
bool cwords::fits(long long bytes) const noexcept {
    return bytes >= 0 && block_ && used_ >= 0 && bytes <= static_cast<long long>(size_) - used_;
}

// Space is handed out front to back and not given back; even a second setopt() goes on from used_.
// A failing request returns -1 and leaves used_ as it was, so a smaller one may still succeed.
int cwords::alloc(long long bytes) noexcept {
    if (!fits(bytes)) return -1;
    const int off = used_;
    used_ += static_cast<int>(bytes);
    return off;
}

const char* cwords::copytext(const char* s, int len, bool pad) noexcept {
    long long need = static_cast<long long>(len) + 1;
    // Padding makes used_ a multiple of 4 after the copy, so that what is laid out next starts on
    // such an offset. With used_ 5 and len 3 the need grows from 4 to 7, and used_ becomes 12.
    if (pad) need = (static_cast<long long>(used_) + need + 3) / 4 * 4 - used_;
    const int off = alloc(need);
    if (off < 0) return nullptr;
    std::memcpy(block_ + off, s, static_cast<size_t>(len));
    // Writes the terminator and the padding bytes in one go.
    std::memset(block_ + off + len, 0, static_cast<size_t>(need - len));
    return block_ + off;
}

int cwords::intat(const Tab& t, int i, int none) const noexcept {
    if (t.off < 0 || i < 0 || i >= count_ || !room(t.dim, i)) return none;
    // Read through memcpy because a table may start at an offset that is not aligned for a 4-byte
    // integer.
    std::int32_t v;
    std::memcpy(&v, block_ + t.off + 4LL * i, 4);
    return v;
}

// Offset 0 only marks the table or space as present here; add() and word() look at the external
// pointers before they use an offset. Call this after setopt(), since cleartables() drops both
// pointers again.
void cwords::setwordext(char** table, int dim, char* space, int spacedim) noexcept {
    wordext_ = table;
    wospext_ = space;
    word_ = Tab{table ? 0 : -1, dim};
    wosp_ = Space{space ? 0 : -1, spacedim, 0};
}

void cwords::reindex() noexcept {
    // The clearing starts at ix_ itself but covers the size of cls, so cls has to remain the first
    // member.
    std::memset(&ix_, 0, sizeof ix_.cls);
    std::memset(ix_.head, kIxEnd, sizeof ix_.head);
    std::memset(ix_.next, kIxEnd, sizeof ix_.next);
    // White space and quote openers: what inset() and quoteentry() accept.
    if (lang_.white)
        for (const char* w = lang_.white; *w; ++w) ix_.cls[static_cast<unsigned char>(*w)] |= kIxWhite;
    if (lang_.qopcl) {
        // The quote table is read in steps of 8 characters. An entry counts when it starts with
        // 'Q' and its second character, the opener, is not the terminator.
        const size_t len = std::strlen(lang_.qopcl);
        for (size_t i = 0; i + 2 < len; i += 8)
            if (lang_.qopcl[i] == 'Q' && lang_.qopcl[i + 1])
                ix_.cls[static_cast<unsigned char>(lang_.qopcl[i + 1])] |= kIxQuote;
    }
    // Comment openers (the even items) by their first character.
    for (int k = 0; k < lang_.com.count; k += 2) {
        int ol = 0;
        const char* op = item(lang_.com, k, &ol);
        if (op && ol > 0) ix_.cls[static_cast<unsigned char>(op[0])] |= kIxComment;
    }
    // Operator and keyword chains: items of at least one text character
    // (after the class letter), kept in list order.
    const List* lists[2] = {&lang_.del, &lang_.key};
    for (int li = 0; li < 2; ++li) {
        // tail[c] is the item last chained under character c, so appending needs no walk along the
        // chain. It is reset for each list because operators and keywords have separate chains.
        unsigned char tail[256];
        std::memset(tail, kIxEnd, sizeof tail);
        // Item numbers are stored in single bytes, with kIxEnd as the end mark, so the count is
        // capped at 200.
        const int n = lists[li]->count < 200 ? lists[li]->count : 200;
        for (int k = 0; k < n; ++k) {
            int il = 0;
            const char* it = item(*lists[li], k, &il);
            // An item that is just its class letter has no text to index. For "a+=" as item 0 and
            // "a+" as item 1, the head for '+' is 0 and the next of 0 is 1; lists sorted longest
            // first are thus tried longest first.
            if (!it || il < 2) continue;
            const unsigned char c = static_cast<unsigned char>(it[1]);
            if (tail[c] == kIxEnd)
                ix_.head[li][c] = static_cast<unsigned char>(k);
            else
                ix_.next[li][tail[c]] = static_cast<unsigned char>(k);
            tail[c] = static_cast<unsigned char>(k);
        }
    }
}

const char* cwords::item(const List& l, int k, int* len) const noexcept {
    if (l.off < 0 || k < 0 || k >= l.count) return nullptr;
    std::uint32_t off;
    // The table holds offsets from the start of the block, not from the list.
    std::memcpy(&off, block_ + l.off + 4LL * k, 4);
    const unsigned char* it = reinterpret_cast<const unsigned char*>(block_ + off);
    // The leading byte is the text length plus one: "abc" is stored as 4, the three characters and
    // a terminator. For a bad index len is left untouched, which is why callers preset it.
    if (len) *len = it[0] - 1;
    return reinterpret_cast<const char*>(it + 1);
}

// Each table is checked for room on its own, and the word is counted even when none of them can
// take it. The returned count can therefore exceed a table's dimension, which tells the caller how
// much was needed.
void cwords::add(const char* text, int len, int from, int upto, int bare, const char* raw,
                 int rawlen) noexcept {
    const int k = count_;
    char* wsp = wospext_ ? wospext_ : (wosp_.off >= 0 ? block_ + wosp_.off : nullptr);
    if (word_.off >= 0 && room(word_.dim, k)) {
        char* stored = nullptr;
        // The terminator needs room too: with dimension 8 and 4 used, a word of 3 fits and one of
        // 4 does not. A word that doesn't fit leaves wosp_.used alone, so a shorter one may still
        // be stored later.
        if (wsp && (wosp_.dim < 0 || static_cast<long long>(wosp_.used) + len + 1 <= wosp_.dim)) {
            stored = wsp + wosp_.used;
            std::memcpy(stored, text, static_cast<size_t>(len));
            stored[len] = 0;
            wosp_.used += len + 1;
        }
        // The caller's own table gets pointers; a table in the block gets offsets from the start
        // of the word space, with -1 for a word that was not stored.
        if (wordext_)
            wordext_[k] = stored;
        else
            putint(word_, k, stored ? static_cast<int>(stored - wsp) : -1);
    }
    if (wlen_.off >= 0 && room(wlen_.dim, k)) putint(wlen_, k, len);
    if (from_.off >= 0 && room(from_.dim, k)) putint(from_, k, from);
    if (upto_.off >= 0 && room(upto_.dim, k)) putint(upto_, k, upto);
    if (bare_.off >= 0 && room(bare_.dim, k)) putint(bare_, k, bare);
    if (orig_.off >= 0 && room(orig_.dim, k)) {
        int v = -1;
        if (orsp_.off >= 0 &&
            (orsp_.dim < 0 || static_cast<long long>(orsp_.used) + rawlen + 1 <= orsp_.dim)) {
            char* o = block_ + orsp_.off + orsp_.used;
            std::memcpy(o, raw, static_cast<size_t>(rawlen));
            o[rawlen] = 0;
            v = orsp_.used;
            orsp_.used += rawlen + 1;
        }
        putint(orig_, k, v);
    }
    ++count_;
    // The entry behind the last word is the end mark, which the next add() overwrites. A table
    // that is exactly full gets none.
    const int e = count_;
    if (word_.off >= 0 && room(word_.dim, e)) {
        if (wordext_)
            wordext_[e] = nullptr;
        else
            putint(word_, e, -1);
    }
    if (wlen_.off >= 0 && room(wlen_.dim, e)) putint(wlen_, e, -1);
    if (from_.off >= 0 && room(from_.dim, e)) putint(from_, e, -1);
    if (upto_.off >= 0 && room(upto_.dim, e)) putint(upto_, e, -1);
    if (bare_.off >= 0 && room(bare_.dim, e)) putint(bare_, e, 0);
    if (orig_.off >= 0 && room(orig_.dim, e)) putint(orig_, e, -1);
    // One more zero follows the last word as an end mark of the space. It is not counted as used,
    // so the next word starts on it.
    if (wsp && (wosp_.dim < 0 || wosp_.used < wosp_.dim)) wsp[wosp_.used] = 0;
    if (orsp_.off >= 0 && (orsp_.dim < 0 || orsp_.used < orsp_.dim)) block_[orsp_.off + orsp_.used] = 0;
}

const char* cwords::word(int i) const noexcept {
    if (i < 0 || i >= count_) return nullptr;
    if (word_.off >= 0) {
        if (!room(word_.dim, i)) return nullptr;
        if (wordext_) return wordext_[i];
        std::int32_t v;
        std::memcpy(&v, block_ + word_.off + 4LL * i, 4);
        if (v < 0) return nullptr;
        const char* wsp = wospext_ ? wospext_ : block_ + wosp_.off;
        return wosp_.off >= 0 || wospext_ ? wsp + v : nullptr;
    }
    // Without a word table the word is located in the source text through the position tables.
    // Such a pointer has no terminator at the word's end, and the source must outlive the
    // splitter's use.
    if (!source_) return nullptr;
    const int f = from(i), u = upto(i), l = wlen(i);
    if (wlen_.off >= 0 && f >= 0 && l >= 0) return source_ + f;
    if (wlen_.off >= 0 && u >= 0 && l >= 0) return source_ + u - l;
    if (upto_.off >= 0 && f >= 0) return source_ + f;
    return nullptr;
}

const char* cwords::orig(int i) const noexcept {
    const int v = intat(orig_, i, -1);
    return v < 0 || orsp_.off < 0 ? nullptr : block_ + orsp_.off + v;
}

const char* cwords::getword(char* dst, int size, int i, const char* def) const noexcept {
    const char* w = nullptr;
    int len = -1;
    // The default serves only indexes outside the result. A word that was counted but has no text
    // yields null instead.
    if (i >= 0 && i < count_) {
        w = word(i);
        // A word found in the source text needs its length from the tables, since strlen() would
        // run on to the end of the whole text.
        if (w && word_.off < 0) {
            len = wlen(i);
            if (len < 0 && from(i) >= 0 && upto(i) >= 0) len = upto(i) - from(i);
        }
    } else {
        w = def;
    }
    if (!w) return nullptr;
    if (len < 0) len = static_cast<int>(std::strlen(w));
    if (!dst) return w;
    // A size of 0 or less sets no limit, so dst must then hold the whole word. Otherwise a word of
    // 10 characters with size 8 is cut to 7 plus the terminator.
    if (size > 0 && len > size - 1) len = size - 1;
    // memmove lets dst overlap the stored word.
    std::memmove(dst, w, static_cast<size_t>(len));
    dst[len] = 0;
    return dst;
}

int cwords::start(const char* text, int sfrom, int supto, int n, int* st, int* en) noexcept {
    // The text is not copied; word() may point into it later. Resetting the counts makes the
    // object reusable, and the new words overwrite the old ones.
    source_ = text;
    sfrom_ = sfrom;
    supto_ = supto;
    n_ = n;
    count_ = 0;
    wosp_.used = 0;
    orsp_.used = 0;
    int s = sfrom >= 1 ? sfrom : 0;
    // Only as much of the text is measured as the span can reach.
    const size_t reach = supto >= 0 ? static_cast<size_t>(supto > s ? supto : s) : SIZE_MAX;
    const int len = text ? static_cast<int>(strnlen(text, reach)) : 0;
    // The span is clamped into the text: a start behind the end gives an empty span there, and an
    // end before the start is moved up to it.
    if (s > len) s = len;
    int e = (supto < 0 || supto > len) ? len : supto;
    if (e < s) e = s;
    *st = s;
    *en = e;
    next_ = e;
    // First end marks, so that an empty result reads as such.
    if (word_.off >= 0 && room(word_.dim, 0)) {
        if (wordext_)
            wordext_[0] = nullptr;
        else
            putint(word_, 0, -1);
    }
    // No limit becomes the highest count possible: a span of 4 characters holds at most 4
    // delimiters and so 5 words.
    return n <= 0 ? e - s + 1 : n;
}

int cwords::finish(int* next) noexcept {
    if (next) *next = next_;
    return count_;
}

void cwords::pdsplit(const char* set, int setlen, int st, int en, int n) noexcept {
    bool isdel[256];
    // A single delimiter is searched with memchr, so the lookup table is filled just for larger
    // sets.
    if (setlen > 1) {
        std::memset(isdel, 0, sizeof isdel);
        for (int i = 0; i < setlen; ++i) isdel[static_cast<unsigned char>(set[i])] = true;
    }
    const char* t = source_ ? source_ : "";
    int cut = st, emitted = 0;
    const bool simple = !wordext_ && !wospext_ && word_.off >= 0 && wosp_.off >= 0 && wlen_.off < 0 &&
                        from_.off < 0 && upto_.off < 0 && bare_.off < 0 && orig_.off < 0;
    char* const wsp = wosp_.off >= 0 ? block_ + wosp_.off : nullptr;
    // One delimiter, and room in both the table and the space for every word:
    // the words laid end to end are the span with its delimiters turned into
    // terminators, so the span is copied once and cut in place.
    if (simple && source_ && setlen == 1 && count_ == 0 && pdfast(set[0], st, en, n)) return;
    for (;;) {
        int q = en;
        // The last permitted word takes the rest, delimiters included: "a|b|c" with n 2 gives "a"
        // and "b|c".
        if (emitted < n - 1) {
            if (setlen == 1) {
                const void* hit = std::memchr(t + cut, set[0], static_cast<size_t>(en - cut));
                if (hit) q = static_cast<int>(static_cast<const char*>(hit) - t);
            } else {
                q = cut;
                while (q < en && !isdel[static_cast<unsigned char>(t[q])]) ++q;
            }
        }
        if (simple && count_ < word_.dim && static_cast<long long>(wosp_.used) + (q - cut) + 1 <= wosp_.dim) {
            // Only a word table and word space in the buffer: store directly.
            char* w = wsp + wosp_.used;
            std::memcpy(w, t + cut, static_cast<size_t>(q - cut));
            w[q - cut] = 0;
            const std::int32_t off = wosp_.used;
            std::memcpy(block_ + word_.off + 4LL * count_, &off, 4);
            wosp_.used += q - cut + 1;
            ++count_;
        } else {
            // Words of this mode are their own raw text, hence bare is 1 and the same characters
            // are passed twice.
            add(t + cut, q - cut, cut, q, 1, t + cut, q - cut);
        }
        ++emitted;
        // A delimiter at the very end still leads to another round, so "a|" gives "a" and an empty
        // word, and an empty span gives one empty word.
        if (q >= en) break;
        cut = q + 1;
    }
    if (simple) {
        // End marks, as add() leaves them.
        if (room(word_.dim, count_)) {
            const std::int32_t none = -1;
            std::memcpy(block_ + word_.off + 4LL * count_, &none, 4);
        }
        if (wosp_.used < wosp_.dim) wsp[wosp_.used] = 0;
    }
}

// Returns false before it has written anything, so pdsplit() can start over with its general loop.
// It fills the table from entry 0 and thus needs count_ to be 0.
bool cwords::pdfast(char del, int st, int en, int n) noexcept {
    // Where the words end: the first n-1 delimiters of the span.
    constexpr int kMaxCuts = 64;
    int cuts[kMaxCuts];
    int nc = 0;
    const int len = en - st;
    const char* const src = source_ + st;
    const int want = n - 1;  // cuts allowed
    int i = 0;
#if defined(__SSE2__)
    const __m128i dv = _mm_set1_epi8(del);
    // Full blocks of 16 only, so that no load reads past the span; the loop below takes the
    // remainder.
    for (; nc < want && i + 16 <= len; i += 16) {
        unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)), dv)));
        while (bits && nc < want) {
            if (nc == kMaxCuts) return false;
            // Each set bit is a matching byte, lowest first: bits 0x88 give positions 3 and 7, as
            // the next line clears the lowest bit each time.
            cuts[nc++] = i + __builtin_ctz(bits);
            bits &= bits - 1;
        }
    }
#endif
    for (; nc < want && i < len; ++i)
        if (src[i] == del) {
            if (nc == kMaxCuts) return false;
            cuts[nc++] = i;
        }
    // Every word must fit as the general loop would store it directly.
    if (nc + 1 > word_.dim || static_cast<long long>(wosp_.used) + len + 1 > wosp_.dim) return false;
    char* const w = block_ + wosp_.off + wosp_.used;
    std::memcpy(w, src, static_cast<size_t>(len));
    w[len] = 0;
    char* const tab = block_ + word_.off;
    int from = 0;
    for (int k = 0; k <= nc; ++k) {
        // A word starts behind the previous cut: "a|bc|d" has cuts 1 and 4 and so offsets 0, 2 and
        // 5, counted from the space used before.
        const std::int32_t off = wosp_.used + from;
        std::memcpy(tab + 4LL * k, &off, 4);
        if (k < nc) {
            w[cuts[k]] = 0;
            from = cuts[k] + 1;
        }
    }
    count_ = nc + 1;
    wosp_.used += len + 1;
    // End marks, as add() leaves them.
    if (room(word_.dim, count_)) {
        const std::int32_t none = -1;
        std::memcpy(tab + 4LL * count_, &none, 4);
    }
    if (wosp_.used < wosp_.dim) block_[wosp_.off + wosp_.used] = 0;
    return true;
}

int cwords::splitpd(const char* text, int sfrom, int supto, int* next, int n) noexcept {
    if (refused_) return -1;
    int st, en;
    n = start(text, sfrom, supto, n, &st, &en);
    const char* set = pdel_ && *pdel_ ? pdel_ : "|";
    pdsplit(set, static_cast<int>(std::strlen(set)), st, en, n);
    return finish(next);
}

int cwords::splitld(const char* text, int sfrom, int supto, int* next, int n) noexcept {
    if (refused_) return -1;
    int st, en;
    n = start(text, sfrom, supto, n, &st, &en);
    // The delimiters are the first nd characters of the span: "|,a|b" with ndel 2 is cut at '|'
    // and ',' into "a" and "b". A span shorter than nd gives no words at all, not one empty word.
    const int nd = ndel_ < 1 ? 1 : ndel_ > 199 ? 199 : ndel_;
    if (en - st >= nd) pdsplit(text + st, nd, st + nd, en, n);
    return finish(next);
}

int cwords::split(const char* text, int sfrom, int supto, int* next, int n) noexcept {
    if (refused_) return -1;
    // Two letters decide, so a longer name kept by readmodename() works as well. With an unknown
    // mode, start() still resets the result and the count is 0.
    const char* m = mode_;
    if (m[0] == 'p' && m[1] == 'd') return splitpd(text, sfrom, supto, next, n);
    if (m[0] == 'l' && m[1] == 'd') return splitld(text, sfrom, supto, next, n);
    if (m[0] == 's' && m[1] == 'h') return splitsh(text, sfrom, supto, next, n);
    if (m[0] == 'e' && m[1] == 'x') return splitex(text, sfrom, supto, next, n);
    int st, en;
    start(text, sfrom, supto, n, &st, &en);
    return finish(next);
}
