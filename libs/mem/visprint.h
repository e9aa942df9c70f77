#pragma once
// Value printers of the record library and the bracket styles of its lists.
//
// A bracket style names five texts: open, separator, continuation mark
// (written where a list is cut for lack of room), close, and the text of an
// empty list. Named styles: "{ , }" "{, }" "{,}" "{}" "{ }" "{:}" "{.}", the
// same with [] and (), ", " "," ":" "." " " (separator only) and the quote
// style "\"\"" (a double quote each side, no separator). Any other style is
// one of its own: its first character is the delimiter ("\\x" makes x the
// delimiter) and the rest is cut at it into open, separator, mark, close and
// empty text: "|<|, |...|>|<>".
#include <cstdint>

// Fills the five texts (each output may be null); they point into constant
// texts or into work (200 bytes; an own style keeps at most 199 characters).
// A null or empty style gives five empty texts. Returns 0.
int parsestyle(const char** open, const char** sep, const char** more, const char** close, const char** empty,
               char* work, const char* style) noexcept;

// A float (size 4) or double (size 8) at `value` as text; another size
// gives "--". trim 0: "%.*lf" with the precision. trim set: the shortest
// exact-looking text (printed with 400 decimals; an all-zero fraction is cut
// at the point; else, past the zeros after the point, a run "999" reprints
// with as many decimals as stand before it, failing that a run "000" cuts the
// text): 0.7 "0.7", 2.0 "2", 1/3 its full expansion. out holds 720 bytes.
char* realtext(char* out, const void* value, int size, int trim, int precision) noexcept;
// The tagged values call it by this name.
char* visreal(char* out, const void* value, int size, int trim, int precision) noexcept;

// The address in upper-case hexadecimal (the full pointer). out holds 17 bytes.
char* vispd(char* out, const void* address) noexcept;
char* vispd2(char* out, const void* address) noexcept;

// ---- one value (out holds 24 bytes; 720 for the reals) -------------------
// sc: 0 "_", 7-13 "\a" "\b" "\t" "\n" "\v" "\f" "\r", -1 "[EOF]", other
// values outside 32-126 "[%02X]" of the low byte, else the character.
char* visval(char* out, signed char v) noexcept;
char* visval(char* out, char v) noexcept;                // as sc
char* visval(char* out, short v) noexcept;               // "%d"
char* visval(char* out, int v) noexcept;                 // "%d" (si and sl)
char* visval(char* out, long v) noexcept;                // a 64-bit number: "%lld"
char* visval(char* out, long long v) noexcept;           // "%lld"
char* visval(char* out, unsigned char v) noexcept;       // "%02X"
char* visval(char* out, unsigned short v) noexcept;      // "%X"
char* visval(char* out, unsigned int v) noexcept;        // "%X" (ui and ul)
char* visval(char* out, unsigned long v) noexcept;       // "%llX"
char* visval(char* out, unsigned long long v) noexcept;  // "%llX"
char* visval(char* out, float v) noexcept;               // realtext, trimmed
char* visval(char* out, double v) noexcept;              // realtext, trimmed
char* visval(char* out, long double v) noexcept;         // by value as a double
char* visval(char* out, const void* v) noexcept;         // pd: "%X" of the address
char* visval(char* out, void (*v)()) noexcept;           // pc: vispd

// ---- arrays ----------------------------------------------------------------
// open, then the items (count = min(n, max)) with the separator between
// them, then close; count <= 0 gives the style's empty text. Default styles:
// the quote style for sc (and char), "{}" for uc, "{ , }" otherwise; a null
// style is the default. room >= 0 is the buffer's size: the text is cut to
// room-1 characters and terminated; room < 0 trusts the buffer.
// MX_VISLIST_DECLARE makes the six overloads of vislist for each element type below (defined in
// vislist.cpp).
#define MX_VISLIST_DECLARE(E)                                                                       \
    char* vislist(char* out, int room, E const* items, int n, int max, const char* style) noexcept; \
    char* vislist(char* out, int room, E const* items, int n, int max) noexcept;                    \
    char* vislist(char* out, int room, E const* items, int n) noexcept;                             \
    char* vislist(char* out, E const* items, int n, int max, const char* style) noexcept;           \
    char* vislist(char* out, E const* items, int n, int max) noexcept;                              \
    char* vislist(char* out, E const* items, int n) noexcept;

MX_VISLIST_DECLARE(signed char)
MX_VISLIST_DECLARE(char)
MX_VISLIST_DECLARE(short)
MX_VISLIST_DECLARE(int)
MX_VISLIST_DECLARE(long)
MX_VISLIST_DECLARE(long long)
MX_VISLIST_DECLARE(unsigned char)
MX_VISLIST_DECLARE(unsigned short)
MX_VISLIST_DECLARE(unsigned int)
MX_VISLIST_DECLARE(unsigned long)
MX_VISLIST_DECLARE(unsigned long long)
MX_VISLIST_DECLARE(float)
MX_VISLIST_DECLARE(double)
MX_VISLIST_DECLARE(long double)
MX_VISLIST_DECLARE(void*)
using vislist_pc_t = void (*)();
MX_VISLIST_DECLARE(vislist_pc_t)
#undef MX_VISLIST_DECLARE

// The argument count, then open, each argument in double quotes (NULL for a
// missing one) with separators, then close. Once the text has reached
// room - 20 characters (19980 when room < 0) the continuation mark and close
// end it. room >= 0 is also the buffer's size (never written past); argc
// <= 0 gives the empty text. Default style "{ , }".
char* argvtext(char* out, int room, int argc, const char* const* argv, const char* style) noexcept;
char* argvtext(char* out, int room, int argc, const char* const* argv) noexcept;
char* argvtext(char* out, int argc, const char* const* argv) noexcept;
// Other pieces call it by this name.
inline char* visargv(char* out, int room, int argc, const char* const* argv) noexcept {
    return argvtext(out, room, argc, argv);
}

// "null" and four zero bytes into an 8-byte buffer; returns buf.
char* nulltext(char* buf) noexcept;
// dst := src reversed (in place when they are the same text); a null dst or
// src changes nothing. Returns dst.
char* revtext(char* dst, const char* src) noexcept;
// Copies n bytes; overlapping runs are copied correctly; n <= 0 nothing.
void movebytes(void* dst, const void* src, int n) noexcept;
