// strsubstident: identifier substitution over a sorted keyword table.
#include <cstring>

#include "textutil/ascii.h"
#include "textutil/texthelp.h"

namespace {

// Replaces known identifiers directly in the destination buffer. strsubstident copies the source
// there, cut to the capacity, and then lets Subst::round scan it, once with rescanning or
// repeatedly without. Each round skips comments, looks up whole identifiers with keyfind and
// splices the value between prefix and suffix. The table must be sorted by bytes, as keyfind
// searches it by halves.
constexpr int kMaxNesting = 100;

// Must agree with the characters keyfind accepts as part of a name, or a word found here could
// match only part of an entry's identifier.
inline bool ident(char c) noexcept { return c == '_' || tu::isalnum(c); }

// Between steps len <= cap holds and text[len] is the terminator. The look-ahead at text[i + 1]
// and the strstr and strchr searches depend on that.
struct Subst {
    char* text;
    std::size_t cap;  // characters, terminator not counted
    std::size_t len;
    const char* const* table;
    int count;
    const char* prefix;
    const char* suffix;
    std::size_t plen, slen;
    // Both totals run across all rounds, while round returns only its own replacements.
    int replacements = 0;
    int overflows = 0;

    // One scan from the start; rescan = true goes on at the start of each
    // insert (nested at most kMaxNesting deep). Returns the replacements made.
    int round(bool rescan) noexcept {
        int made = 0;
        // Ends of the inserts that the scan is still inside (rescan mode).
        std::size_t ends[kMaxNesting];
        int depth = 0;
        std::size_t i = 0;
        while (i < len) {
            while (depth > 0 && ends[depth - 1] <= i) --depth;
            char c = text[i];
            if (c == '/' && text[i + 1] == '*') {
                const char* close = std::strstr(text + i + 2, "*/");
                i = close ? static_cast<std::size_t>(close - text) + 2 : len;
                continue;
            }
            if (c == '/' && text[i + 1] == '/') {
                const char* nl = std::strchr(text + i + 2, '\n');
                i = nl ? static_cast<std::size_t>(nl - text) + 1 : len;
                continue;
            }
            if (!ident(c)) {
                ++i;
                continue;
            }
            // Digits count as identifier characters, so "2abc" is looked up as one word and never
            // matches an entry "abc".
            std::size_t j = i;
            while (j < len && ident(text[j])) ++j;
            const char* value = nullptr;
            if (keyfind(&value, table, count, text + i, static_cast<int>(j - i)) < 0) {
                i = j;
                continue;
            }
            std::size_t vlen = std::strlen(value);
            std::size_t ins = plen + vlen + slen;
            // With len 10, an identifier of 3, a value of 5 and a prefix and suffix of 1 each, ins
            // is 7 and grown is 14.
            std::size_t grown = len - (j - i) + ins;
            if (grown > cap || (rescan && depth >= kMaxNesting)) {
                // No room (or nested too deep): the identifier stays.
                ++overflows;
                i = j;
                continue;
            }
            // The tail moves first, with its terminator, because the insert may cover the place
            // where it stood.
            std::memmove(text + i + ins, text + j, len - j + 1);
            std::memcpy(text + i, prefix, plen);
            std::memcpy(text + i + plen, value, vlen);
            std::memcpy(text + i + plen + vlen, suffix, slen);
            len = grown;
            ++made;
            ++replacements;
            // i stays at the start of the insert, so prefix, value and suffix are scanned next. An
            // enclosing insert that ended at 20 ends at 24 once an identifier at 10 to 13 becomes
            // 7 characters.
            if (rescan) {
                // Inserts that held the identifier now end further right.
                for (int k = 0; k < depth; ++k) ends[k] = ends[k] >= j ? ends[k] - (j - i) + ins : i + ins;
                ends[depth++] = i + ins;
            } else {
                // Going on behind the insert means a value that holds its own name is replaced
                // only once per round here.
                i += ins;
            }
        }
        return made;
    }
};

}  // namespace

// The size must be real: without a limit a value that holds its own
// identifier would grow the text without end, so a size below 1 writes
// nothing.
int strsubstident(char* dst, int size, int* rounds, int* replacements, int* overflows, const char* src,
                  const char* const* table, int count, int maxrounds, const char* prefix,
                  const char* suffix) noexcept {
    if (rounds) *rounds = 0;
    if (replacements) *replacements = 0;
    if (overflows) *overflows = 0;
    if (!dst || size <= 0) return 0;
    if (!src) src = "";
    if (!prefix) prefix = "";
    if (!suffix) suffix = "";
    Subst s{dst,
            static_cast<std::size_t>(size) - 1,
            0,
            table,
            count,
            prefix,
            suffix,
            std::strlen(prefix),
            std::strlen(suffix)};
    std::size_t srclen = std::strlen(src);
    // A source cut to the capacity counts as one overflow.
    s.overflows = srclen > s.cap ? 1 : 0;
    s.len = srclen > s.cap ? s.cap : srclen;
    // src may overlap dst, but prefix, suffix and the table's texts are read after dst has changed
    // and must lie outside it.
    std::memmove(dst, src, s.len);
    dst[s.len] = '\0';
    if (count < 0) s.count = ptrcount(reinterpret_cast<const void* const*>(table));

    int nrounds = 0;
    if (table && s.count > 0) {
        if (maxrounds < 0) {
            if (s.round(true) > 0) ++nrounds;
        } else {
            int ran = 0;
            bool again = true;
            while (again) {
                // With maxrounds 5, entries "a b" and "b c" and no prefix or suffix, the text "a"
                // becomes "b", then "c". The third round replaces nothing and ends the loop, so
                // nrounds is 2.
                again = s.round(false) > 0;
                ++ran;
                if (again) ++nrounds;
                if (ran >= maxrounds) break;
            }
        }
    }
    if (rounds) *rounds = nrounds;
    if (replacements) *replacements = s.replacements;
    if (overflows) *overflows = s.overflows;
    return static_cast<int>(s.len);
}

char* strsubstidentr(char* dst, int size, int* rounds, int* replacements, int* overflows, const char* src,
                     const char* const* table, int count, int maxrounds, const char* prefix,
                     const char* suffix) noexcept {
    strsubstident(dst, size, rounds, replacements, overflows, src, table, count, maxrounds, prefix, suffix);
    // With a size below 1 dst comes back unwritten, without a terminator from this call.
    return dst;
}

int wordsubst(char* dst, int size, int* rounds, int* replacements, int* overflows, const char* src,
              const char* const* table, int count, int maxrounds, const char* prefix,
              const char* suffix) noexcept {
    return strsubstident(dst, size, rounds, replacements, overflows, src, table, count, maxrounds, prefix,
                         suffix);
}
