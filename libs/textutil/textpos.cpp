// Prefix tests with skipping, substrings, runs of set characters, word tables.
#include "textutil/textpos.h"

#include "textutil/ascii.h"

#include <cstring>

namespace {
using uchar = unsigned char;

// The loop tests for the terminator first because strchr also finds the '\0' that ends the set;
// without that test it would run past the end of the text.
const char* skip_in(const char* p, const char* set) noexcept {
    if (!set) return p;
    while (*p && std::strchr(set, *p)) ++p;
    return p;
}

void put(char* dst, int size, const char* src, int n) noexcept {
    if (!dst || size <= 0) return;
    // The cut n also places the terminator: with size 4 and n 10, three characters are copied and
    // dst[3] ends them. A negative n gives an empty string.
    if (n > size - 1) n = size - 1;
    if (n > 0) std::memmove(dst, src, static_cast<std::size_t>(n));
    dst[n < 0 ? 0 : n] = '\0';
}

inline const char* blank_default(const char* set) noexcept { return set ? set : " \t"; }
}  // namespace

// With text "  Foo=1", prefix "foo", before " ", after "=" and mode 'i', the comparison starts at
// F and stops at =, which is then skipped, so *end points at 1 and the result is 1. A null text is
// replaced by a literal "", so *end then points into that and is not null.
int strprefix(const char* text, const char* prefix, const char** end, const char* before, const char* after,
              int mode) noexcept {
    if (!text) text = "";
    if (!prefix) prefix = "";
    const char* p = skip_in(text, before);
    bool exact = mode == 'c';
    while (*prefix && *p) {
        uchar a = static_cast<uchar>(*p), b = static_cast<uchar>(*prefix);
        if (exact ? a != b : tu::lowerbyte(a) != tu::lowerbyte(b)) break;
        ++p;
        ++prefix;
    }
    // The loop also ends when the text runs out, so the test is whether the prefix is used up; an
    // empty prefix matches at once.
    int whole = *prefix == '\0';
    p = skip_in(p, after);
    if (end) *end = p;
    return whole;
}

int strprefixc(const char* text, const char* prefix, const char** end, const char* before,
               const char* after) noexcept {
    return strprefix(text, prefix, end, before, after, 'c');
}
int strprefixi(const char* text, const char* prefix, const char** end, const char* before,
               const char* after) noexcept {
    return strprefix(text, prefix, end, before, after, 'i');
}
int strprefixc(const char* text, const char* prefix, const char** end) noexcept {
    return strprefix(text, prefix, end, nullptr, nullptr, 'c');
}
int strprefixi(const char* text, const char* prefix, const char** end) noexcept {
    return strprefix(text, prefix, end, nullptr, nullptr, 'i');
}

char* strmid(char* dst, int size, const char* src, int start, int n) noexcept {
    if (!src) src = "";
    int len = static_cast<int>(std::strlen(src));
    if (start < 0 || start >= len) {
        put(dst, size, src, 0);
        return dst;
    }
    // Comparing n with what is left avoids the sum start + n, which could overflow. For "hello"
    // with start 3 and n 10, avail is 2 and the result is "lo".
    int avail = len - start;
    put(dst, size, src + start, n < 0 || n > avail ? avail : n);
    return dst;
}

char* strleft(char* dst, int size, const char* src, int n) noexcept {
    if (!src) src = "";
    int len = static_cast<int>(std::strlen(src));
    put(dst, size, src, n < 0 || n > len ? len : n);
    return dst;
}

char* strright(char* dst, int size, const char* src, int n) noexcept {
    if (!src) src = "";
    int len = static_cast<int>(std::strlen(src));
    // Clipping n to len keeps src + len - n from pointing before the text.
    if (n < 0 || n > len) n = len;
    put(dst, size, src + len - n, n);
    return dst;
}

const char* skipblanks(const char** out, const char* text) noexcept { return skipset(out, text, " \t"); }

const char* skipset(const char** out, const char* text, const char* set) noexcept {
    // A null text stays null, both in the result and in *out.
    if (!text) {
        if (out) *out = text;
        return text;
    }
    const char* p = skip_in(text, set);
    if (out) *out = p;
    return p;
}

// An empty set is not replaced by the default: it gives 0 here and the whole length in strcspnd.
int strspnd(const char* text, const char* set) noexcept {
    return text ? static_cast<int>(std::strspn(text, blank_default(set))) : 0;
}
int strcspnd(const char* text, const char* set) noexcept {
    return text ? static_cast<int>(std::strcspn(text, blank_default(set))) : 0;
}

const char* skipspan(const char* text, const char** out, const char* set) noexcept {
    const char* p = text ? text + strspnd(text, set) : text;
    if (out) *out = p;
    return p;
}
const char* skipnotspan(const char* text, const char** out, const char* set) noexcept {
    const char* p = text ? text + strcspnd(text, set) : text;
    if (out) *out = p;
    return p;
}

void cursorskipn(const char** cursor, const char* set) noexcept {
    if (cursor && *cursor) *cursor += strspnd(*cursor, set);
}
void cursorskipnot(const char** cursor, const char* set) noexcept {
    if (cursor && *cursor) *cursor += strcspnd(*cursor, set);
}

int wordadd(char** table, int* count, int maxcount, char* space, int* used, int spacesize,
            const char* text) noexcept {
    if (!table || !count || !space || !used) return -1;
    if (!text) text = "";
    std::size_t len = std::strlen(text);
    if (*count < 0 || *count >= maxcount || *used < 0) return -1;
    // The 1 counts the terminator: with spacesize 8 and *used 3, a word of 4 characters just fits
    // and one of 5 is refused. Nothing has been written up to here, so a refusal leaves table and
    // space as they were.
    if (static_cast<std::size_t>(*used) + len + 1 > static_cast<std::size_t>(spacesize < 0 ? 0 : spacesize))
        return -1;
    char* at = space + *used;
    std::memcpy(at, text, len + 1);
    // The table holds pointers into space, so space must stay in place as long as the entries are
    // used.
    table[(*count)++] = at;
    *used += static_cast<int>(len + 1);
    return 0;
}
