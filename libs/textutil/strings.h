#pragma once
// Bounded strings: copies into caller buffers of a stated size, comparisons
// and relational tests of 1-, 2- and 4-byte texts, searches, trims, filters
// and whole-text character-class tests.
//
// Conventions:
// - A size is the byte size of the destination, terminator included. A size
//   of 0 or below writes nothing.
// - 1-byte comparisons compare unsigned bytes; the case-insensitive forms fold
//   ASCII letters only (whatever the process locale is).
// - 2-byte texts are char16_t (unsigned units), 4-byte texts std::int32_t
//   (signed units).
// - A set is a text whose characters are its members; where a set may be null
//   it defaults to blank and tab (" \t").
// - Destination and source of the trims and filters may be the same buffer.
#include <cstddef>
#include <cstdint>
#include <cstring>

// ---------------------------------------------------------------- copies

// The same copy; returns the number of characters copied (0 for a null
// source or a size of 0 or below). Inline, as the system's most-called
// copy: a call would cost as much as copying a short name.
inline int strncpyl(char* dst, const char* src, int size) noexcept {
    if (size <= 0 || !dst) return 0;
    if (!src) {
        dst[0] = '\0';
        return 0;
    }
    const std::size_t n = strnlen(src, static_cast<std::size_t>(size) - 1);
    if (dst != src) std::memmove(dst, src, n);  // the two may overlap
    dst[n] = '\0';
    return static_cast<int>(n);
}
// Copies at most size-1 characters and always terminates; a null source
// gives "". Returns dst. A size of 0 or below writes nothing.
inline char* strncpyz(char* dst, const char* src, int size) noexcept {
    strncpyl(dst, src, size);
    return dst;
}

template <std::size_t N>
inline char* strncpyz(char (&dst)[N], const char* src) noexcept {
    return strncpyz(dst, src, static_cast<int>(N));
}
template <std::size_t N>
inline int strncpyl(char (&dst)[N], const char* src) noexcept {
    return strncpyl(dst, src, static_cast<int>(N));
}

// Builds in dst the source with `ins` placed before source character `pos`
// and returns the new length. dst may be src (the tail moves right in place).
// When the source is shorter than pos, the source is copied unchanged.
// dst must hold the result.
int strinslen(char* dst, const char* src, int pos, const char* ins) noexcept;
// The same, returning dst.
char* strins(char* dst, const char* src, int pos, const char* ins) noexcept;
// In place: inserts `ins` into `text` before character `pos`.
char* strins(char* text, int pos, const char* ins) noexcept;
// Sized form: when the result would not fit into size-1 characters, dst
// receives the result cut to size-1 characters (always terminated).
char* strins(char* dst, int size, const char* src, int pos, const char* ins) noexcept;

// Copies and returns the length copied.
int strcpylen(char* dst, const char* src) noexcept;
// Copy a text with its terminator front to back / back to front (the latter
// moves a text to the right within one buffer). Return dst.
char* strcpyfw(char* dst, const char* src) noexcept;
char* strcpybw(char* dst, const char* src) noexcept;

// Copies text (or "|" when null or empty) into space at offset *used, stores
// where the copy starts in *out, advances *used by its length plus one.
// Returns 0.
int strputsp(char** out, char* space, int* used, const char* text) noexcept;
// Sized form: returns -1 and writes nothing when the copy and its terminator
// do not fit into `size` bytes of space.
int strputsp(char** out, char* space, int size, int* used, const char* text) noexcept;

// ---------------------------------------------------- three-way comparisons

// At most n characters; signed characters decide after the common run
// (-1, 0, 1; a text that ends first sorts first).
int strcmpn(const char* a, const char* b, int n) noexcept;
// At most n characters; equality ignores case, the sign comes from the two
// differing characters as they stand (-1, 0, 1).
int stricmpn(const char* a, const char* b, int n) noexcept;
// 2-byte texts: unsigned units (-1, 0, 1).
int strcmp16(const char16_t* a, const char16_t* b) noexcept;
// Difference of the first differing lower-cased units, 0 when equal.
int stricmp16(const char16_t* a, const char16_t* b) noexcept;
// Difference of the first differing units within n, 0 when equal.
int strncmp16(const char16_t* a, const char16_t* b, int n) noexcept;
// 4-byte texts: signed units (-1, 0, 1).
int strcmp32(const std::int32_t* a, const std::int32_t* b) noexcept;
int stricmp32(const std::int32_t* a, const std::int32_t* b) noexcept;
int strncmp32(const std::int32_t* a, const std::int32_t* b, int n) noexcept;

// ---------------------------------------------------- relational predicates
// 1 or 0. Text forms compare up to the terminator (unsigned bytes); mem forms
// exactly n bytes (n <= 0 counts as equal); "i" forms fold ASCII case.

// Names made by MX_TU_DECLARE_REL over MX_TU_RELATIONS (str<r>, stri<r>, mem<r>, memi<r>, str<r>16,
// stri<r>16, str<r>32, stri<r>32 for each relation r; defined in strings_relations.cpp):
//   strlt strle streq strge strgt strne strilt strile strieq strige strigt strine memlt memle memeq
//   memge memgt memne memilt memile memieq memige memigt memine strlt16 strle16 streq16 strge16
//   strgt16 strne16 strilt16 strile16 strieq16 strige16 strigt16 strine16 strlt32 strle32 streq32
//   strge32 strgt32 strne32 strilt32 strile32 strieq32 strige32 strigt32 strine32
#define MX_TU_RELATIONS(X) X(lt) X(le) X(eq) X(ge) X(gt) X(ne)
#define MX_TU_DECLARE_REL(r)                                                       \
    MX_TU_DECLARE_TEXT_REL_##r int stri##r(const char* a, const char* b) noexcept; \
    int mem##r(const void* a, const void* b, int n) noexcept;                      \
    int memi##r(const void* a, const void* b, int n) noexcept;                     \
    int str##r##16(const char16_t* a, const char16_t* b) noexcept;                 \
    int stri##r##16(const char16_t* a, const char16_t* b) noexcept;                \
    int str##r##32(const std::int32_t* a, const std::int32_t* b) noexcept;         \
    int stri##r##32(const std::int32_t* a, const std::int32_t* b) noexcept;
// streq is the most called function of the system: inline, on the C
// library's vectorised strcmp (which compares unsigned bytes).
#define MX_TU_DECLARE_TEXT_REL_eq
#define MX_TU_DECLARE_TEXT_REL_lt int strlt(const char* a, const char* b) noexcept;
#define MX_TU_DECLARE_TEXT_REL_le int strle(const char* a, const char* b) noexcept;
#define MX_TU_DECLARE_TEXT_REL_ge int strge(const char* a, const char* b) noexcept;
#define MX_TU_DECLARE_TEXT_REL_gt int strgt(const char* a, const char* b) noexcept;
#define MX_TU_DECLARE_TEXT_REL_ne int strne(const char* a, const char* b) noexcept;
inline int streq(const char* a, const char* b) noexcept { return __builtin_strcmp(a, b) == 0; }
MX_TU_RELATIONS(MX_TU_DECLARE_REL)
#undef MX_TU_DECLARE_REL
#undef MX_TU_DECLARE_TEXT_REL_eq
#undef MX_TU_DECLARE_TEXT_REL_lt
#undef MX_TU_DECLARE_TEXT_REL_le
#undef MX_TU_DECLARE_TEXT_REL_ge
#undef MX_TU_DECLARE_TEXT_REL_gt
#undef MX_TU_DECLARE_TEXT_REL_ne

// ---------------------------------------------------------------- searches

// First position of pat in text ignoring case; text itself for an empty
// pattern; null when absent.
const char* stristr(const char* text, const char* pat) noexcept;
// Last position of pat in text (exact / ignoring case); null when absent or
// when the pattern is longer than the text.
const char* strrstr(const char* text, const char* pat) noexcept;
const char* strristr(const char* text, const char* pat) noexcept;
inline char* stristr(char* text, const char* pat) noexcept {
    return const_cast<char*>(stristr(static_cast<const char*>(text), pat));
}
inline char* strrstr(char* text, const char* pat) noexcept {
    return const_cast<char*>(strrstr(static_cast<const char*>(text), pat));
}
inline char* strristr(char* text, const char* pat) noexcept {
    return const_cast<char*>(strristr(static_cast<const char*>(text), pat));
}
// Index of character c in set, or -1 (never finds the terminator; a null set
// is empty).
int strposin(const char* set, int c) noexcept;

// ----------------------------------------------------------- trims, filters

char* strtriml(char* dst, const char* src, const char* set = nullptr) noexcept;
char* strtrimr(char* dst, const char* src, const char* set = nullptr) noexcept;
char* strtrimlr(char* dst, const char* src, const char* set = nullptr) noexcept;
int strtrimrlen(char* dst, const char* src, const char* set = nullptr) noexcept;
int strtrimlrlen(char* dst, const char* src, const char* set = nullptr) noexcept;
// Copies without the leading set characters; returns the length the copy
// would have without its trailing set characters too (the copy keeps them).
int strtrimllen(char* dst, const char* src, const char* set = nullptr) noexcept;

// Keep only / drop the characters of the set; return dst.
char* strpackkeep(char* dst, const char* src, const char* set) noexcept;
char* strpackdrop(char* dst, const char* src, const char* set) noexcept;
// In place.
char* strpackkeep(char* text, const char* set) noexcept;
char* strpackdrop(char* text, const char* set) noexcept;
// The same, returning the length of the result.
int strpackkeepn(char* dst, const char* src, const char* set) noexcept;
int strpackdropn(char* dst, const char* src, const char* set) noexcept;

// 1 when c is not the terminator and is / is not in the set (a null set is
// empty).
int chinset(int c, const char* set) noexcept;
int chnotinset(int c, const char* set) noexcept;
// 1 for blank or tab.
int chisblank(int c) noexcept;

namespace tu {
// ASCII lower-case folding of a byte (bytes of 128 and above map to
// themselves): the table behind the case-insensitive comparisons.
extern const unsigned char kFoldLower[256];

// The shared worker of the trims: skips the leading set characters when
// `left`, copies the rest, and ends the copy behind the last character not in
// the set when `right`. Returns the length up to that last character (whether
// or not the copy was ended there).
int strtrimw(char* dst, const char* src, const char* set, bool left, bool right) noexcept;
// The shared worker of the filters: returns the length of the result plus one.
int strpackw(char* dst, const char* src, const char* set, bool keep) noexcept;
}  // namespace tu

// ------------------------------------------------- whole-text class tests
// Six predicates per class K, each 1 or 0 (a null text counts as empty):
//   strisK, strallK     every character is in the class (empty text: 1)
//   strisKne            every character is in the class, text not empty
//   strnoK, strnoneK    no character is in the class (empty text: 1)
//   strnoKne            no character is in the class, text not empty
// The set class takes the set as second argument and is named strinset,
// strallinset, strinsetne, strnoinset, strnoneinset, strnoinsetne.
// Classes K: alnum, alpha, ascii (below 128), blank (blank, tab), cntrl,
// digit, graph, lower, print, punct, space, upper, bin ('0','1'), oct
// ('0'-'7'), dec ('0'-'9'), hex (hexadecimal digits), upperu (upper or '_'),
// loweru (lower or '_'), alphau (letter or '_'), alnumu (letter, digit, '_').

int strinset(const char* s, const char* set) noexcept;
int strallinset(const char* s, const char* set) noexcept;
int strinsetne(const char* s, const char* set) noexcept;
int strnoinset(const char* s, const char* set) noexcept;
int strnoneinset(const char* s, const char* set) noexcept;
int strnoinsetne(const char* s, const char* set) noexcept;

// Names made by MX_TU_DECLARE_CLASS over MX_TU_TEXT_CLASSES (defined in strings_classes.cpp):
//   strisalnum strisalpha strisascii strisblank striscntrl strisdigit strisgraph strislower
//   strisprint strispunct strisspace strisupper strisbin strisoct strisdec strishex strisupperu
//   strisloweru strisalphau strisalnumu strallalnum strallalpha strallascii strallblank strallcntrl
//   stralldigit strallgraph stralllower strallprint strallpunct strallspace strallupper strallbin
//   stralloct stralldec strallhex strallupperu strallloweru strallalphau strallalnumu strisalnumne
//   strisalphane strisasciine strisblankne striscntrlne strisdigitne strisgraphne strislowerne
//   strisprintne strispunctne strisspacene strisupperne strisbinne strisoctne strisdecne strishexne
//   strisupperune strislowerune strisalphaune strisalnumune strnoalnum strnoalpha strnoascii
//   strnoblank strnocntrl strnodigit strnograph strnolower strnoprint strnopunct strnospace
//   strnoupper strnobin strnooct strnodec strnohex strnoupperu strnoloweru strnoalphau strnoalnumu
//   strnonealnum strnonealpha strnoneascii strnoneblank strnonecntrl strnonedigit strnonegraph
//   strnonelower strnoneprint strnonepunct strnonespace strnoneupper strnonebin strnoneoct
//   strnonedec strnonehex strnoneupperu strnoneloweru strnonealphau strnonealnumu strnoalnumne
//   strnoalphane strnoasciine strnoblankne strnocntrlne strnodigitne strnographne strnolowerne
//   strnoprintne strnopunctne strnospacene strnoupperne strnobinne strnooctne strnodecne strnohexne
//   strnoupperune strnolowerune strnoalphaune strnoalnumune
// clang-format off
#define MX_TU_TEXT_CLASSES(X)                                                    \
    X(alnum) X(alpha) X(ascii) X(blank) X(cntrl) X(digit) X(graph) X(lower)      \
    X(print) X(punct) X(space) X(upper) X(bin) X(oct) X(dec) X(hex) X(upperu)    \
    X(loweru) X(alphau) X(alnumu)
// clang-format on
#define MX_TU_DECLARE_CLASS(k)                \
    int stris##k(const char* s) noexcept;     \
    int strall##k(const char* s) noexcept;    \
    int stris##k##ne(const char* s) noexcept; \
    int strno##k(const char* s) noexcept;     \
    int strnone##k(const char* s) noexcept;   \
    int strno##k##ne(const char* s) noexcept;
MX_TU_TEXT_CLASSES(MX_TU_DECLARE_CLASS)
#undef MX_TU_DECLARE_CLASS

// ---------------------------------------------------------- span clipping
// Each computes a clipped part of a text: the start is kept between the
// lower bound and the text's end, the end between the start and the text's
// end; a negative length (or end) means "to the end". Stores the clipped
// start and end (either out pointer may be null) and returns the length of
// the part.

// Text of length `textlen`: part [start, start+len).
int spanclip(int textlen, int start, int len, int* pstart, int* pend) noexcept;
// Text of length `textlen`: part [start, end).
int spanclipe(int textlen, int start, int end, int* pstart, int* pend) noexcept;
// A terminated text (measured): part [start, start+len).
int spanclipt(const char* text, int start, int len, int* pstart, int* pend) noexcept;
// Text [lo, hi): part [start, start+len) as pointers.
int spanclipp(const char* lo, const char* hi, const char* start, int len, const char** pstart,
              const char** pend) noexcept;
// Text [lo, hi): part [start, end) as pointers (null end: to the end).
int spanclippe(const char* lo, const char* hi, const char* start, const char* end, const char** pstart,
               const char** pend) noexcept;
