#pragma once
// Numeric text conversion shared by the scalar and text type descriptors:
// one reader and one writer driven by three properties of a C type (signed,
// real, size in bytes) instead of by the type itself.
//
// numkind(issigned, isreal, size):
//   real, size 4 -> 10 (float); real, size 8 -> 11 (double);
//   signed   1/2/4/8 -> 0 (signed char), 1 (short), 2 (int), 4 (64-bit);
//   unsigned 1/2/4/8 -> 5, 6, 7, 9;
//   anything else -> 13 (no numeric kind).
// The numbers follow the conversion groups sc ss si sl sL uc us ui ul uL sf
// sd sq; 3 (long), 8 (unsigned long) and 12 (long double) are never chosen.
#include <cstdint>

namespace ctymod {

inline constexpr int kNumNone = 13;

int numkind(int issigned, int isreal, int size) noexcept;

// Reads one number from text into the C object at out (of the kind above):
// the integer kinds with strto_sc .. strto_uL (blanks and tabs skipped,
// stopping before a digit that would overflow, no "-" for unsigned kinds),
// 10 with strto_sf, 11 with strto_sd. The value read times factor is stored
// in the object's width (integers wrap). prec is accepted and not used. The
// scanner's end position goes through end (may be null); text that holds no
// number stores the scanner's answer for it. Answers 0, or -1 for kind 13
// (nothing stored, end = text).
int numscan(void* out, int issigned, int isreal, int size, int prec, int factor, const char* text,
            char** end) noexcept;
inline int numscan(void* out, int issigned, int isreal, int size, const char* text, char** end) noexcept {
    return numscan(out, issigned, isreal, size, 0, 1, text, end);
}

// Writes the C object at e as text into buf (at most bufsize-1 characters,
// always terminated; C locale):
//   prec 0: "%d" (kinds 0-2), "%lld" (4), "%u" (5-7), "%llu" (9), "%.2lf"
//           (10, 11; a float widened to double);
//   prec p: integers "value/scale . remainder" with the remainder
//           zero-padded to p digits ("%d.%0*d"; a negative p left-justifies
//           the remainder in -p characters), reals "%.*lf".
// Answers the number of characters stored, or -1 for kind 13 (buf is then
// not written).
int numprint(char* buf, int bufsize, const void* e, int issigned, int isreal, int size, int prec,
             int scale) noexcept;
inline int numprint(char* buf, int bufsize, const void* e, int issigned, int isreal, int size) noexcept {
    return numprint(buf, bufsize, e, issigned, isreal, size, 0, 1);
}

}  // namespace ctymod
