#pragma once
// Internal: the line reader's private fast path for the two file classes.
// It gives exactly what reading one byte at a time through the read slot
// would give, without a virtual call per byte. The scan of held bytes is
// inline so that each file class's fast path holds it.
#include <climits>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace cab {
class cbase;
constexpr int kNoFastPath = INT_MIN;
// readline's result for a cab::cfd or cab::cfh object (the exact classes,
// not derived ones, which may change read), or kNoFastPath. zero (may be
// null) is set when a stored byte was 0, so that the text's strlen may be
// shorter than the result.
int linefast(cbase* s, char* buf, int size, bool strip, bool* zero) noexcept;
// The choice linefast makes for s, made once for many lines: a function
// that answers as linefast(s, ...) would, or null when linefast answers
// kNoFastPath for s by its class.
using linefastfn = int (*)(cbase* s, char* buf, int size, bool strip, bool* zero) noexcept;
linefastfn linefastof(cbase* s) noexcept;
// The two classes' fast paths (a friend of both; each defined beside its
// class, so that the class's fastline is inlined into it).
struct linefastaccess {
    static int fd(cbase* s, char* buf, int size, bool strip, bool* zero) noexcept;
    static int fh(cbase* s, char* buf, int size, bool strip, bool* zero) noexcept;
};
// One step of a fast path over bytes already held in memory, [p, end) with
// p < end: appends to buf (at buf + *stored, which it advances) up to and
// including the first line feed, dropping carriage returns and the line
// feed when strip, while the buffer (size bytes, < 0 unbounded) has room
// for another byte and its terminator; *done when the line feed was taken,
// *zero (zero may be null) when a byte taken was 0. Takes exactly the bytes
// the byte-at-a-time loop would take; answers the first byte not taken.
inline const char* linescan(const char* p, const char* end, char* buf, int size, int* stored, bool strip,
                            bool* done, bool* zero) noexcept {
    auto linestop = [](char c) { return c == '\n' || c == '\r' || c == 0; };
    int n = *stored;
    long room = size < 0 ? LONG_MAX : static_cast<long>(size) - 1 - n;
    while (p < end && room > 0) {
        // The plain bytes up to the next line end or 0, as far as room
        // goes; whole blocks go into buf as they are scanned (a block may
        // write past the plain bytes, never past the room, and only into a
        // buffer of known size).
#ifdef __SSE2__
        const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), nul = _mm_setzero_si128();
        bool hit = false;
        while (size >= 0 && end - p >= 16 && room >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(buf + n), v);
            const __m128i m = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)),
                                           _mm_cmpeq_epi8(v, nul));
            const int bits = _mm_movemask_epi8(m);
            const int k = bits != 0 ? __builtin_ctz(static_cast<unsigned>(bits)) : 16;
            p += k;
            n += k;
            room -= k;
            if (bits != 0) {
                hit = true;
                break;
            }
        }
        if (!hit)
#endif
            while (p < end && room > 0 && !linestop(*p)) {
                buf[n++] = *p++;
                --room;
            }
        if (p == end || room <= 0) break;
        // Then that byte, with room for it.
        const char c = *p++;
        if (c == '\n') {
            if (!strip) buf[n++] = c;
            *done = true;
            break;
        }
        if (c == '\r' && strip) {         // dropped
            if (p < end && *p == '\n') {  // and the line feed after it
                ++p;
                *done = true;
                break;
            }
            continue;
        }
        if (c == 0 && zero) *zero = true;
        buf[n++] = c;
        --room;
    }
    *stored = n;
    return p;
}

}  // namespace cab
