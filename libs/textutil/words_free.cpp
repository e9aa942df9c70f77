// Splitting without a splitter object, and self-delimited texts and lists.
#include "textutil/words.h"

#include <cstdint>
#include <cstring>

namespace tu::words {
void sdtext(const char* text, const char** start, int* len, const char** end) noexcept;
}

// No limits apply to table and space: the table needs an entry for each word plus the null end
// mark, the space each word with its terminator plus one final zero.
int splitwords(char** table, char* space, const char* text, const char* options) noexcept {
    alignas(8) char buf[4000];
    cwords w(buf, sizeof buf, options);
    w.setwordext(table, -1, space, -1);
    return w.split(text);
}

namespace {
int splitfree(bool ld, char** table, int* count, int entries, char* space, int* used, int spacesize,
              const char* text, const char* delims, int ndel) noexcept {
    alignas(8) char buf[400];
    cwords w(buf, sizeof buf, nullptr);
    // Has to follow the constructor, whose setopt() clears the external table and space.
    w.setwordext(table, entries, space, spacesize);
    w.setdelims(delims, ndel);
    // The entry count is the limit: the last stored word keeps the rest.
    const int limit = entries > 0 ? entries : -1;
    const int n = ld ? w.splitld(text, limit) : w.splitpd(text, limit);
    if (count) *count = n;
    if (used) *used = w.wospused();
    return n;
}
}  // namespace

int splitpd(char** table, int* count, int entries, char* space, int* used, int spacesize, const char* text,
            const char* delims) noexcept {
    return splitfree(false, table, count, entries, space, used, spacesize, text, delims, 0);
}
int splitld(char** table, int* count, int entries, char* space, int* used, int spacesize, const char* text,
            int ndel) noexcept {
    return splitfree(true, table, count, entries, space, used, spacesize, text, nullptr, ndel);
}

char* strdtext(char** out, int* len, char* buf, int* used, int size, const char* text,
               const char** end) noexcept {
    const char* s;
    int l;
    const char* e;
    // Length and end are reported even when the copy is not made; the caller then gets null and an
    // unchanged used.
    tu::words::sdtext(text ? text : "", &s, &l, &e);
    if (len) *len = l;
    if (end) *end = e;
    char* copy = nullptr;
    const int u = used ? *used : 0;
    // The copy is made only when it fits into the buffer.
    if (buf && u >= 0 && static_cast<long long>(u) + l + 1 <= size) {
        copy = buf + u;
        std::memcpy(copy, s, static_cast<size_t>(l));
        copy[l] = 0;
        if (used) *used = u + l + 1;
    }
    if (out) *out = copy;
    return copy;
}

int strdlist(char*** out, int* count, char* buf, int* used, int size, const char* text,
             const char** end) noexcept {
    const char* t = text ? text : "";
    const size_t n = std::strlen(t);
    const char* stop = t + n;
    const char* items[200];
    int lens[200];
    int cnt = 0;
    // The first character closes the list and the second separates: "/,a,b/x" gives "a" and "b"
    // and stops at "x". Two equal characters are an empty list, while "/,/" holds one empty item.
    if (n >= 2 && t[0] != t[1]) {
        const char d = t[0], sep = t[1];
        const char* close = std::strchr(t + 2, d);
        const char* e = close ? close : t + n;
        stop = close ? close + 1 : t + n;
        const char* q = t + 2;
        for (;;) {
            const char* r = q;
            while (r < e && *r != sep) ++r;
            // Items beyond 200 are passed over, not stored.
            if (cnt < 200) items[cnt] = q, lens[cnt++] = static_cast<int>(r - q);
            if (r >= e) break;
            q = r + 1;
        }
    } else if (n >= 2) {
        stop = t + 2;
    }
    if (end) *end = stop;
    if (out) *out = nullptr;
    if (count) *count = 0;
    const int u = used ? *used : 0;
    if (!buf || u < 0) return -1;
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(buf);
    // The address is rounded up, not the offset, because buf itself may be unaligned: at address
    // 1004 with nothing used, the pointer array starts at offset 4.
    long long at = static_cast<long long>((base + u + 7) / 8 * 8 - base);
    long long need = at + static_cast<long long>(sizeof(char*)) * (cnt + 1);
    for (int i = 0; i < cnt; ++i) need += lens[i] + 1;
    const long long end4 = (need + 3) / 4 * 4;
    // On failure out and count already hold null and 0, while used and the buffer stay untouched.
    if (end4 > size) return -1;  // nothing is laid out beyond the buffer
    // Fills gaps and padding too, so it has to come before the items are written.
    std::memset(buf + u, 0xDB, static_cast<size_t>(end4 - u));
    char** arr = reinterpret_cast<char**>(buf + at);
    char* p = buf + at + sizeof(char*) * (cnt + 1);
    for (int i = 0; i < cnt; ++i) {
        // The array points into buf, so the list is valid only while the buffer stays in place.
        arr[i] = p;
        std::memcpy(p, items[i], static_cast<size_t>(lens[i]));
        p[lens[i]] = 0;
        p += lens[i] + 1;
    }
    arr[cnt] = nullptr;
    if (used) *used = static_cast<int>(end4);
    if (out) *out = arr;
    if (count) *count = cnt;
    return cnt;
}
