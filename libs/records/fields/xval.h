#pragma once
// Extension values: 24-byte tagged values that, beyond the kinds of the
// value store, carry texts of 2-byte and 4-byte characters and memory
// blocks, either outside a vector (direct forms 'S' 'U' 'W' 'M') or inside a
// vector's own heap (indirect forms 's' 'u' 'w' 'm', whose value is the
// heap position). They exist only in memory.
//
// Layout (native little-endian): tag (signed char) at 0, a byte at 1, a
// short at 2 and an int at 4 (carried along unchanged, 0 when built), the
// 8-byte value at 8 (int32, address or double), n at 16 (element count of
// texts and blocks), e at 20 (element size).
//
// chfv::cmbase is a field vector that lives entirely inside one block given
// by its owner (header included); chfvextv::cmb is such a vector of
// extension values, with its counts in the block's first 8 bytes.
#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "fields/fv.h"

struct xval {
    signed char tag;
    unsigned char b1;
    std::int16_t s2;
    std::int32_t i4;
    union {
        std::int32_t i;
        double r;
        const void* p;
        unsigned char raw[8];
    } v;
    std::int32_t n;
    std::int32_t e;
};
static_assert(sizeof(xval) == 24);
static_assert(offsetof(xval, v) == 8 && offsetof(xval, n) == 16 && offsetof(xval, e) == 20);

// Size of the view work area of xvvis/visf (texts of at most 19,999 bytes).
inline constexpr int kXvArea = 20000;
// Data bytes that the library's temporary cell values (2,000 bytes, see
// crcs::tmpval) hold behind the 24-byte value: what the plain get assumes.
inline constexpr int kXvGetData = 2000 - 24;

// ---- the kind table ----------------------------------------------------------
struct xvkind_t {
    std::int32_t code;
    std::int32_t len;
    const char* name;
};
// The sixteen kinds in table order, then an entry with code -1.
extern const xvkind_t xvkinds[17];

// Reads a kind name at the start of text after blanks and tabs, ignoring
// letter case, as a prefix match in table order ("STX" is "st"). The code,
// or -1 (then *rest stays at text). code and rest may be null.
int xvscan(int* code, const char* text, const char** rest) noexcept;
int xvscanc(char* code, const char* text, const char** rest) noexcept;
int xvscan(int* code, const char* text) noexcept;
int xvscanc(char* code, const char* text) noexcept;
int xvcode(const char* text) noexcept;
// The kind's name, or null outside the table.
const char* xvname(int code) noexcept;
const char* xvnamec(char code) noexcept;

// Zeroes the 24 bytes (nothing for null); returns v.
xval* xvzero(xval* v) noexcept;
// Builds a value from a letter and the C values behind it: 'M' address,
// int n, int e; 'A' 'F' 'S' 'U' 'W' an address; 'D' 'E' 'N' an int; 'R' a
// double; 'X' '~' nothing. 0; any other letter makes an 'E' 0 and -1.
int xvmake(xval* v, int letter, va_list* args) noexcept;
int xvmakef(xval* v, int letter, ...) noexcept;
// -1, 0 or 1; different tags compare 0.
int xvcmp(const xval* a, const xval* b) noexcept;

// Text with a kind prefix ("sn:5", "st:ab_", "sr:2.5000" ...), cut to
// size-1 characters; "null" for a null value. Returns buf.
char* xvvis(char* buf, int size, const xval* v, const char* extra) noexcept;
inline char* xvvis(char* buf, int size, const xval* v) noexcept { return xvvis(buf, size, v, ""); }
template <std::size_t N>
char* xvvis(char (&buf)[N], const xval* v) noexcept {
    return xvvis(buf, static_cast<int>(N), v, "");
}

// A printable view of a text's bytes, terminator included (each byte that
// is not printable shows as "_"); "null" for a null text. Cut to size-1.
char* xvshow(char* buf, int size, const char* text) noexcept;
char* xvshow16(char* buf, int size, const char16_t* text) noexcept;
char* xvshow32(char* buf, int size, const std::int32_t* text) noexcept;
// The same view of n bytes.
char* xvshowbytes(char* buf, int size, const void* bytes, int n) noexcept;
template <std::size_t N>
char* xvshow(char (&buf)[N], const char* text) noexcept {
    return xvshow(buf, static_cast<int>(N), text);
}

namespace chfv {

// A field vector inside one block: element i at block + hmuse + i x fes,
// heap position p at block + size - p x ves (the heap grows down).
class cmbase : public cbase {
public:
    cmbase(void* block, int size) noexcept
        : block_(static_cast<unsigned char*>(block)), size_(block && size > 0 ? size : 0) {}
    ~cmbase() override = default;

    int inblock() noexcept override { return 1; }
    int reset(int index) noexcept override;
    int copy(int dst, int src) noexcept override;
    int move(int dst, int src) noexcept override;
    int room(int morefixed, int morevariable) noexcept override;
    int swap(int a, int b, int count) noexcept override;
    int rotate(int a, int b, int c, int count) noexcept override;
    // style "packed": "{ %s:%d/%d %d:%d:%d %d:%d:%d %d:%d:%d }", else
    // "{ mb %s:%d/%d, nel %d:%d:%d, es %d:%d:%d, muse %d:%d:%d }".
    char* visdim(char* buf, const char* style) noexcept override;
    using cbase::visdim;

    unsigned char* blockaddr() const noexcept { return block_; }
    int blocksize() const noexcept { return size_; }

protected:
    unsigned char* elemat(int index) noexcept {
        return block_ + hmuse() + static_cast<std::int64_t>(index) * fes();
    }
    unsigned char* heapat(std::int64_t pos) noexcept { return block_ + size_ - pos * ves(); }
    bool inrange(int a, int count) noexcept {
        return a >= 0 && count >= 0 && static_cast<std::int64_t>(a) + count <= fnel();
    }

    unsigned char* block_;
    int size_;
};

}  // namespace chfv

namespace chfvextv {

// A vector of extension values inside a block: header of 24 bytes (fnel
// int32 at 0, vnel int32 at 4), elements of 24 bytes from offset 24, a
// byte heap growing down from the block end. Construction zeroes the two
// counts; the heap is append-only.
class cmb : public chfv::cmbase {
public:
    cmb(void* block, int size) noexcept;
    ~cmb() override = default;

    int hnel() noexcept override { return 1; }
    int hes() noexcept override { return 24; }
    int fnel() noexcept override;
    int fes() noexcept override { return 24; }
    int vnel() noexcept override;
    int ves() noexcept override { return 1; }

    // A zeroed 'X' value when storage holds 24 bytes; 0 (-1 when too small).
    int initval(void* storage, int size) noexcept override;
    int finival(void* storage, int size) noexcept override;
    // Heap forms come out as direct forms whose data is copied right after
    // the 24 bytes of out; this form assumes kXvGetData bytes there.
    int get(void* out, int index) noexcept override;
    // The sized form: -1 (out untouched) when the data needs more than
    // capacity bytes or does not lie inside the heap.
    int get(xval* out, int index, int capacity) noexcept;
    int set(int index, const void* in) noexcept override;
    int setk(int index, int letter, va_list* args) noexcept override;
    int reset(int index) noexcept override;
    int initel(int index) noexcept override;
    int finiel(int index) noexcept override;
    // The element's text without a kind prefix (element: a stored value to
    // show in place of element index, may be null). buf holds kXvArea bytes.
    char* visf(char* buf, int index, const void* element, const char* extra) noexcept override;

private:
    void setcount(int at, std::int32_t v) noexcept;
    std::int32_t count(int at) const noexcept;
};

}  // namespace chfvextv
