// Relational predicates (lt, le, eq, ge, gt, ne) of 1-, 2- and 4-byte texts.
#include "textutil/strings.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// strcmp and memcmp compare as unsigned char, which is the byte order here.
inline int cmp_text(const char* a, const char* b) noexcept { return std::strcmp(a, b); }

inline int cmp_itext(const char* a, const char* b) noexcept {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
    for (;; ++p, ++q) {
        unsigned x = *p, y = *q;
        if (x != y) {
            x = tu::kFoldLower[x];
            y = tu::kFoldLower[y];
            if (x != y) return x < y ? -1 : 1;
        } else if (x == 0) {
            return 0;
        }
    }
}

inline int cmp_mem(const void* a, const void* b, int n) noexcept {
    return n <= 0 ? 0 : std::memcmp(a, b, static_cast<std::size_t>(n));
}

inline int cmp_imem(const void* a, const void* b, int n) noexcept {
    const unsigned char* p = static_cast<const unsigned char*>(a);
    const unsigned char* q = static_cast<const unsigned char*>(b);
    for (int i = 0; i < n; ++i) {
        unsigned x = p[i], y = q[i];
        if (x != y) {
            x = tu::kFoldLower[x];
            y = tu::kFoldLower[y];
            if (x != y) return x < y ? -1 : 1;
        }
    }
    return 0;
}

inline int cmp_16(const char16_t* a, const char16_t* b) noexcept { return strcmp16(a, b); }
inline int cmp_i16(const char16_t* a, const char16_t* b) noexcept { return stricmp16(a, b); }
inline int cmp_32(const std::int32_t* a, const std::int32_t* b) noexcept { return strcmp32(a, b); }
inline int cmp_i32(const std::int32_t* a, const std::int32_t* b) noexcept { return stricmp32(a, b); }

}  // namespace

// strieq is among the most called functions of the system. With SSE2 it
// compares 32 bytes a step (two 16-byte halves, one branch: most texts end
// within the first step), folded to lower case; near a page end it steps by
// 16 bytes or by one. A load never starts closer to the end of a page than
// its own width, so it cannot fault even where it reads past the terminator;
// the bytes past the terminator are ignored. Such reads are outside the
// objects, so the address sanitizer is told to leave this function alone.
#if defined(__SSE2__)
namespace {
inline __m128i fold16(__m128i x) noexcept {
    // x + 0x3F maps 'A'..'Z' onto -128..-103 (signed) and nothing else there.
    __m128i r = _mm_add_epi8(x, _mm_set1_epi8(0x3F));
    __m128i upper = _mm_cmplt_epi8(r, _mm_set1_epi8(-102));
    return _mm_add_epi8(x, _mm_and_si128(upper, _mm_set1_epi8(0x20)));
}
// True when fewer than `width` bytes are left before p's page ends or
// before q's. Both tests are worked, without a branch between them.
template <int width>
inline bool near_page_end(const unsigned char* p, const unsigned char* q) noexcept {
    const std::uintptr_t at_p = reinterpret_cast<std::uintptr_t>(p) & 4095;
    const std::uintptr_t at_q = reinterpret_cast<std::uintptr_t>(q) & 4095;
    return (at_p > 4096 - width) | (at_q > 4096 - width);
}
// 16 bytes at p and q: bit i of `same` is set where the folded bytes agree,
// bit i of the answer where a ends (its terminator). It makes strieq's
// reads, so the sanitizer leaves it alone too.
__attribute__((no_sanitize("address"))) inline unsigned half16(const unsigned char* p, const unsigned char* q,
                                                               unsigned* same) noexcept {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    *same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(fold16(x), fold16(y))));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_setzero_si128())));
}
// The first event decides: a difference (answer 0), or a common terminator
// (1). stop has a bit for each position where the bytes differ or a ends.
inline int first_event(unsigned stop, unsigned same) noexcept {
    return static_cast<int>((same >> __builtin_ctz(stop)) & 1u);
}
}  // namespace

__attribute__((no_sanitize("address"))) int strieq(const char* a, const char* b) noexcept {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
    for (;;) {
        if (!near_page_end<32>(p, q)) {
            unsigned same_lo, same_hi;
            const unsigned end_lo = half16(p, q, &same_lo);
            const unsigned end_hi = half16(p + 16, q + 16, &same_hi);
            const unsigned same = same_lo | (same_hi << 16);
            const unsigned stop = (end_lo | (end_hi << 16)) | ~same;
            if (stop) return first_event(stop, same);
            p += 32;
            q += 32;
        } else if (!near_page_end<16>(p, q)) {
            unsigned same;
            const unsigned stop = (half16(p, q, &same) | ~same) & 0xFFFFu;
            if (stop) return first_event(stop, same);
            p += 16;
            q += 16;
        } else {
            unsigned x = *p, y = *q;
            if (x != y && tu::kFoldLower[x] != tu::kFoldLower[y]) return 0;
            if (x == 0) return 1;
            ++p, ++q;
        }
    }
}
#else
int strieq(const char* a, const char* b) noexcept {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
    for (;; ++p, ++q) {
        unsigned x = *p, y = *q;
        if (x != y) {
            if (tu::kFoldLower[x] != tu::kFoldLower[y]) return 0;
        } else if (x == 0) {
            return 1;
        }
    }
}
#endif

// Defines the relational functions listed at MX_TU_RELATIONS in strings.h.
#define DEFINE_REL(r, op)                                                                               \
    int stri##r(const char* a, const char* b) noexcept { return cmp_itext(a, b) op 0; }                 \
    int mem##r(const void* a, const void* b, int n) noexcept { return cmp_mem(a, b, n) op 0; }          \
    int memi##r(const void* a, const void* b, int n) noexcept { return cmp_imem(a, b, n) op 0; }        \
    int str##r##16(const char16_t* a, const char16_t* b) noexcept { return cmp_16(a, b) op 0; }         \
    int stri##r##16(const char16_t* a, const char16_t* b) noexcept { return cmp_i16(a, b) op 0; }       \
    int str##r##32(const std::int32_t* a, const std::int32_t* b) noexcept { return cmp_32(a, b) op 0; } \
    int stri##r##32(const std::int32_t* a, const std::int32_t* b) noexcept { return cmp_i32(a, b) op 0; }

#define DEFINE_TEXT_REL(r, op) \
    int str##r(const char* a, const char* b) noexcept { return cmp_text(a, b) op 0; }

DEFINE_TEXT_REL(lt, <)
DEFINE_TEXT_REL(le, <=)
DEFINE_TEXT_REL(ge, >=)
DEFINE_TEXT_REL(gt, >)
DEFINE_TEXT_REL(ne, !=)

// strieq is defined above (the fast form); the remaining "i" text relations:
DEFINE_REL(lt, <)
DEFINE_REL(le, <=)
DEFINE_REL(ge, >=)
DEFINE_REL(gt, >)
DEFINE_REL(ne, !=)

int memeq(const void* a, const void* b, int n) noexcept { return cmp_mem(a, b, n) == 0; }
int memieq(const void* a, const void* b, int n) noexcept { return cmp_imem(a, b, n) == 0; }
int streq16(const char16_t* a, const char16_t* b) noexcept { return cmp_16(a, b) == 0; }
int strieq16(const char16_t* a, const char16_t* b) noexcept { return cmp_i16(a, b) == 0; }
int streq32(const std::int32_t* a, const std::int32_t* b) noexcept { return cmp_32(a, b) == 0; }
int strieq32(const std::int32_t* a, const std::int32_t* b) noexcept { return cmp_i32(a, b) == 0; }
