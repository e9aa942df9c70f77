// Texts of arrays and the pool forms of the printers.
#include <cstdint>
#include <cstring>

#include "textutil/clocale.h"
#include "textutil/dlog.h"
#include "textutil/printers.h"

namespace {

// Formats arrays of numbers, characters or pointers as one text, such as "{ 1, 2, 3 }". One macro
// expansion per element type defines the printers, and the array forms all end in vatw, which
// writes the opening mark, the elements with separators and the closing mark. Each element is
// first formatted into a small scratch text by the matching elem overload, then appended through
// Out, which does the cutting. The forms without a caller's buffer build their text on the stack
// and return what ringstr gives for it; an array text is cut there at kWork - 1 = 19999
// characters.
constexpr int kWork = 20000;

// Default punctuation for one kind of element. Each mark stands in separately when the caller
// passes null for it; an empty string is not null, so it suppresses that mark.
struct Marks {
    const char* open;
    const char* sep;
    const char* close;
    const char* empty;
};
// With an empty separator the character texts run together between the quotes.
constexpr Marks kMarksSc{"\"", "", "\"", "\"\""};
constexpr Marks kMarksUc{"{", "", "}", "{}"};
// The ints 7 and 8 become "{ 7, 8 }", while an array with nothing to print becomes "{}" without
// inner blanks.
constexpr Marks kMarksList{"{ ", ", ", " }", "{}"};

// Appends to a sized buffer, cutting what does not fit (always terminated).
struct Out {
    char* buf;
    // Counts the terminator, so it must be at least 1. len never passes size - 1, which keeps
    // buf[len] inside the buffer.
    int size;
    int len;
    // With size 6, the pieces "{ ", "12" and ", " leave "{ 12,": the fifth character fills the
    // buffer and later calls add nothing.
    void put(const char* s) noexcept {
        if (!s) return;
        while (*s && len < size - 1) buf[len++] = *s++;
        buf[len] = '\0';
    }
};

// The element texts.
void elem(char* t, char c) noexcept { bytetext(t, static_cast<signed char>(c)); }
// Unsigned bytes arrive as 0 to 255, while plain char goes through signed char: the byte 0xE9 is
// passed as 233 here and as -23 there.
void elem(char* t, unsigned char c) noexcept { bytetext(t, c); }
void elem(char* t, short v) noexcept { vtss(t, v); }
void elem(char* t, int v) noexcept { vtsi(t, v); }
// Takes std::int64_t elements where that type is long. There is no long long overload, so a
// platform that defines it as long long would make the call ambiguous.
void elem(char* t, long v) noexcept { i64text(t, v); }
// The unsigned integer overloads give hexadecimal, so the elements 10 and 255 print as "{ A, FF
// }".
void elem(char* t, unsigned short v) noexcept { vtus(t, v); }
void elem(char* t, unsigned v) noexcept { vtui(t, v); }
void elem(char* t, unsigned long v) noexcept { u64hex(t, v); }
void elem(char* t, float v) noexcept { realtext(t, v); }
void elem(char* t, double v) noexcept { realtext(t, v); }
void elem(char* t, long double v) noexcept { ldtext(t, v); }
// Elements of type char* also convert to this overload, so they print as addresses and their
// characters are not read.
void elem(char* t, const void* p) noexcept { vtpd(t, p); }

template <class E>
char* vatw(char* buf, int size, const E* a, int count, int maximum, const char* open, const char* sep,
           const char* close, const char* empty, const Marks& m) noexcept {
    // Out needs room for a terminator, so without a usable buffer nothing is written.
    if (!buf || size <= 0) return buf;
    Out o{buf, size, 0};
    buf[0] = '\0';
    // The smaller number wins: count 5 with maximum 3 prints three elements, and nothing marks the
    // omission.
    int n = count < maximum ? count : maximum;
    // A null array counts as empty whatever its count. The empty mark replaces the whole text, so
    // the caller's open and close do not appear.
    if (n <= 0 || !a) {
        o.put(empty ? empty : m.empty);
        return buf;
    }
    o.put(open ? open : m.open);
    char t[tu::kRealTextSize];
    // Stops once the buffer is full, so a long array is not formatted for nothing.
    for (int i = 0; i < n && o.len < size - 1; ++i) {
        if (i) o.put(sep ? sep : m.sep);
        elem(t, a[i]);
        o.put(t);
    }
    // After a cut there is no room left, so a shortened text ends without its closing mark.
    o.put(close ? close : m.close);
    return buf;
}

}  // namespace

// Defines the printers listed at MX_PRINTERS_DECLARE in printers.h.
#define MX_PRINTERS_DEFINE(tag, E, V, M, ONE)                                                 \
    char* vat##tag(char* buf, int size, const E* a, int count, int maximum, const char* open, \
                   const char* sep, const char* close, const char* empty) noexcept {          \
        return vatw(buf, size, a, count, maximum, open, sep, close, empty, M);                \
    }                                                                                         \
    char* vat##tag(char* buf, int size, const E* a, int n, const char* open, const char* sep, \
                   const char* close, const char* empty) noexcept {                           \
        return vatw(buf, size, a, n, n, open, sep, close, empty, M);                          \
    }                                                                                         \
    char* vat##tag(char* buf, int size, const E* a, int count, int maximum) noexcept {        \
        return vatw(buf, size, a, count, maximum, nullptr, nullptr, nullptr, nullptr, M);     \
    }                                                                                         \
    char* vat##tag(char* buf, int size, const E* a, int n) noexcept {                         \
        return vatw(buf, size, a, n, n, nullptr, nullptr, nullptr, nullptr, M);               \
    }                                                                                         \
    char* vtr##tag(V v) noexcept {                                                            \
        char t[tu::kRealTextSize];                                                            \
        ONE;                                                                                  \
        return ringstr(t);                                                                    \
    }                                                                                         \
    char* vatr##tag(const E* a, int count, int maximum, const char* open, const char* sep,    \
                    const char* close, const char* empty) noexcept {                          \
        char work[kWork];                                                                     \
        vatw(work, kWork, a, count, maximum, open, sep, close, empty, M);                     \
        return ringstr(work);                                                                 \
    }                                                                                         \
    char* vatr##tag(const E* a, int count, int maximum) noexcept {                            \
        return vatr##tag(a, count, maximum, nullptr, nullptr, nullptr, nullptr);              \
    }

// V is the argument type of the single-value form and can be wider than E. The cast narrows it as
// an array element would be: 200 reaches bytetext as -56.
MX_PRINTERS_DEFINE(sc, char, int, kMarksSc, bytetext(t, static_cast<signed char>(v)))
MX_PRINTERS_DEFINE(ss, short, int, kMarksList, vtss(t, v))
MX_PRINTERS_DEFINE(si, int, int, kMarksList, vtsi(t, v))
MX_PRINTERS_DEFINE(sl, std::int32_t, long, kMarksList, vtsl(t, v))
MX_PRINTERS_DEFINE(sL, std::int64_t, long long, kMarksList, i64text(t, v))
MX_PRINTERS_DEFINE(uc, unsigned char, int, kMarksUc, bytetext(t, static_cast<unsigned char>(v)))
MX_PRINTERS_DEFINE(us, unsigned short, int, kMarksList, vtus(t, v))
MX_PRINTERS_DEFINE(ui, unsigned int, unsigned int, kMarksList, vtui(t, v))
MX_PRINTERS_DEFINE(ul, std::uint32_t, unsigned long, kMarksList, vtul(t, v))
MX_PRINTERS_DEFINE(uL, std::uint64_t, unsigned long long, kMarksList, u64hex(t, v))
MX_PRINTERS_DEFINE(sf, float, double, kMarksList, realtext(t, v))
MX_PRINTERS_DEFINE(sd, double, double, kMarksList, realtext(t, v))
MX_PRINTERS_DEFINE(sq, long double, long double, kMarksList, ldtext(t, v))
MX_PRINTERS_DEFINE(pd, void* const, const void*, kMarksList, vtpd(t, v))
MX_PRINTERS_DEFINE(pc, char* const, const char*, kMarksList, vtpc(t, v))
