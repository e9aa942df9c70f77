#pragma once
// cab::cbase: the one byte-stream interface of the library, and its
// non-virtual front-ends (typed counts, chunked transfers, items, lines,
// formatted writing, seeking shortcuts, reopening, regions).
//
// The virtual operations answer an int status or count, -1 for failure; the
// base defaults make every unsupported operation fail softly (read, seek,
// tell and the opens answer -1, write answers 0, flush and close 0, isopen 0).
// Positions, offsets and counts of the virtual operations are 32-bit ints.
//
// A stream class that overrides read, write, seek, tell, flush, isopen,
// fopen, open, openspec, close or print hides the front-end overloads of the
// same name: put CAB_FRONTENDS (below) in the class's public part, as
// cab::cfd and cab::cfh do.
//
// Typed front-ends take counts, sizes and offsets as short, int, long or long
// long. A value that does not fit a 32-bit int is not cut to its low bits
// (which could turn a count negative or seek to the wrong place): the call
// answers -1 without touching the stream.
#include <concepts>
#include <cstdarg>
#include <cstdint>
#include <climits>
#include <type_traits>

// Keeps the front-end overloads of cbase visible in a stream class that
// overrides the virtual operations of the same names.
// Makes visible in the class: close, flush, fopen, isopen, open, openspec, print, read, seek, tell,
// write.
#define CAB_FRONTENDS      \
    using cbase::close;    \
    using cbase::flush;    \
    using cbase::fopen;    \
    using cbase::isopen;   \
    using cbase::open;     \
    using cbase::openspec; \
    using cbase::print;    \
    using cbase::read;     \
    using cbase::seek;     \
    using cbase::tell;     \
    using cbase::write;

namespace cab {

// The count types of the typed front-ends.
template <class T>
concept countint =
    std::same_as<T, short> || std::same_as<T, int> || std::same_as<T, long> || std::same_as<T, long long>;
// The item-size types of the item front-ends.
template <class T>
concept sizeint =
    std::same_as<T, char> || std::same_as<T, signed char> || std::same_as<T, short> || std::same_as<T, int>;

// True when v fits a 32-bit int.
template <class T>
constexpr bool fits32(T v) noexcept {
    return static_cast<long long>(v) >= INT_MIN && static_cast<long long>(v) <= INT_MAX;
}

class cbase {
public:
    cbase() noexcept = default;
    cbase(const cbase&) = delete;
    cbase& operator=(const cbase&) = delete;

    // ---- the virtual operations, in slot order ----
    virtual cbase* inner() noexcept;                      // 0: null
    virtual int spare(int a, int b) noexcept;             // 1: 0
    virtual int getp(char** p, int n) noexcept;           // 2: -1
    virtual int read(void* buf, int n) noexcept;          // 3: -1
    virtual int write(const void* data, int n) noexcept;  // 4: 0
    // 5: writes the text (n < 0: its whole length) through write; mode 'l'
    // or 'L' adds one "\n" through write and answers the text count + 1.
    virtual int wtext(const char* text, int n, int mode) noexcept;
    // 6: seek(0, 2) into *pos; on failure *count = -1 and -1; else write.
    virtual int putend(int* pos, int* count, const void* data, int n) noexcept;
    virtual int seek(int offset, int whence) noexcept;               // 7: -1
    virtual int tell() noexcept;                                     // 8: -1
    virtual int flush() noexcept;                                    // 9: 0
    virtual int isopen() noexcept;                                   // 10: 0
    virtual int fopen(const char* path, const char* mode) noexcept;  // 11: -1
    virtual int open(const char* path, int flags) noexcept;          // 12: -1
    virtual int openspec(const char* spec) noexcept;                 // 13: -1
    virtual int close() noexcept;                                    // 14: 0
    virtual ~cbase();                                                // 15
    virtual const char* tagname() const noexcept;                    // 16: "ab.base"
    // 17: the self-print into the caller's buffer (which must hold it).
    virtual char* print(char* buf, const char* opt) noexcept;

    // ---- self-print shortcuts ----
    char* print(char* buf) noexcept { return print(buf, ""); }
    char* print(char* buf, char opt) noexcept {
        char o[2] = {opt, 0};
        return print(buf, o);
    }
    char* vis(char* buf) noexcept { return print(buf, ""); }

    // ---- plain transfers with a count out-value ----
    template <countint T>
    T read(T* count, void* buf, T n) noexcept {
        return store(count, fits32(n) ? read(buf, static_cast<int>(n)) : -1);
    }
    template <countint T>
    requires(!std::same_as<T, int>) T read(void* buf, T n)
    noexcept { return read(static_cast<T*>(nullptr), buf, n); }
    template <countint T>
    T write(T* count, const void* data, T n) noexcept {
        return store(count, fits32(n) ? write(data, static_cast<int>(n)) : -1);
    }
    template <countint T>
    requires(!std::same_as<T, int>) T write(const void* data, T n)
    noexcept { return write(static_cast<T*>(nullptr), data, n); }
    template <countint T>
    T getp(T* count, char** p, T n) noexcept {
        return store(count, fits32(n) ? getp(p, static_cast<int>(n)) : -1);
    }
    template <countint T>
    requires(!std::same_as<T, int>) T getp(char** p, T n)
    noexcept { return getp(static_cast<T*>(nullptr), p, n); }

    // In-place access, else a read into buf (no stream of the library offers
    // in-place access: with a buffer this is a read, without one -1).
    int getpread(char** p, void* buf, int n) noexcept;
    template <countint T>
    T getpread(T* count, char** p, void* buf, T n) noexcept {
        return store(count, fits32(n) ? getpread(p, buf, static_cast<int>(n)) : -1);
    }
    template <countint T>
    requires(!std::same_as<T, int>) T getpread(char** p, void* buf, T n)
    noexcept { return getpread(static_cast<T*>(nullptr), p, buf, n); }

    // ---- chunked transfers (chunk < 1 means 65536) ----
    int readn(int* count, void* buf, int n, int chunk) noexcept;
    int readn(void* buf, int n, int chunk) noexcept { return readn(nullptr, buf, n, chunk); }
    int writen(int* count, const void* data, int n, int chunk) noexcept;
    int writen(const void* data, int n, int chunk) noexcept { return writen(nullptr, data, n, chunk); }
    int appendn(int* pos, int* count, const void* data, int n, int chunk) noexcept;
    int appendn(int* pos, const void* data, int n, int chunk) noexcept {
        return appendn(pos, nullptr, data, n, chunk);
    }
    int appendn(const void* data, int n, int chunk) noexcept {
        return appendn(nullptr, nullptr, data, n, chunk);
    }
    template <countint C>
    C append(const void* data, C n) noexcept {
        return fits32(n) ? static_cast<C>(appendn(nullptr, nullptr, data, static_cast<int>(n), 0)) : -1;
    }
    template <countint P, countint C>
    C append(P* pos, C* count, const void* data, C n) noexcept {
        if (!fits32(n)) return bad(pos, count);
        int p = 0, c = 0;
        int r = appendn(&p, &c, data, static_cast<int>(n), 0);
        if (pos) *pos = static_cast<P>(p);
        if (count) *count = static_cast<C>(c);
        return static_cast<C>(r);
    }
    template <countint P, countint C>
    C append(P* pos, const void* data, C n) noexcept {
        return append(pos, static_cast<C*>(nullptr), data, n);
    }

    // ---- items: whole items of a byte result that is positive ----
    int readitems(int* count, void* buf, int items, int size, int chunk) noexcept;
    int readitems(void* buf, int items, int size, int chunk) noexcept {
        return readitems(nullptr, buf, items, size, chunk);
    }
    int writeitems(int* count, const void* data, int items, int size, int chunk) noexcept;
    int writeitems(const void* data, int items, int size, int chunk) noexcept {
        return writeitems(nullptr, data, items, size, chunk);
    }
    template <countint C, sizeint S>
    C readitems(C* count, void* buf, C items, S size) noexcept {
        long long bytes = static_cast<long long>(items) * size;
        return store(count, fits32(bytes) ? whole(read(buf, static_cast<int>(bytes)), size) : -1);
    }
    template <countint C, sizeint S>
    C readitems(void* buf, C items, S size) noexcept {
        return readitems(static_cast<C*>(nullptr), buf, items, size);
    }
    template <countint C, sizeint S>
    C writeitems(C* count, const void* data, C items, S size) noexcept {
        long long bytes = static_cast<long long>(items) * size;
        return store(count, fits32(bytes) ? whole(write(data, static_cast<int>(bytes)), size) : -1);
    }
    template <countint C, sizeint S>
    C writeitems(const void* data, C items, S size) noexcept {
        return writeitems(static_cast<C*>(nullptr), data, items, size);
    }
    template <countint C, sizeint S>
    C getpitems(C* count, char** p, C items, S size) noexcept {
        long long bytes = static_cast<long long>(items) * size;
        return store(count, fits32(bytes) ? whole(getp(p, static_cast<int>(bytes)), size) : -1);
    }
    template <countint C, sizeint S>
    C getpitems(char** p, C items, S size) noexcept {
        return getpitems(static_cast<C*>(nullptr), p, items, size);
    }
    template <countint C, sizeint S>
    C getpreaditems(C* count, char** p, void* buf, C items, S size) noexcept {
        long long bytes = static_cast<long long>(items) * size;
        return store(count, fits32(bytes) ? whole(getpread(p, buf, static_cast<int>(bytes)), size) : -1);
    }
    template <countint C, sizeint S>
    C getpreaditems(char** p, void* buf, C items, S size) noexcept {
        return getpreaditems(static_cast<C*>(nullptr), p, buf, items, size);
    }
    int appenditems(int* pos, int* count, const void* data, int items, int size, int chunk) noexcept;
    int appenditems(int* pos, const void* data, int items, int size, int chunk) noexcept {
        return appenditems(pos, nullptr, data, items, size, chunk);
    }
    int appenditems(const void* data, int items, int size, int chunk) noexcept {
        return appenditems(nullptr, nullptr, data, items, size, chunk);
    }
    template <countint C, sizeint S>
    C appenditems(const void* data, C items, S size) noexcept {
        return appenditems(static_cast<int*>(nullptr), static_cast<C*>(nullptr), data, items, size);
    }
    template <countint P, countint C, sizeint S>
    C appenditems(P* pos, C* count, const void* data, C items, S size) noexcept {
        long long bytes = static_cast<long long>(items) * size;
        if (!fits32(bytes)) return bad(pos, count);
        int p = 0, c = 0;
        int r = appendn(&p, &c, data, static_cast<int>(bytes), 0);
        if (pos) *pos = static_cast<P>(p);
        if (count) *count = static_cast<C>(whole(c, size));
        return static_cast<C>(whole(r, size));
    }
    template <countint P, countint C, sizeint S>
    C appenditems(P* pos, const void* data, C items, S size) noexcept {
        return appenditems(pos, static_cast<C*>(nullptr), data, items, size);
    }

    // ---- single bytes ----
    int getc() noexcept;           // 0-255 or -1
    int getc(char* out) noexcept;  // stores 0xFF on failure
    int getc(short* out) noexcept;
    int getc(int* out) noexcept;
    char putc(char c) noexcept;  // the byte, 0xFF on failure
    int putc(short c) noexcept;  // 0-255 or -1
    int putc(int c) noexcept;

    // ---- lines ----
    // Reads byte by byte up to a line feed (kept unless mode is 'l'/'L',
    // which drops every CR and LF). size < 0: no limit; otherwise at most
    // size-1 bytes are stored; a size of 0 or 1 gives -1. Answers the stored
    // count, or -1 when nothing was consumed at the end of the stream.
    int readline(int* count, char* buf, int size, int mode) noexcept;

    template <countint C>
    C gets(C* count, char* buf, C size) noexcept {
        return rl(count, buf, size, 's');
    }
    template <countint C>
    C gets(C* count, char* buf) noexcept {
        return rl(count, buf, C(-1), 's');
    }
    template <countint C>
    C gets(char* buf, C size) noexcept {
        return rl(static_cast<C*>(nullptr), buf, size, 's');
    }
    int gets(char* buf) noexcept { return rl(static_cast<int*>(nullptr), buf, -1, 's'); }
    template <countint C>
    C getline(C* count, char* buf, C size) noexcept {
        return rl(count, buf, size, 'l');
    }
    template <countint C>
    C getline(C* count, char* buf) noexcept {
        return rl(count, buf, C(-1), 'l');
    }
    template <countint C>
    C getline(char* buf, C size) noexcept {
        return rl(static_cast<C*>(nullptr), buf, size, 'l');
    }
    int getline(char* buf) noexcept { return rl(static_cast<int*>(nullptr), buf, -1, 'l'); }
    template <countint C>
    char* getsz(C* count, char* buf, C size) noexcept {
        return z(rl(count, buf, size, 's'), buf);
    }
    template <countint C>
    char* getsz(C* count, char* buf) noexcept {
        return z(rl(count, buf, C(-1), 's'), buf);
    }
    template <countint C>
    char* getsz(char* buf, C size) noexcept {
        return z(gets(buf, size), buf);
    }
    char* getsz(char* buf) noexcept { return z(gets(buf), buf); }
    template <countint C>
    char* getlinez(C* count, char* buf, C size) noexcept {
        return z(rl(count, buf, size, 'l'), buf);
    }
    template <countint C>
    char* getlinez(C* count, char* buf) noexcept {
        return z(rl(count, buf, C(-1), 'l'), buf);
    }
    template <countint C>
    char* getlinez(char* buf, C size) noexcept {
        return z(getline(buf, size), buf);
    }
    char* getlinez(char* buf) noexcept { return z(getline(buf), buf); }

    // One logical line: physical lines whose end has an odd number of
    // backslashes continue it. 0, or -1 when the first read gave nothing.
    int getcline(char* buf, int size) noexcept;

    // ---- text writing through wtext ----
    template <countint C>
    C putstr(const char* t, C n) noexcept {
        return fits32(n) ? C(wtext(t, int(n), 's')) : C(-1);
    }
    int putstr(const char* t) noexcept { return wtext(t, -1, 's'); }
    template <countint C>
    C putline(const char* t, C n) noexcept {
        return fits32(n) ? C(wtext(t, int(n), 'l')) : C(-1);
    }
    int putline(const char* t) noexcept { return wtext(t, -1, 'l'); }
    template <countint C>
    const char* putstrz(const char* t, C n) noexcept {
        putstr(t, n);
        return t;
    }
    const char* putstrz(const char* t) noexcept {
        putstr(t);
        return t;
    }
    template <countint C>
    const char* putlinez(const char* t, C n) noexcept {
        putline(t, n);
        return t;
    }
    const char* putlinez(const char* t) noexcept {
        putline(t);
        return t;
    }

    // ---- formatted writing (C locale) ----
    // Formats into a 20000-byte work area, appends the tail and writes the
    // whole through write; answers what write answered. A text that does not
    // fit is formatted into a buffer of its exact size instead: never cut.
    int vprintft(const char* fmt, va_list ap, const char* tail) noexcept
        __attribute__((format(printf, 2, 0)));
    int vprintf(const char* fmt, va_list ap) noexcept __attribute__((format(printf, 2, 0)));
    int printf(const char* fmt, ...) noexcept __attribute__((format(printf, 2, 3)));
    int vprintfnl(const char* fmt, va_list ap) noexcept __attribute__((format(printf, 2, 0)));
    int printfnl(const char* fmt, ...) noexcept __attribute__((format(printf, 2, 3)));

    // ---- seeking and position ----
    template <countint P, countint O>
    P seek(P* pos, O offset, int whence) noexcept {
        return store(pos, fits32(offset) ? seek(static_cast<int>(offset), whence) : -1);
    }
    template <countint P, countint O>
    P seekset(P* pos, O off) noexcept {
        return seek(pos, off, 0);
    }
    template <countint P, countint O>
    P seekcur(P* pos, O off) noexcept {
        return seek(pos, off, 1);
    }
    template <countint P, countint O>
    P seekend(P* pos, O off) noexcept {
        return seek(pos, off, 2);
    }
    int seekset(int off) noexcept { return seek(off, 0); }
    int seekcur(int off) noexcept { return seek(off, 1); }
    int seekend(int off) noexcept { return seek(off, 2); }
    int seekend() noexcept { return seek(0, 2); }
    int rewind() noexcept { return seek(0, 0); }
    template <countint P>
    P tell(P* pos) noexcept {
        return store(pos, tell());
    }

    // ---- opening and closing with a result out-value ----
    int fopen(int* res, const char* path, const char* mode) noexcept { return store(res, fopen(path, mode)); }
    int open(int* res, const char* path, int flags) noexcept { return store(res, open(path, flags)); }
    int openspec(int* res, const char* spec) noexcept { return store(res, openspec(spec)); }
    int refopen(const char* path, const char* mode) noexcept {
        close();
        return fopen(path, mode);
    }
    int refopen(int* res, const char* path, const char* mode) noexcept {
        return store(res, refopen(path, mode));
    }
    int reopen(const char* path, int flags) noexcept {
        close();
        return open(path, flags);
    }
    int reopen(int* res, const char* path, int flags) noexcept { return store(res, reopen(path, flags)); }
    int reopenspec(const char* spec) noexcept {
        close();
        return openspec(spec);
    }
    int reopenspec(int* res, const char* spec) noexcept { return store(res, reopenspec(spec)); }

    // ---- commands: accepted and answered with 0, no effect ----
    int ctl(int* res, const char* cmd, ...) noexcept;
    int ctlr(const char* cmd, ...) noexcept;
    long long ctl64(const char* cmd, ...) noexcept;

    // ---- regions, in pieces of at most 8096 bytes ----
    // 0, or -1 at the first seek, read or write that fails (nothing stale is
    // written back after a failure).
    int swap(int first, int second, int length) noexcept;
    int rotate(int first, int second, int third, int length) noexcept;

protected:
    template <class T>
    static T store(T* out, long long v) noexcept {
        if (out) *out = static_cast<T>(v);
        return static_cast<T>(v);
    }
    template <class P, class C>
    static C bad(P* pos, C* count) noexcept {
        if (pos) *pos = -1;
        if (count) *count = -1;
        return -1;
    }
    static int whole(int bytes, int size) noexcept { return (bytes > 0 && size > 0) ? bytes / size : bytes; }
    template <class C>
    C rl(C* count, char* buf, C size, int mode) noexcept {
        int s = fits32(size) ? static_cast<int>(size) : INT_MAX;
        return store(count, readline(nullptr, buf, s, mode));
    }
    static char* z(long long r, char* buf) noexcept { return r < 0 ? nullptr : buf; }
};

}  // namespace cab

// Self-print of a stream; a null stream prints "null". Returns buf.
char* abprint(char* buf, cab::cbase* s, const char* opt) noexcept;
char* abprint(char* buf, cab::cbase* s, char opt) noexcept;
char* abprint(char* buf, cab::cbase* s) noexcept;
// "%d" of the number.
char* intprint(char* buf, int v) noexcept;
// The length and ":" ("~" when negative, nothing when 0), then each byte as
// "%02X", or "null" after the length when there is no data. buf must hold
// 12 + 2 * length bytes.
char* blockprint(char* buf, const void* data, int length) noexcept;
