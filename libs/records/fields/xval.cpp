// Extension values: the kind table, scanning, building, comparing, showing.
#include "fields/xval.h"

#include <cstring>

#include "textutil/ascii.h"
#include "textutil/clocale.h"
#include "textutil/strings.h"

// Converts extension values between C arguments, tag letters and readable text, with one table
// tying each tag to its printed name. Scanning and naming walk this table up to the entry with
// code -1, so a new kind has to go before that entry. Building stores addresses without copying
// what they point to, while comparing and showing switch on the tag to learn which union member is
// live. The text views all end in xvshowbytes, which the 16-bit and 32-bit forms call after
// measuring their own length.
const xvkind_t xvkinds[17] = {
    {'X', 2, "na"},  {'~', 2, "nl"},  {'E', 2, "er"},  {'N', 2, "sn"},  {'R', 2, "sr"},   {'A', 2, "pd"},
    {'F', 2, "pc"},  {'D', 2, "da"},  {'S', 2, "st"},  {'U', 2, "ut"},  {'W', 2, "wt"},   {'M', 2, "mb"},
    {'s', 3, "ist"}, {'u', 3, "iut"}, {'w', 3, "iwt"}, {'m', 3, "imb"}, {-1, 0, nullptr},
};

int xvscan(int* code, const char* text, const char** rest) noexcept {
    if (rest) *rest = text;
    if (code) *code = -1;
    if (!text) return -1;
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    // The closing entry has length 0 and would match any text, so the loop must stop on its code
    // before comparing. For "  sn:5" the result is 'N' with *rest at ":5"; after a failed scan
    // *rest still includes the blanks.
    for (const xvkind_t* k = xvkinds; k->code != -1; ++k) {
        // Compared byte by byte so that a shorter text stops at its end.
        int i = 0;
        while (i < k->len && p[i] && tu::tolower(static_cast<unsigned char>(p[i])) == k->name[i]) ++i;
        if (i == k->len) {
            if (code) *code = k->code;
            if (rest) *rest = p + k->len;
            return k->code;
        }
    }
    return -1;
}

int xvscanc(char* code, const char* text, const char** rest) noexcept {
    int c = -1;
    const int r = xvscan(&c, text, rest);
    // A failed scan stores -1 narrowed to char, which reads as 255 where char is unsigned; the
    // returned int stays -1 on every platform.
    if (code) *code = static_cast<char>(c);
    return r;
}

int xvscan(int* code, const char* text) noexcept { return xvscan(code, text, nullptr); }
int xvscanc(char* code, const char* text) noexcept { return xvscanc(code, text, nullptr); }
int xvcode(const char* text) noexcept { return xvscan(nullptr, text, nullptr); }

const char* xvname(int code) noexcept {
    for (const xvkind_t* k = xvkinds; k->code != -1; ++k)
        if (k->code == code) return k->name;
    return nullptr;
}

const char* xvnamec(char code) noexcept {
    for (const xvkind_t* k = xvkinds; k->code != -1; ++k)
        if (static_cast<char>(k->code) == code) return k->name;
    return nullptr;
}

xval* xvzero(xval* v) noexcept {
    if (v) std::memset(v, 0, sizeof *v);
    return v;
}

// Zeroing first leaves n, e and the upper half of the union at 0 for kinds that set only an int.
// Texts are not measured here, so their n and e stay 0, and the text must outlive the value.
// Reading through the pointer advances the caller's own argument list.
int xvmake(xval* v, int letter, va_list* args) noexcept {
    if (!v) return -1;
    xvzero(v);
    v->tag = static_cast<signed char>(letter);
    switch (letter) {
    case 'M':
        v->v.p = va_arg(*args, const void*);
        v->n = va_arg(*args, int);
        v->e = va_arg(*args, int);
        return 0;
    case 'A':
    case 'F':
    case 'S':
    case 'U':
    case 'W': v->v.p = va_arg(*args, const void*); return 0;
    case 'D':
    case 'E':
    case 'N': v->v.i = va_arg(*args, int); return 0;
    case 'R': v->v.r = va_arg(*args, double); return 0;
    case 'X':
    case '~': return 0;
    // Heap-form letters such as 's' also land here. The tag already holds the refused letter, so
    // it is overwritten to leave a well-formed value.
    default: v->tag = 'E'; return -1;
    }
}

int xvmakef(xval* v, int letter, ...) noexcept {
    va_list ap;
    va_start(ap, letter);
    const int r = xvmake(v, letter, &ap);
    va_end(ap);
    return r;
}

namespace {
template <class T>
int sign3(T a, T b) noexcept {
    // Comparing instead of subtracting avoids int overflow, as with -2147483648 and 1. A NaN is
    // neither below nor above anything and gives 0.
    return a < b ? -1 : (b < a ? 1 : 0);
}
}  // namespace

// A result of 0 does not prove equality: null arguments, null texts, blocks and heap forms give it
// as well.
int xvcmp(const xval* a, const xval* b) noexcept {
    if (!a || !b || a->tag != b->tag) return 0;
    switch (a->tag) {
    case 'A':
    case 'F':
        // Ordering unrelated pointers directly is unspecified in C++, so the addresses are
        // compared as integers.
        return sign3(reinterpret_cast<std::uintptr_t>(a->v.p), reinterpret_cast<std::uintptr_t>(b->v.p));
    case 'D':
    case 'E':
    case 'N': return sign3(a->v.i, b->v.i);
    case 'R': return sign3(a->v.r, b->v.r);
    case 'S': {
        if (!a->v.p || !b->v.p) return 0;
        const int c = std::strcmp(static_cast<const char*>(a->v.p), static_cast<const char*>(b->v.p));
        // strcmp promises only a sign, so its result is reduced to -1, 0 or 1.
        return sign3(c, 0);
    }
    case 'U':
        if (!a->v.p || !b->v.p) return 0;
        return strcmp16(static_cast<const char16_t*>(a->v.p), static_cast<const char16_t*>(b->v.p));
    case 'W':
        if (!a->v.p || !b->v.p) return 0;
        return strcmp32(static_cast<const std::int32_t*>(a->v.p), static_cast<const std::int32_t*>(b->v.p));
    default: return 0;
    }
}

char* xvshowbytes(char* buf, int size, const void* bytes, int n) noexcept {
    if (!buf || size < 1) return buf;
    if (!bytes) {
        strncpyz(buf, "null", size);
        return buf;
    }
    const auto* p = static_cast<const unsigned char*>(bytes);
    int i = 0;
    // One byte is kept back for the terminator: "ab" with its zero byte shows as "ab_" in a buffer
    // of 5 but as "ab" in a buffer of 3. A negative n gives an empty text.
    for (; i < n && i < size - 1; ++i) buf[i] = tu::isprint(p[i]) ? static_cast<char>(p[i]) : '_';
    buf[i] = 0;
    return buf;
}

char* xvshow(char* buf, int size, const char* text) noexcept {
    if (!text) return xvshowbytes(buf, size, nullptr, 0);
    return xvshowbytes(buf, size, text, static_cast<int>(std::strlen(text)) + 1);
}

char* xvshow16(char* buf, int size, const char16_t* text) noexcept {
    if (!text) return xvshowbytes(buf, size, nullptr, 0);
    std::size_t n = 0;
    while (text[n]) ++n;
    // The count becomes bytes with the 2-byte terminator included, so each half of a character
    // takes its own place in the view.
    return xvshowbytes(buf, size, text, static_cast<int>((n + 1) * 2));
}

char* xvshow32(char* buf, int size, const std::int32_t* text) noexcept {
    if (!text) return xvshowbytes(buf, size, nullptr, 0);
    std::size_t n = 0;
    while (text[n]) ++n;
    return xvshowbytes(buf, size, text, static_cast<int>((n + 1) * 4));
}

char* xvvis(char* buf, int size, const xval* v, const char*) noexcept {
    if (!buf || size < 1) return buf;
    if (!v) {
        strncpyz(buf, "null", size);
        return buf;
    }
    // This work area is shared by all calls, so its text lasts only until the next call that fills
    // it.
    static char view[kXvArea];
    switch (v->tag) {
    case 'X': tu::snprintf_c(buf, size, "na:"); break;
    case '~': tu::snprintf_c(buf, size, "nl:"); break;
    case 'E': tu::snprintf_c(buf, size, "er:%d", v->v.i); break;
    case 'N': tu::snprintf_c(buf, size, "sn:%d", v->v.i); break;
    case 'R': tu::snprintf_c(buf, size, "sr:%.4lf", v->v.r); break;
    case 'A': tu::snprintf_c(buf, size, "pd:%p", v->v.p); break;
    case 'F': tu::snprintf_c(buf, size, "pc:%p", v->v.p); break;
    case 'D': tu::snprintf_c(buf, size, "da:%d", v->v.i); break;
    case 'S':
        tu::snprintf_c(buf, size, "st:%s", xvshow(view, kXvArea, static_cast<const char*>(v->v.p)));
        break;
    case 'U':
        tu::snprintf_c(buf, size, "ut:%s", xvshow16(view, kXvArea, static_cast<const char16_t*>(v->v.p)));
        break;
    case 'W':
        tu::snprintf_c(buf, size, "wt:%s", xvshow32(view, kXvArea, static_cast<const std::int32_t*>(v->v.p)));
        break;
    case 'M': {
        const std::int64_t bytes = static_cast<std::int64_t>(v->n) * v->e;
        // The product is formed in 64 bits and clipped before narrowing: 100000 elements of 100000
        // bytes give 20000 here, not a wrapped int. A negative product shows no bytes.
        const int nb = bytes < 0 ? 0 : (bytes > kXvArea ? kXvArea : static_cast<int>(bytes));
        tu::snprintf_c(buf, size, "mb:%p:%d:%d:%s", v->v.p, v->n, v->e,
                       xvshowbytes(view, kXvArea, v->v.p, nb));
        break;
    }
    // Heap forms print position, count and element size only, because the data cannot be reached
    // without the vector that owns the heap.
    case 's': tu::snprintf_c(buf, size, "ist:%d:%d:%d", v->v.i, v->n, v->e); break;
    case 'u': tu::snprintf_c(buf, size, "iut:%d:%d:%d", v->v.i, v->n, v->e); break;
    case 'w': tu::snprintf_c(buf, size, "iwt:%d:%d:%d", v->v.i, v->n, v->e); break;
    case 'm': tu::snprintf_c(buf, size, "imb:%d:%d:%d", v->v.i, v->n, v->e); break;
    default: tu::snprintf_c(buf, size, "??:%d", static_cast<int>(v->tag)); break;
    }
    return buf;
}
