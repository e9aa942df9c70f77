// Cursor field readers. Each copy is cut to the destination's size like
// strncpyz; the cursor still moves past the whole field.
#include <cstring>

#include "textutil/cursor.h"
#include "textutil/escapes.h"
#include "textutil/strings.h"

namespace {

char kEmpty[1] = {'\0'};

// Copies len characters of src, cut to size-1, always terminated.
char* copyspan(char* dst, int size, const char* src, long len) noexcept {
    if (!dst || size <= 0) return dst;
    if (len > size - 1) len = size - 1;
    if (len > 0) std::memcpy(dst, src, static_cast<std::size_t>(len));
    dst[len] = '\0';
    return dst;
}

inline char* blanks(char* p) noexcept {
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// The closing partner of a field opener, or 0.
inline char pairclose(char c) noexcept {
    switch (c) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    case '"': return '"';
    case '\'': return '\'';
    default: return '\0';
    }
}

// The field at p (after blanks): its characters [*fs, *fs + *fl) and the
// position behind it.
char* fieldat(char* p, const char** fs, long* fl) noexcept {
    p = blanks(p);
    if (!*p) {
        *fs = p;
        *fl = 0;
        return p;
    }
    if (char c = pairclose(*p)) {
        if (const char* q = std::strchr(p + 1, c)) {
            *fs = p + 1;
            *fl = q - (p + 1);
            return const_cast<char*>(q) + 1;
        }
    }
    if (const char* q = std::strchr(p + 1, *p)) {
        *fs = p + 1;
        *fl = q - (p + 1);
        return const_cast<char*>(q) + 1;
    }
    // No repeat of the first character: the rest of the text, that
    // character included.
    *fs = p;
    *fl = static_cast<long>(std::strlen(p));
    return p + *fl;
}

}  // namespace

char* scanfield(char* dst, int size, char** cursor) noexcept {
    if (!cursor || !*cursor) return copyspan(dst, size, kEmpty, 0);
    const char* fs;
    long fl;
    *cursor = fieldat(*cursor, &fs, &fl);
    return copyspan(dst, size, fs, fl);
}

const char* scanfieldpos(const char** pos, int* len, char** cursor) noexcept {
    const char* fs = kEmpty;
    long fl = 0;
    if (cursor && *cursor) *cursor = fieldat(*cursor, &fs, &fl);
    if (pos) *pos = fs;
    if (len) *len = static_cast<int>(fl);
    return fs;
}

char* scanconv(char* dst, int size, char** cursor) noexcept {
    if (!cursor || !*cursor) return copyspan(dst, size, kEmpty, 0);
    char* p = blanks(*cursor);
    char* q = p + std::strcspn(p, "coduxXfsp");
    if (*q) ++q;
    *cursor = q;
    return copyspan(dst, size, p, q - p);
}

char* scanword(char* dst, int size, char** cursor, const char* set) noexcept {
    if (!cursor || !*cursor) return copyspan(dst, size, kEmpty, 0);
    if (!set) set = " \t";
    char* p = *cursor;
    while (chinset(*p, set)) ++p;
    char* q = p;
    while (chnotinset(*q, set)) ++q;
    *cursor = q;
    return copyspan(dst, size, p, q - p);
}

char* scanrun(char* dst, int size, char** cursor, const char* set) noexcept {
    if (!cursor || !*cursor) return copyspan(dst, size, kEmpty, 0);
    if (!set) set = " \t";
    char* p = *cursor;
    while (chnotinset(*p, set)) ++p;
    char* q = p;
    while (chinset(*q, set)) ++q;
    *cursor = q;
    return copyspan(dst, size, p, q - p);
}

char* scanarg(char* dst, int size, char** cursor) noexcept {
    if (!cursor || !*cursor) return copyspan(dst, size, kEmpty, 0);
    char* p = blanks(*cursor);
    char c = pairclose(*p);
    if (c && std::strchr(p + 1, c)) return scanfield(dst, size, cursor);
    return scanword(dst, size, cursor, nullptr);
}

char* scanquoted(char* dst, int size, char** cursor) noexcept {
    if (!cursor || !*cursor) return copyspan(dst, size, kEmpty, 0);
    char* p = blanks(*cursor);
    if (!*p) {
        *cursor = p;
        return copyspan(dst, size, p, 0);
    }
    const char quote[2] = {*p, '\0'};
    const char* end = p;
    if (dst && size > 0) {
        int cap = size;
        strunescape(dst, &cap, p, &end, quote);
    } else {
        // Nothing to store: decode into a scratch byte to find the end.
        char scratch[1];
        int cap = 1;
        strunescape(scratch, &cap, p, &end, quote);
    }
    *cursor = const_cast<char*>(end);
    return dst;
}
