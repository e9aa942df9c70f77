#pragma once
// fm: the extended formatting engine. A run reads a format text unit by unit
// from a source (1-, 2- or 4-byte units), copies plain text into an output
// buffer, hands every "%" directive to a handler and passes the buffer to a
// sink when it fills and at the end.
//
// Directives: flags " " "#" "'" "+" (once each), alignment "-" / "<" left,
// ">" right, ":" centred, "::" centred the other way (one alignment only),
// width and precision with "*" (a star value fetched as an int), "," with
// grouping characters and a grouping number, length modifiers "hh" "h" "l"
// "ll" "L" "q" "j" "t" "z", then the conversion: one of b c d e f g o p s u
// x X, or a bracket form "{name,arg,...}" (also "[]", "()" and "~~"; the
// character after the name separates the parts). "%%" writes "%". A
// directive that breaks the grammar, that no handler takes, or that is too
// long for the directive's work areas is written back as it stands.
//
// The caller picks the source, the sink and the argument source through an
// operation table; the library prepares memsink, filesink and fdsink over
// the tagged-value argument source "fmkvaa" (fm::argcursor).
#include <array>
#include <cstdint>
#include <cstdio>

#include "values/kv.h"

namespace fm {

struct ctx_t;
struct spec_t;

// Argument fetch table: one fetch per native type; each consumes one
// argument.
struct fetch_t {
    const char* name;
    int (*reserved)(void* src);
    signed char (*sc)(void* src);
    short (*ss)(void* src);
    int (*si)(void* src);
    std::int32_t (*sl)(void* src);
    std::int64_t (*sL)(void* src);
    unsigned char (*uc)(void* src);
    unsigned short (*us)(void* src);
    unsigned int (*ui)(void* src);
    std::uint32_t (*ul)(void* src);
    std::uint64_t (*uL)(void* src);
    float (*sf)(void* src);
    double (*sd)(void* src);
    long double (*sq)(void* src);
    const void* (*pd)(void* src);
    void (*(*pc)(void* src))();
    // Optional: the address of a text / of an array that a handler is going
    // to read. An argument source that cannot vouch for the memory gives
    // null there (the handler then writes nothing); without these entries
    // the handlers use pd.
    const void* (*pdtext)(void* src);
    const void* (*pdarray)(void* src);
    // Optional, taken before pdtext by the text conversions: the address of
    // a text to be read in units of `width` bytes, and through *units how
    // many whole units lie in its memory; the handler reads no further,
    // zero unit or not (so a wide conversion of a narrow text stays inside
    // it). Null as for pdtext.
    const void* (*pdtextn)(void* src, int width, int* units);
};

// Operation table; any entry may be null and is then skipped.
struct ops_t {
    int (*begin)(ctx_t* c);
    int (*end)(ctx_t* c);
    int (*sopen)(void* src, int width);
    // The next unit, 0 at the end; null: fm::readunit.
    int (*reader)(void* src, int width);
    int (*sclose)(void* src, int width);
    int (*kopen)(void* sink, int width);
    // Writes count units; the number it accepted.
    int (*kwrite)(void* sink, const void* units, int count, int width);
    int (*kclose)(void* sink, int width);
    const fetch_t* fetch;
};

// Handler entry; a maximum below the minimum means no bound.
struct handler_t {
    const char* name;
    int (*fn)(ctx_t* c);
    int min;
    int max;
};
struct group_t {
    const char* name;
    const handler_t* first;
    int count;
    int slots;
};

inline constexpr int kTextMax = 195;      // directive text up to the conversion
inline constexpr int kBracketMax = 1999;  // bracket text
inline constexpr int kPool = 200;         // pooled texts of one directive
inline constexpr int kMaxArgs = 32;

// One directive.
struct spec_t {
    // flags
    int alt, zero, blank, plus, apos;
    char align;  // '?' none, 'l', 'r', 'c', 'C'
    // width: digits before the star (-1 none), star, star value, digits
    // after the star (-1 none) and their power of ten; the effective width
    int wdig, wstar, wval, wpost, wpow, width;
    int pdig, pstar, pval, ppost, ppow, prec;
    int hcount, lcount, L, q, j, t, z;
    int sizeclass;
    // grouping: text and number (-1 none)
    char group[8];
    int grouplen;
    std::int64_t groupnum;
    int groupzero;  // the grouping number holds a 0 digit
    // conversion
    int conv;
    char category;  // 'C', 'N', 'R', 'S' or 0
    int isunsigned;
    int base;
    const char* digits;  // centre of the mirrored alphabet
    const char* prefix;
    int prefixlen;
    // bracket form
    int open, close, sep;
    int argc;                    // parts, the name counted
    const char* argv[kMaxArgs];  // argv[0] the handler's name
    char text[kTextMax + 1];     // the directive's text from "%" up to the conversion
    int textlen;
    char pool[kPool];
    int poolused;
};

// Context of one run.
struct ctx_t {
    const ops_t* ops;
    spec_t* spec;
    const unsigned char* cursor;  // next unit (default reader)
    void* srchandle;
    int srcwidth;
    void* args;  // argument source
    void* sink;
    int sinkwidth;
    unsigned char* buf;
    int used;  // units in buf
    int cap;   // capacity in units
    int newline;
    int endflag;
    int flushes;
    std::int64_t total;  // units accepted by the sink
    int full;            // the sink accepted fewer units than offered
    void* priv[4];       // the sink's own state
};

// Runs one format. ctx / spec / buf may be null (the run then uses its own;
// an 8192-byte buffer). Widths other than 1, 2, 4 count as 1 (source) or as
// the source width (sink). Without a context: the units the sink accepted;
// with one: 0 (the caller reads ctx->total).
std::int64_t run(ctx_t* ctx, const ops_t* ops, spec_t* spec, const void* source, int srcwidth, void* args,
                 void* sink, int sinkwidth, void* buf, int bufsize, int newline) noexcept;

// ---- the pieces of a run --------------------------------------------------------
int init(ctx_t* c, const ops_t* ops, spec_t* spec, const void* source, int srcwidth, void* args, void* sink,
         int sinkwidth, void* buf, int bufsize, int newline) noexcept;
int loop(ctx_t* c) noexcept;
int finish(ctx_t* c) noexcept;
int readunit(void* cursor, int width) noexcept;
int directive(ctx_t* c) noexcept;
int flush(ctx_t* c) noexcept;
void resetspec(spec_t* s) noexcept;
// Effective width and precision from their parts.
void sizes(spec_t* s) noexcept;
// Conversion fields of a letter; 0, or -1 when the modifiers conflict.
int setconv(spec_t* s, int conv) noexcept;
// The handler for the parsed directive, or null.
const handler_t* lookup(const spec_t* s) noexcept;

// ---- output for handlers ----------------------------------------------------------
int putc(ctx_t* c, int ch, std::int64_t n) noexcept;
int puts(ctx_t* c, const void* text, int n, int width) noexcept;
// A text as a field (precision cuts, width pads by the alignment); length
// -1: up to its zero unit.
int field(ctx_t* c, int conv, const void* text, int length, int width) noexcept;

// ---- handlers --------------------------------------------------------------------------
int std(ctx_t* c) noexcept;
int durn(ctx_t* c) noexcept;
int env(ctx_t* c) noexcept;
int rep(ctx_t* c) noexcept;
int ctl(ctx_t* c) noexcept;
int now(ctx_t* c) noexcept;
int vis(ctx_t* c) noexcept;
int argcv(ctx_t* c) noexcept;
int ignore(ctx_t* c) noexcept;
extern const std::array<handler_t, 128> stdtable;
extern const std::array<group_t, 7> groups;

// ---- sinks and the tagged-value argument source -------------------------------------
// The memory sink's handle: the destination and its size in bytes. Units
// beyond the area (less one zero unit, always written at the end) are
// dropped; the run's count reports only what was stored.
struct memdest {
    void* buf;
    int size;
};
extern const ops_t memsink;
extern const ops_t filesink;  // handle: a FILE*
extern const ops_t fdsink;    // handle: the address of an int descriptor
extern const fetch_t fmkvaa;

// Tagged values items[first..count-1]; a fetch past the count gives 0 for
// numbers and null for addresses.
struct argcursor {
    const ckv::kv_t* items;
    int first;
    int count;
    int next;
};

}  // namespace fm
