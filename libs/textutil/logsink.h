#pragma once
// Log sinks: small objects that take text as a run of bytes, one character
// or a whole line, so that one listing can go to the debug log, standard
// output or error, a callback, or nowhere. Also the plain-function form of
// the same idea (a line callback with its data, cbpair), a printf front-end
// for sinks and a hexadecimal dump table printed through a sink.
//
// Sinks hold no state but their own fields and take no locks: a sink is used
// by one thread at a time.
#include <cstdarg>
#include <cstddef>

namespace clxl {

// Room for any tag of the sinks of this library (a redirection prefixes the
// target's tag with '^'; a tag is cut to the buffer's size).
constexpr int kTagSize = 200;

// The base of all sinks. write and putc default to each other: a concrete
// sink overrides at least one of them. A sink that overrides neither gets -1
// from both (the base notices the round trip instead of recursing).
class cbase {
public:
    constexpr cbase() noexcept = default;
    virtual ~cbase() = default;

    // Bytes; n, or -1. Default: each byte to putc; the first -1 ends it with
    // -1; a count of 0 or less returns the count.
    virtual int write(const void* bytes, int n) noexcept;
    // One character; the character as 0-255, or -1. Default: one byte to
    // write; a result of 1 gives the character, anything else -1.
    virtual int putc(int c) noexcept;
    // A line (len < 0: the text's own length; a null text is ""). Default:
    // write of the text, then write of "\n"; -1 when either gave -1, else the
    // sum of both results.
    virtual int wline(const char* text, int len = -1) noexcept;
    // Writes the sink's tag into buf (at most size-1 characters); returns buf.
    virtual char* tag(char* buf, int size) const noexcept;

    // Formats (in the C locale, into a 20000-byte buffer; a longer text is
    // cut to 19999 characters) and hands the text to wline; its result.
    int printf(const char* fmt, ...) noexcept __attribute__((format(__printf__, 2, 3)));
    int vprintf(const char* fmt, va_list ap) noexcept __attribute__((format(__printf__, 2, 0)));
    // printf, then a line of as many '-' as its result (at most 19999).
    // Returns the first result.
    int printfu(const char* fmt, ...) noexcept __attribute__((format(__printf__, 2, 3)));

    // A hexadecimal dump table of data[from, to): width bytes a row (0 or
    // less: 16; at most kDumpMaxWidth, so that a line fits its buffer);
    // part 0 the head, 1 the body, 2 the foot, -1 all three. Equal rows that
    // follow each other are printed once with their count. Only bytes within
    // [from, to) are read. Returns 0.
    int dump(const void* data, int from, int to, int width, int part) noexcept;
    static constexpr int kDumpMaxWidth = 4000;

    template <std::size_t N>
    char* tag(char (&buf)[N]) const noexcept {
        return tag(buf, static_cast<int>(N));
    }
};

// Each text becomes one debug-log line (dlog "%s"); the length is ignored
// and the result is 0. write logs the bytes up to a line feed as one line
// and returns n; putc cannot write a line and returns -1. Tag "lxl.dlog".
class cdlog : public cbase {
public:
    constexpr cdlog() noexcept = default;
    ~cdlog() override = default;
    int write(const void* bytes, int n) noexcept override;
    int putc(int c) noexcept override;
    int wline(const char* text, int len = -1) noexcept override;
    char* tag(char* buf, int size) const noexcept override;
    using cbase::tag;
};

// Discards everything: write returns n, putc the character's low 8 bits,
// wline (the base's) the length plus one. Tag "lxl.null".
class cnull : public cbase {
public:
    constexpr cnull() noexcept = default;
    int write(const void* bytes, int n) noexcept override;
    int putc(int c) noexcept override;
    char* tag(char* buf, int size) const noexcept override;
    using cbase::tag;
};

// Writes straight to file handle 1 / 2, past the stdio buffers. Tags
// "lxl.stdout(1)" and "lxl.stderr(2)".
class cstdout : public cbase {
public:
    constexpr cstdout() noexcept = default;
    int write(const void* bytes, int n) noexcept override;
    char* tag(char* buf, int size) const noexcept override;
    using cbase::tag;
};

class cstderr : public cbase {
public:
    constexpr cstderr() noexcept = default;
    int write(const void* bytes, int n) noexcept override;
    char* tag(char* buf, int size) const noexcept override;
    using cbase::tag;
};

// Forwards everything to a target sink (without one: to lxlnull). Tag "^"
// and the target's tag, or "^null" without a target.
class credir : public cbase {
public:
    constexpr explicit credir(cbase* target = nullptr) noexcept : target_(target) {}
    int write(const void* bytes, int n) noexcept override;
    int putc(int c) noexcept override;
    int wline(const char* text, int len = -1) noexcept override;
    char* tag(char* buf, int size) const noexcept override;
    using cbase::tag;
    cbase* target() const noexcept { return target_; }
    void settarget(cbase* target) noexcept { target_ = target; }

private:
    cbase* sink() const noexcept;
    cbase* target_;
};

// A line callback with its data. Lines go to the callback (0 without one);
// write and putc discard. Tag "lxl.back{ oline %lX, odata %lX }".
class cback : public cbase {
public:
    using lineproc = int (*)(void* data, const char* text);
    constexpr cback(lineproc oline = nullptr, void* odata = nullptr) noexcept
        : oline_(oline), odata_(odata) {}
    ~cback() override { clear(); }
    int set(lineproc oline, void* odata) noexcept {
        oline_ = oline;
        odata_ = odata;
        return 0;
    }
    int clear() noexcept { return set(nullptr, nullptr); }
    int write(const void* bytes, int n) noexcept override;
    int putc(int c) noexcept override;
    int wline(const char* text, int len = -1) noexcept override;
    char* tag(char* buf, int size) const noexcept override;
    using cbase::tag;

private:
    lineproc oline_;
    void* odata_;
};

}  // namespace clxl

// The global sinks, usable before any start-up code has run.
extern clxl::cnull lxlnull;
extern clxl::cstdout lxlstdout;
extern clxl::cstderr lxlstderr;
extern clxl::cdlog lxldlog;

// ---- line callbacks ---------------------------------------------------------

// A line callback: (its data, the text) -> a result.
using cbline = int (*)(void* data, const char* text);

// A line callback and the data handed to it; for cbtarget the data is a
// target (a FILE* of standard output or error, or a target word).
struct cbpair {
    cbline proc;
    void* data;
};

// Formats into a 20000-byte buffer (cut to 19999 characters) and hands the
// text to the pair's callback, or without one to cbtarget with the pair's
// data as target. A null pair writes nothing and gives 0.
int cbprintf(const cbpair* pair, const char* fmt, ...) noexcept __attribute__((format(printf, 2, 3)));
// The same without formatting.
int cbcall(const cbpair* pair, const char* text) noexcept;

// Writes the text and a line feed to the destination the target names:
//  - null: nothing, 0;
//  - the stdout or stderr FILE* itself: that stream;
//  - "&1", "stdout", "printf": standard output; "&2", "stderr", "errorf":
//    standard error;
//  - ">" or "+" characters and a path: appended to that file (opened and
//    closed for each line; nothing and 0 when it cannot be opened);
//  - any other word: nothing, 0.
// Otherwise the characters written, or -1 when writing failed.
int cbtarget(void* target, const char* text) noexcept;
// Writes nothing; 0.
int cbnull(void* data, const char* text) noexcept;
// data is an int* file handle: the text and a line feed written through it;
// the bytes written, or -1 (null pointer, negative handle, failed write).
int cbfd(void* data, const char* text) noexcept;
// data is a FILE*: fprintf "%s\n"; the characters written, -1 without one.
int cbfile(void* data, const char* text) noexcept;
// data is a FILE*: fprintf "%s\n" when there is one; 0.
int cbfputs(void* data, const char* text) noexcept;
// data is a path: the text and a line feed appended to the file; 0.
int cbpath(void* data, const char* text) noexcept;

// A registration function taking (callback, data).
using cbgive = int (*)(cbline proc, void* data);
// Call it with (cbnull, null), (cbfputs, stdout) or (cbfputs, stderr); its
// result, or -1 without one.
int cbgivenull(cbgive give) noexcept;
int cbgivestdout(cbgive give) noexcept;
int cbgivestderr(cbgive give) noexcept;
