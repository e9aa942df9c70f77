// MD5 digest (RFC 1321): init, update, final and the one-shot forms.
#include "streams/md5.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "streams/oflags.h"

namespace {

// s must be from 1 to 31, since a shift by 32 is undefined; the steps below use 4 to 23.
inline std::uint32_t rotl(std::uint32_t x, int s) noexcept { return (x << s) | (x >> (32 - s)); }

inline std::uint32_t le32(const unsigned char* p) noexcept {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::uint32_t v;
    // Copied rather than read through a cast pointer, because md5update passes the caller's bytes
    // directly and they may not be aligned.
    std::memcpy(&v, p, 4);
    return v;
#else
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
#endif
}

// Stores the low byte first on any host, as MD5 requires for both the length and the digest.
inline void put32(unsigned char* p, std::uint32_t v) noexcept {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

// F and G in forms with one operation less than the textbook ones (same
// values): F picks y where x is set, else z; G picks x where z is set, else y.
#define MD5_F(x, y, z) ((z) ^ ((x) & ((y) ^ (z))))
#define MD5_G(x, y, z) ((y) ^ ((z) & ((x) ^ (y))))
#define MD5_H(x, y, z) ((x) ^ (y) ^ (z))
#define MD5_I(x, y, z) ((y) ^ ((x) | ~(z)))
// Expands to two statements, so it must not be the body of an if or a loop without braces.
// Additions wrap modulo 2^32, which the algorithm relies on.
#define MD5_STEP(f, a, b, c, d, x, s, ac) \
    a += f(b, c, d) + (x) + (ac);         \
    a = rotl(a, s) + (b)

// Mixes exactly 64 bytes at blk into st. It works on copies of the four state words, since their
// old values are needed again at the end.
void md5transform(std::uint32_t st[4], const unsigned char* blk) noexcept {
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = le32(blk + 4 * i);
    std::uint32_t a = st[0], b = st[1], c = st[2], d = st[3];

    // Round one takes the words in order. Each step changes only its first argument, so the
    // argument names rotate from line to line instead of the values being moved.
    MD5_STEP(MD5_F, a, b, c, d, x[0], 7, 0xd76aa478u);
    MD5_STEP(MD5_F, d, a, b, c, x[1], 12, 0xe8c7b756u);
    MD5_STEP(MD5_F, c, d, a, b, x[2], 17, 0x242070dbu);
    MD5_STEP(MD5_F, b, c, d, a, x[3], 22, 0xc1bdceeeu);
    MD5_STEP(MD5_F, a, b, c, d, x[4], 7, 0xf57c0fafu);
    MD5_STEP(MD5_F, d, a, b, c, x[5], 12, 0x4787c62au);
    MD5_STEP(MD5_F, c, d, a, b, x[6], 17, 0xa8304613u);
    MD5_STEP(MD5_F, b, c, d, a, x[7], 22, 0xfd469501u);
    MD5_STEP(MD5_F, a, b, c, d, x[8], 7, 0x698098d8u);
    MD5_STEP(MD5_F, d, a, b, c, x[9], 12, 0x8b44f7afu);
    MD5_STEP(MD5_F, c, d, a, b, x[10], 17, 0xffff5bb1u);
    MD5_STEP(MD5_F, b, c, d, a, x[11], 22, 0x895cd7beu);
    MD5_STEP(MD5_F, a, b, c, d, x[12], 7, 0x6b901122u);
    MD5_STEP(MD5_F, d, a, b, c, x[13], 12, 0xfd987193u);
    MD5_STEP(MD5_F, c, d, a, b, x[14], 17, 0xa679438eu);
    MD5_STEP(MD5_F, b, c, d, a, x[15], 22, 0x49b40821u);

    // Round two takes word (1 + 5i) mod 16 at step i: 1, 6, 11, 0 and so on.
    MD5_STEP(MD5_G, a, b, c, d, x[1], 5, 0xf61e2562u);
    MD5_STEP(MD5_G, d, a, b, c, x[6], 9, 0xc040b340u);
    MD5_STEP(MD5_G, c, d, a, b, x[11], 14, 0x265e5a51u);
    MD5_STEP(MD5_G, b, c, d, a, x[0], 20, 0xe9b6c7aau);
    MD5_STEP(MD5_G, a, b, c, d, x[5], 5, 0xd62f105du);
    MD5_STEP(MD5_G, d, a, b, c, x[10], 9, 0x02441453u);
    MD5_STEP(MD5_G, c, d, a, b, x[15], 14, 0xd8a1e681u);
    MD5_STEP(MD5_G, b, c, d, a, x[4], 20, 0xe7d3fbc8u);
    MD5_STEP(MD5_G, a, b, c, d, x[9], 5, 0x21e1cde6u);
    MD5_STEP(MD5_G, d, a, b, c, x[14], 9, 0xc33707d6u);
    MD5_STEP(MD5_G, c, d, a, b, x[3], 14, 0xf4d50d87u);
    MD5_STEP(MD5_G, b, c, d, a, x[8], 20, 0x455a14edu);
    MD5_STEP(MD5_G, a, b, c, d, x[13], 5, 0xa9e3e905u);
    MD5_STEP(MD5_G, d, a, b, c, x[2], 9, 0xfcefa3f8u);
    MD5_STEP(MD5_G, c, d, a, b, x[7], 14, 0x676f02d9u);
    MD5_STEP(MD5_G, b, c, d, a, x[12], 20, 0x8d2a4c8au);

    // Round three takes word (5 + 3i) mod 16: 5, 8, 11, 14, 1 and so on.
    MD5_STEP(MD5_H, a, b, c, d, x[5], 4, 0xfffa3942u);
    MD5_STEP(MD5_H, d, a, b, c, x[8], 11, 0x8771f681u);
    MD5_STEP(MD5_H, c, d, a, b, x[11], 16, 0x6d9d6122u);
    MD5_STEP(MD5_H, b, c, d, a, x[14], 23, 0xfde5380cu);
    MD5_STEP(MD5_H, a, b, c, d, x[1], 4, 0xa4beea44u);
    MD5_STEP(MD5_H, d, a, b, c, x[4], 11, 0x4bdecfa9u);
    MD5_STEP(MD5_H, c, d, a, b, x[7], 16, 0xf6bb4b60u);
    MD5_STEP(MD5_H, b, c, d, a, x[10], 23, 0xbebfbc70u);
    MD5_STEP(MD5_H, a, b, c, d, x[13], 4, 0x289b7ec6u);
    MD5_STEP(MD5_H, d, a, b, c, x[0], 11, 0xeaa127fau);
    MD5_STEP(MD5_H, c, d, a, b, x[3], 16, 0xd4ef3085u);
    MD5_STEP(MD5_H, b, c, d, a, x[6], 23, 0x04881d05u);
    MD5_STEP(MD5_H, a, b, c, d, x[9], 4, 0xd9d4d039u);
    MD5_STEP(MD5_H, d, a, b, c, x[12], 11, 0xe6db99e5u);
    MD5_STEP(MD5_H, c, d, a, b, x[15], 16, 0x1fa27cf8u);
    MD5_STEP(MD5_H, b, c, d, a, x[2], 23, 0xc4ac5665u);

    // Round four takes word 7i mod 16: 0, 7, 14, 5 and so on.
    MD5_STEP(MD5_I, a, b, c, d, x[0], 6, 0xf4292244u);
    MD5_STEP(MD5_I, d, a, b, c, x[7], 10, 0x432aff97u);
    MD5_STEP(MD5_I, c, d, a, b, x[14], 15, 0xab9423a7u);
    MD5_STEP(MD5_I, b, c, d, a, x[5], 21, 0xfc93a039u);
    MD5_STEP(MD5_I, a, b, c, d, x[12], 6, 0x655b59c3u);
    MD5_STEP(MD5_I, d, a, b, c, x[3], 10, 0x8f0ccc92u);
    MD5_STEP(MD5_I, c, d, a, b, x[10], 15, 0xffeff47du);
    MD5_STEP(MD5_I, b, c, d, a, x[1], 21, 0x85845dd1u);
    MD5_STEP(MD5_I, a, b, c, d, x[8], 6, 0x6fa87e4fu);
    MD5_STEP(MD5_I, d, a, b, c, x[15], 10, 0xfe2ce6e0u);
    MD5_STEP(MD5_I, c, d, a, b, x[6], 15, 0xa3014314u);
    MD5_STEP(MD5_I, b, c, d, a, x[13], 21, 0x4e0811a1u);
    MD5_STEP(MD5_I, a, b, c, d, x[4], 6, 0xf7537e82u);
    MD5_STEP(MD5_I, d, a, b, c, x[11], 10, 0xbd3af235u);
    MD5_STEP(MD5_I, c, d, a, b, x[2], 15, 0x2ad7d2bbu);
    MD5_STEP(MD5_I, b, c, d, a, x[9], 21, 0xeb86d391u);

    // Adding to the earlier state, rather than replacing it, chains this block to the ones before
    // it.
    st[0] += a;
    st[1] += b;
    st[2] += c;
    st[3] += d;
}

const char kHexl[] = "0123456789abcdef";

// Feeds a whole file from its current position in large reads: a whole-file
// digest costs the compression and few system calls. Falls back to the
// chunked reader when the buffer cannot be had.
void feedall(cmd5* c, int fh) noexcept {
    // 262144 bytes, taken from the heap rather than the stack; a read of this size also fits the
    // int that md5update takes.
    constexpr std::size_t kBig = std::size_t{1} << 18;
    std::unique_ptr<unsigned char[]> buf(new (std::nothrow) unsigned char[kBig]);
    if (!buf) {
        // Whence -1 leaves the handle where it is, and size -1 reads to the end.
        md5updatefd(c, fh, 0, -1, -1);
        return;
    }
    for (;;) {
        ssize_t r;
        do {
            r = ::read(fh, buf.get(), kBig);
        } while (r < 0 && errno == EINTR);
        if (r <= 0) break;
        md5update(c, buf.get(), static_cast<int>(r));
    }
}

}  // namespace

// Starts a new message with the initial state that RFC 1321 prescribes. md5final does not reset
// the context, so this must run before it is used for another message. block needs no clearing,
// because a zero count marks it as empty.
int md5init(cmd5* c) noexcept {
    if (!c) return -1;
    c->state[0] = 0x67452301u;
    c->state[1] = 0xefcdab89u;
    c->state[2] = 0x98badcfeu;
    c->state[3] = 0x10325476u;
    c->count[0] = c->count[1] = 0;
    std::memset(c->dig, 0, sizeof c->dig);
    c->zero = 0;
    std::memset(c->txt, 0, sizeof c->txt);
    return 0;
}

// Tops up a partly filled block first, then compresses whole blocks straight from the caller's
// memory, and keeps the tail in block for the next call. How the input is split over calls
// therefore does not change the digest.
int md5update(cmd5* c, const void* bytes, int n) noexcept {
    if (!c || !bytes || n <= 0) return 0;
    const unsigned char* in = static_cast<const unsigned char*>(bytes);
    // The number of bytes waiting in block follows from the bit count: 560 bits are 70 bytes, so
    // one block is done and 6 bytes wait.
    unsigned used = (c->count[0] >> 3) & 63u;
    std::uint32_t bits = static_cast<std::uint32_t>(n) << 3;
    c->count[0] += bits;
    // An unsigned sum smaller than what was added has wrapped, so a carry goes to the high word.
    if (c->count[0] < bits) ++c->count[1];
    // These are the top bits that the shift by 3 lost. For n = 536870912, bits is 0 and the high
    // word gains 1.
    c->count[1] += static_cast<std::uint32_t>(n) >> 29;
    std::size_t len = static_cast<std::size_t>(n);
    if (used) {
        std::size_t room = 64 - used;
        // Input that exactly fills the block goes on to be compressed, so block never holds 64
        // waiting bytes between calls.
        if (len < room) {
            std::memcpy(c->block + used, in, len);
            return 0;
        }
        std::memcpy(c->block + used, in, room);
        md5transform(c->state, c->block);
        in += room;
        len -= room;
    }
    while (len >= 64) {
        md5transform(c->state, in);
        in += 64;
        len -= 64;
    }
    // Nothing is waiting in block at this point, so the tail goes to its start.
    if (len) std::memcpy(c->block, in, len);
    return 0;
}

int md5updatest(cmd5* c, const char* text) noexcept {
    if (!text) return 0;
    return md5update(c, text, static_cast<int>(std::strlen(text)));
}

int md5updatefd(cmd5* c, int fh, int offset, int whence, int size) noexcept {
    if (!c) return 0;
    if (fh != -1 && whence >= 0 && whence <= 2) ::lseek(fh, offset, whence);
    if (fh < 0) return 0;
    unsigned char buf[10240];
    // Wider than int because it keeps falling below zero when a negative size reads to the end of
    // a long input.
    long long left = size;
    while (size < 0 || left > 0) {
        std::size_t want = sizeof buf;
        // The last read is cut so that the handle is not moved past the requested region: size
        // 25000 asks for 10240, 10240 and 4520 bytes when reads come back full.
        if (size >= 0 && left < static_cast<long long>(want)) want = static_cast<std::size_t>(left);
        ssize_t r;
        do {
            r = ::read(fh, buf, want);
        } while (r < 0 && errno == EINTR);
        if (r <= 0) break;
        md5update(c, buf, static_cast<int>(r));
        left -= r;
    }
    return 0;
}

// Appends the 0x80 byte, zeros and the 8-byte message length, then stores the state as the digest.
// The padding goes through md5update and changes state and count, so a second call without md5init
// gives a different digest.
int md5final(cmd5* c) noexcept {
    if (!c) return -1;
    unsigned char len[8];
    // Saved before padding, because feeding the pad raises the count and the length must cover the
    // message alone.
    put32(len, c->count[0]);
    put32(len + 4, c->count[1]);
    unsigned used = (c->count[0] >> 3) & 63u;
    // Pads to 56 bytes modulo 64, leaving room for the length, and adds at least one byte. With 3
    // bytes waiting it adds 53; with 56 it adds 64, the whole pad array, and the length ends a
    // second block.
    unsigned padn = used < 56 ? 56 - used : 120 - used;
    static const unsigned char pad[64] = {0x80};
    md5update(c, pad, static_cast<int>(padn));
    // These 8 bytes complete a block, so the state is final before it is copied out.
    md5update(c, len, 8);
    for (int i = 0; i < 4; ++i) put32(c->dig + 4 * i, c->state[i]);
    c->zero = 0;
    md5tohex(c->txt, c->dig);
    return 0;
}

char* md5tohex(char* buf, const unsigned char* bytes16) noexcept {
    if (!buf) return buf;
    for (int i = 0; i < 16; ++i) {
        // High half first, so byte 0x3f becomes "3f".
        buf[2 * i] = kHexl[bytes16[i] >> 4];
        buf[2 * i + 1] = kHexl[bytes16[i] & 15];
    }
    buf[32] = 0;
    return buf;
}

// The context's constructor has already run md5init. Null bytes or n <= 0 feed nothing and give
// the digest of an empty message.
char* md5data(char* dst, const void* bytes, int n) noexcept {
    cmd5 c;
    md5update(&c, bytes, n);
    md5final(&c);
    if (dst) std::memcpy(dst, c.txt, 33);
    return dst;
}

char* md5st(char* dst, const char* text) noexcept {
    return md5data(dst, text, text ? static_cast<int>(std::strlen(text)) : 0);
}

// The empty text on a failed open tells it apart from an empty file, which still gets a full
// 32-character digest.
char* md5file(char* dst, const char* path) noexcept {
    int fh = path ? hostopen(path, cab::of::RDONLY | cab::of::BINARY, 0) : -1;
    if (fh < 0) {
        if (dst) dst[0] = 0;
        return dst;
    }
    cmd5 c;
    feedall(&c, fh);
    ::close(fh);
    md5final(&c);
    if (dst) std::memcpy(dst, c.txt, 33);
    return dst;
}

// Starts afresh, dropping whatever was fed before. The result points into the context, so it lasts
// no longer than the context and is overwritten by the next digest.
char* cmd5::data(const void* bytes, int n) noexcept {
    md5init(this);
    md5update(this, bytes, n);
    md5final(this);
    return txt;
}

char* cmd5::datast(const char* text) noexcept {
    return data(text, text ? static_cast<int>(std::strlen(text)) : 0);
}

char* cmd5::file(const char* path) noexcept {
    // Runs before the open, so even a failed open discards the earlier input and digest.
    md5init(this);
    int fh = path ? hostopen(path, cab::of::RDONLY | cab::of::BINARY, 0) : -1;
    if (fh < 0) return txt;  // init left the text empty
    feedall(this, fh);
    ::close(fh);
    md5final(this);
    return txt;
}
