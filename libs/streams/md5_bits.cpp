// MD5 digest: hex texts, folds, bit arrays and the self-print.
#include "streams/md5.h"

#include <cstdio>
#include <cstring>

#include "textutil/ascii.h"
#include "textutil/clocale.h"

namespace {

// Yields 0 to 15, or -1 for anything else. The terminator also gives -1, and md5fromhex relies on
// that to stop at the end of its text.
int hexval(char ch) noexcept {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// True for a printf format with exactly one conversion of an int (flags and
// a fixed width allowed); "%%" is allowed anywhere.
bool onebyteformat(const char* fmt) noexcept {
    int convs = 0;
    for (const char* p = fmt; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        // For "%%", p already stands on the second percent sign, so the loop's own step moves past
        // the pair.
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9') ++p;
        }
        // The terminator is tested first because strchr would find it in the set. Length
        // modifiers, "*", "%s" and "%n" are refused here, since md5hexf passes exactly one int for
        // the conversion.
        if (!*p || !std::strchr("diouxXc", *p)) return false;
        ++convs;
    }
    return convs == 1;
}

}  // namespace

// Renders into the object's own txt and returns that pointer, so the next rendering overwrites it.
// A null or refused format leaves txt as it was.
char* md5hexf(cmd5* c, const char* fmt) noexcept {
    if (!c) return nullptr;
    if (!fmt || !onebyteformat(fmt)) return c->txt;
    // Each byte's rendering is cut to the room left in the 33-byte text, so
    // a format wider than two characters cannot write past it.
    std::size_t pos = 0;
    for (int i = 0; i < 16 && pos < sizeof c->txt - 1; ++i) {
        char one[64];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        int n = tu::snprintf_c(one, sizeof one, fmt, static_cast<int>(c->dig[i]));
#pragma GCC diagnostic pop
        if (n < 0) break;
        // The length is measured, not taken from n: n counts what an uncut rendering would need
        // and can exceed the buffer. A zero byte under "%c" measures 0 and adds nothing.
        std::size_t len = std::strlen(one);
        std::size_t room = sizeof c->txt - 1 - pos;
        // With "%03d", ten bytes fill 30 places and the eleventh is cut to its first two
        // characters.
        if (len > room) len = room;
        std::memcpy(c->txt + pos, one, len);
        pos += len;
    }
    c->txt[pos] = 0;
    return c->txt;
}

char* md5hexu(cmd5* c) noexcept { return md5hexf(c, "%02X"); }
char* md5hexl(cmd5* c) noexcept { return md5hexf(c, "%02x"); }

// Fills all 16 bytes whatever the text's length. p never passes a character that is not a hex
// digit, so from there on the bytes are 0: "A7F" gives A7, 0F and fourteen zeros.
unsigned char* md5fromhex(unsigned char* bytes16, const char* text) noexcept {
    if (!bytes16) return bytes16;
    const char* p = text ? text : "";
    for (int i = 0; i < 16; ++i) {
        int hi = hexval(*p);
        if (hi < 0) {
            bytes16[i] = 0;
            continue;
        }
        ++p;
        int lo = hexval(*p);
        if (lo < 0) {
            bytes16[i] = static_cast<unsigned char>(hi);
        } else {
            bytes16[i] = static_cast<unsigned char>(hi * 16 + lo);
            ++p;
        }
    }
    return bytes16;
}

// XORs the digest, cut into groups of w bits, into one int. Digest bit 0 is the top bit of the
// first byte but lands in the lowest bit of the result. With w = 40, bit 35 lands in bit 35 % 32 =
// 3.
int md5fold(const cmd5* c, int w) noexcept {
    // A width of 0 or less has no bit positions: 0 rather than a division by
    // zero. Shift amounts are reduced mod 32 so that no shift reaches 32.
    if (!c || w <= 0) return 0;
    std::uint32_t r = 0;
    for (int i = 0; i < 128; ++i)
        if (bittest(c->dig, i)) r ^= 1u << ((i % w) % 32);
    return static_cast<int>(r);
}

int md5foldbits(const cmd5* c, unsigned char* bits, int n) noexcept {
    if (!c || !bits || n <= 0) return -1;
    // Flipping accumulates on what is there, so the n target bits must start at 0. Bits behind n
    // in the last byte keep their values.
    for (int i = 0; i < n; ++i) bitclr(bits, i);
    for (int i = 0; i < 128; ++i)
        if (bittest(c->dig, i)) bitflip(bits, i % n);
    return 0;
}

// Bits count from the top of each byte: n = 10 is byte 1, mask 0x80 >> 2 = 0x20. The result is the
// whole changed byte, or -1 for a null array or negative n; the upper end is the caller's to keep.
int bitclr(unsigned char* bytes, int n) noexcept {
    if (!bytes || n < 0) return -1;
    return bytes[n / 8] = static_cast<unsigned char>(bytes[n / 8] & ~(0x80u >> (n % 8)));
}

int bitset(unsigned char* bytes, int n) noexcept {
    if (!bytes || n < 0) return -1;
    return bytes[n / 8] = static_cast<unsigned char>(bytes[n / 8] | (0x80u >> (n % 8)));
}

int bitflip(unsigned char* bytes, int n) noexcept {
    if (!bytes || n < 0) return -1;
    return bytes[n / 8] = static_cast<unsigned char>(bytes[n / 8] ^ (0x80u >> (n % 8)));
}

int bitput(unsigned char* bytes, int n, int flag) noexcept {
    return flag ? bitset(bytes, n) : bitclr(bytes, n);
}

int bittest(const unsigned char* bytes, int n) noexcept {
    if (!bytes || n < 0) return 0;
    return (bytes[n / 8] & (0x80u >> (n % 8))) ? 1 : 0;
}

// Needs room for n + 1 characters. An n of 0 or less gives an empty text, and null bytes read as
// all '.' through bittest.
char* bitstext(char* buf, const unsigned char* bytes, int n) noexcept {
    if (!buf) return buf;
    int i = 0;
    for (; i < n; ++i) buf[i] = bittest(bytes, i) ? '+' : '.';
    buf[i] = 0;
    return buf;
}

// buf must hold 160 bytes, the size passed to the formatter below.
char* md5print(char* buf, const cmd5* c) noexcept {
    if (!buf) return buf;
    if (!c) {
        std::strcpy(buf, "null");
        return buf;
    }
    static const char kHexu[] = "0123456789ABCDEF";
    char bsum[35];
    const unsigned char* b = c->dig;  // digest and the zero byte behind it
    // The 17th round prints the zero member, so bsum has 34 digits.
    for (int i = 0; i < 17; ++i) {
        unsigned char v = i < 16 ? b[i] : c->zero;
        bsum[2 * i] = kHexu[v >> 4];
        bsum[2 * i + 1] = kHexu[v & 15];
    }
    bsum[34] = 0;
    char csum[34];
    for (int i = 0; i < 33; ++i) {
        unsigned char v = static_cast<unsigned char>(c->txt[i]);
        // Covers all 33 bytes of txt, so its terminator shows as '_' and csum keeps a fixed width.
        csum[i] = (v >= 32 && v < 127) ? static_cast<char>(v) : '_';
    }
    csum[33] = 0;
    tu::snprintf_c(buf, 160, "state %08x:%08x:%08x:%08x n-bits %u:%u, bsum %s, csum %s", c->state[0],
                   c->state[1], c->state[2], c->state[3], c->count[1], c->count[0], bsum, csum);
    return buf;
}
