#pragma once
// MD5 message digests (RFC 1321) of byte blocks, texts, regions of open
// file handles and whole files, written as 32 hexadecimal characters; bit
// arrays and two ways of folding the 128 digest bits into a shorter value.
//
// Every operation exists as a plain function over the context and as a
// member of the context. Bit arrays: bit n lies in byte n / 8 under the mask
// 0x80 >> (n % 8), so bit 0 is the high bit of byte 0.
#include <cstddef>
#include <cstdint>

struct cmd5;

int md5init(cmd5* c) noexcept;
int md5update(cmd5* c, const void* bytes, int n) noexcept;
// Feeds the text without its terminator; a null text feeds nothing.
int md5updatest(cmd5* c, const char* text) noexcept;
// When fh is not -1 and whence is 0, 1 or 2, first moves the handle to
// (offset, whence). Then reads in chunks of at most 10240 bytes and feeds
// them until size bytes were fed or a read gives 0 or less; a negative size
// reads to the end.
int md5updatefd(cmd5* c, int fh, int offset, int whence, int size) noexcept;
// Pads, stores the digest and writes the lower-case text.
int md5final(cmd5* c) noexcept;
// Rewrites the text from the digest with a one-byte printf format such as
// "%02X". The format must hold exactly one conversion of an int (d i o u x
// X c, with flags and a width but no '*'); any other format leaves the text
// unchanged. The text never grows beyond its 33 bytes: a wider format is cut.
char* md5hexf(cmd5* c, const char* fmt) noexcept;
char* md5hexu(cmd5* c) noexcept;
char* md5hexl(cmd5* c) noexcept;
// One-shot digests into a destination of at least 33 bytes.
char* md5data(char* dst, const void* bytes, int n) noexcept;
char* md5st(char* dst, const char* text) noexcept;
// The digest text of the whole file, "" when it cannot be opened. dst may be
// null (the result is then lost); returns dst.
char* md5file(char* dst, const char* path) noexcept;
// 32 lower-case hexadecimal characters and a terminator (buf: 33 bytes).
char* md5tohex(char* buf, const unsigned char* bytes16) noexcept;
// 16 bytes, each from up to two hexadecimal digits; a byte whose first
// character is not a hexadecimal digit is 0 and consumes nothing.
unsigned char* md5fromhex(unsigned char* bytes16, const char* text) noexcept;
// XOR of 1 << ((i mod w) mod 32) over the set digest bits i; 0 for w <= 0.
int md5fold(const cmd5* c, int w) noexcept;
// Clears bits 0..n-1 of bits, then inverts bit (i mod n) for every set
// digest bit i; -1 for a null array or n <= 0.
int md5foldbits(const cmd5* c, unsigned char* bits, int n) noexcept;
// "state %08x:%08x:%08x:%08x n-bits %lu:%lu, bsum %s, csum %s"; buf must
// hold 160 bytes.
char* md5print(char* buf, const cmd5* c) noexcept;

// Bit arrays. Each answers the new value of the byte that holds bit n.
int bitclr(unsigned char* bytes, int n) noexcept;
int bitset(unsigned char* bytes, int n) noexcept;
int bitflip(unsigned char* bytes, int n) noexcept;
int bitput(unsigned char* bytes, int n, int flag) noexcept;
int bittest(const unsigned char* bytes, int n) noexcept;
// n characters, '+' for a set bit and '.' for a clear one, and a terminator.
char* bitstext(char* buf, const unsigned char* bytes, int n) noexcept;

// The context: a plain record in this order.
struct cmd5 {
    std::uint32_t state[4];   // A, B, C, D
    std::uint32_t count[2];   // bits fed: low word, high word
    unsigned char block[64];  // input not yet compressed
    unsigned char dig[16];    // the digest, filled by final
    unsigned char zero;       // always 0
    char txt[33];             // the digest as hexadecimal text

    cmd5() noexcept { md5init(this); }
    ~cmd5() = default;

    int init() noexcept { return md5init(this); }
    int update(const void* bytes, int n) noexcept { return md5update(this, bytes, n); }
    int updatest(const char* text) noexcept { return md5updatest(this, text); }
    int updatefd(int fh, int offset, int whence, int size) noexcept {
        return md5updatefd(this, fh, offset, whence, size);
    }
    // From the handle's current position to its end.
    int updatefdall(int fh) noexcept { return md5updatefd(this, fh, 0, -1, -1); }
    int final() noexcept { return md5final(this); }
    char* hexf(const char* fmt) noexcept { return md5hexf(this, fmt); }
    char* hexu() noexcept { return md5hexu(this); }
    char* hexl() noexcept { return md5hexl(this); }
    unsigned char* digest() noexcept { return dig; }
    char* text() noexcept { return txt; }
    // One-shot digests into the context's own text.
    char* data(const void* bytes, int n) noexcept;
    char* datast(const char* text) noexcept;
    char* file(const char* path) noexcept;
    int fold(int w) const noexcept { return md5fold(this, w); }
    int fold31() const noexcept { return md5fold(this, 31); }
    int fold32() const noexcept { return md5fold(this, 32); }
    int foldbits(unsigned char* bits, int n) const noexcept { return md5foldbits(this, bits, n); }
    int bitclr(int n) noexcept { return ::bitclr(dig, n); }
    int bitset(int n) noexcept { return ::bitset(dig, n); }
    int bitflip(int n) noexcept { return ::bitflip(dig, n); }
    int bitput(int n, int flag) noexcept { return ::bitput(dig, n, flag); }
    int bittest(int n) const noexcept { return ::bittest(dig, n); }
    char* bitstext(char* buf, int n) const noexcept { return ::bitstext(buf, dig, n); }
    char* print(char* buf) const noexcept { return md5print(buf, this); }
};
