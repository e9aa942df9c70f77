// ckdf::ckdab: the keyed data file's stream (x-key transform, open levels,
// headers, member copies).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "streams/ckdf.h"
#include "streams/fdio.h"
#include "streams/oflags.h"
#include "textutil/ascii.h"
#include "textutil/clocale.h"

namespace {

// Each step function maps a byte of 0 to 255 to another; dir 101 asks for the inverse. XOR and NOT
// undo themselves and ignore it.
int rk_xor(int b, int arg, int) { return (b ^ arg) & 0xFF; }
// The mask wraps the result: 250 + 10 gives 4, and back, 4 - 10 gives 250.
int rk_add(int b, int arg, int dir) { return (dir == 101 ? b - arg : b + arg) & 0xFF; }
int rk_sub(int b, int arg, int dir) { return (dir == 101 ? b + arg : b - arg) & 0xFF; }
int rk_rot(int b, int arg, int dir) {
    int s = arg & 7;
    // Going back is a left rotation by the rest of the 8 bits. 0x81 by 1 gives 0x03, and 0x03 by 7
    // gives 0x81 again. The outer mask turns 8 into 0 when there is no shift.
    if (dir == 101) s = (8 - s) & 7;
    return ((b << s) | (b >> (8 - s))) & 0xFF;
}
int rk_not(int b, int, int) { return ~b & 0xFF; }
int rk_none(int b, int, int) { return b & 0xFF; }

int hexval(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void put32(unsigned char* p, std::int32_t v) noexcept {
    // Shifting an unsigned value fixes the byte order whatever the host's is: 300 is stored as 2C
    // 01 00 00.
    std::uint32_t u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

std::int32_t get32(const unsigned char* p) noexcept {
    // Gathered unsigned, so that a top byte of 0x80 or more is not shifted into a sign bit.
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

// Reads until n bytes arrived or a read gives nothing; the count read.
int readall(cab::cbase* s, void* buf, int n) noexcept {
    char* p = static_cast<char*>(buf);
    int total = 0;
    while (total < n) {
        int r = s->read(p + total, n - total);
        // End of file and a read error look the same here; callers compare the count with what
        // they asked for.
        if (r <= 0) break;
        total += r;
    }
    return total;
}

}  // namespace

// Starts out dirty, so that the entry table is built on first use.
ckdf::ckdab::ckdab(int handle, int xkey) noexcept
    : cab::cfh(handle, 0, 0), level_(0), rpos_(0), xkey_(xkey & 0xFF), steps_(), nsteps_(0), dirty_(1) {
    path_[0] = 0;
}

ckdf::ckdab::~ckdab() = default;

int ckdf::ckdab::read(void* buf, int n) noexcept {
    int r = cab::cfh::read(buf, n);
    if (r > 0 && xkey_) {
        // Never past the n bytes the caller's buffer holds, whatever the
        // count says (the compiler cannot see the file read's bound).
        const int got = r < n ? r : n;
        unsigned char* p = static_cast<unsigned char*>(buf);
        for (int i = 0; i < got; ++i) p[i] = static_cast<unsigned char>(p[i] ^ xkey_);
    }
    // Counts the bytes moved since the last seek, not the offset in the file, because seek() sets
    // it back to 0.
    if (r > 0) rpos_ += r;
    return r;
}

int ckdf::ckdab::write(const void* data, int n) noexcept {
    if (n < 0 || (!data && n)) return -1;
    const unsigned char* in = static_cast<const unsigned char*>(data);
    // The caller's data is const, so the transform works on a copy, block by block: 4500 bytes go
    // out as 2000, 2000 and 500.
    unsigned char work[2000];
    int total = 0;
    while (total < n) {
        int k = n - total < 2000 ? n - total : 2000;
        for (int i = 0; i < k; ++i) work[i] = static_cast<unsigned char>(in[total + i] ^ xkey_);
        int w = cab::cfh::write(work, k);
        // A short block fails the whole call, but the blocks before it are already in the file.
        if (w != k) return -1;
        total += k;
        rpos_ += k;
    }
    return total;
}

int ckdf::ckdab::seek(int offset, int whence) noexcept {
    rpos_ = 0;
    return cab::cfh::seek(offset, whence);
}

int ckdf::ckdab::transform(int byte, int direction) noexcept {
    if (nsteps_ == 0) return (byte ^ xkey_) & 0xFF;
    int b = byte & 0xFF;
    // To undo a chain, the inverses run from the last step to the first. With steps +1 and xF,
    // 0x10 goes to 0x11 and then 0x1E; back, 0x1E gives 0x11 and then 0x10.
    if (direction == 101) {
        for (int i = nsteps_ - 1; i >= 0; --i)
            b = steps_[i].fn(b, static_cast<int>(steps_[i].arg & 0xFF), 101);
    } else {
        for (int i = 0; i < nsteps_; ++i) b = steps_[i].fn(b, static_cast<int>(steps_[i].arg & 0xFF), 100);
    }
    return b;
}

int ckdf::ckdab::setrkey(const char* text) noexcept {
    nsteps_ = 0;
    if (!text) return 0;
    const char* p = text;
    while (*p && nsteps_ < kRkeySteps) {
        char c = *p++;
        // Digits met here have no step to belong to and are skipped. For the same reason the
        // letters a to f can't name a step.
        if (c == ' ' || c == '\t' || hexval(c) >= 0) continue;
        // An unknown letter keeps rk_none: it takes up one of the 20 places and is listed by
        // print(), but leaves the byte as it is.
        step s{c, rk_none, 0};
        switch (c) {
        case 'x': s.fn = rk_xor; break;
        case '+': s.fn = rk_add; break;
        case '-': s.fn = rk_sub; break;
        case 'r': s.fn = rk_rot; break;
        case 'n': s.fn = rk_not; break;
        default: break;
        }
        // Takes the digits straight after the letter, so "x5A +3" gives XOR with 0x5A, then add 3.
        // transform() uses only the low 8 bits of the argument.
        while (hexval(*p) >= 0) {
            s.arg = s.arg * 16 + static_cast<std::uint32_t>(hexval(*p));
            ++p;
        }
        steps_[nsteps_++] = s;
    }
    return 0;
}

int ckdf::ckdab::setpath(const char* path) noexcept {
    if (!path) path = "";
    std::size_t n = std::strlen(path);
    // A cut path would name another file: refuse it whole.
    if (n >= sizeof path_) return -1;
    std::memcpy(path_, path, n + 1);
    return 0;
}

int ckdf::ckdab::acquire(int offset, int whence) noexcept {
    // The level goes up before the open is tried, so each acquire needs its release, a failed one
    // included.
    if (level_++ == 0) {
        if (cab::cfh::open(path_, cab::of::RDONLY | cab::of::BINARY) != 0) return -1;
    }
    // A nested call shares the handle and moves its position, so the outer user must seek again
    // before going on.
    if (isopen()) seek(offset, whence);
    return 0;
}

int ckdf::ckdab::acquirew(int offset, int whence) noexcept {
    // An already raised level keeps the handle it has; one opened by acquire() stays read-only.
    bool raised = level_++ > 0;
    bool opened = false;
    if (!raised) opened = cab::cfh::open(path_, cab::of::RDWR | cab::of::BINARY) == 0;
    if ((opened || raised) && isopen()) seek(offset, whence);
    // Answers 0 even when the open failed; that shows only in isopen() or in the calls that
    // follow.
    return 0;
}

int ckdf::ckdab::release() noexcept {
    if (level_ > 0 && --level_ == 0) close();
    // Set after plain reads too, since the stream does not record whether its user wrote.
    dirty_ = 1;
    return 0;
}

int ckdf::ckdab::create() noexcept {
    // Uses a handle of its own and leaves the open level and the stream's handle alone.
    int fh = hostopen(path_, cab::of::RDWR | cab::of::CREAT | cab::of::TRUNC | cab::of::BINARY, 0600);
    dirty_ = 1;
    if (fh < 0) return -1;
    ::close(fh);
    return 0;
}

int ckdf::ckdab::puthead(int ksize, int dsize) noexcept {
    // Stays at the current position and only restarts the r-pos count; the caller must already
    // stand where the entry belongs.
    seek(0, 1);
    unsigned char h[8];
    put32(h, ksize);
    put32(h + 4, dsize);
    return write(h, 8) == 8 ? 0 : -1;
}

int ckdf::ckdab::puthead(const char* key, const char* text) noexcept {
    // The added 1 covers the terminator, which puttext() writes as well; sizes and bytes must
    // agree or the next entry can't be found. Key "ab" with text "xyz" gives sizes 3 and 4.
    return puthead(static_cast<int>(std::strlen(key ? key : "")) + 1,
                   static_cast<int>(std::strlen(text ? text : "")) + 1);
}

int ckdf::ckdab::gethead(int* ksize, int* dsize, int offset, int whence) noexcept {
    seek(offset, whence);
    unsigned char a[4], b[4];
    if (readall(this, a, 4) != 4) return -1;
    if (readall(this, b, 4) != 4) return -1;
    int k = get32(a), d = get32(b);
    // A negative size leaves the caller's variable as it was while the call still returns 0, so
    // presetting it to -1 tells the two cases apart.
    if (ksize && k >= 0) *ksize = k;
    if (dsize && d >= 0) *dsize = d;
    return 0;
}

int ckdf::ckdab::puttext(const char* text) noexcept {
    if (!text) text = "";
    seek(0, 1);
    int n = static_cast<int>(std::strlen(text)) + 1;
    return write(text, n) == n ? 0 : -1;
}

int ckdf::ckdab::putfd(int src, int n) noexcept {
    char buf[512];
    int left = n;
    while (left > 0) {
        int want = left < 512 ? left : 512;
        ssize_t r;
        do {
            r = ::read(src, buf, static_cast<std::size_t>(want));
        } while (r < 0 && errno == EINTR);
        // The source ended before n bytes. What was copied so far stays in the container; cutting
        // it back is up to the caller.
        if (r <= 0) return -1;
        if (write(buf, static_cast<int>(r)) != r) return -1;
        left -= static_cast<int>(r);
    }
    return 0;
}

int ckdf::ckdab::putfile(const char* path) noexcept {
    int src = path ? hostopen(path, cab::of::RDONLY | cab::of::BINARY, 0) : -1;
    if (src < 0) return -1;
    struct stat st;
    int rc = -1;
    // Sized through the open handle, so the size belongs to the very file being copied. The limit
    // keeps it within an int.
    if (::fstat(src, &st) == 0 && st.st_size <= 0x7FFFFFFF) {
        seek(0, 1);
        rc = putfd(src, static_cast<int>(st.st_size));
    }
    ::close(src);
    return rc;
}

int ckdf::ckdab::readat(void* dst, int n, int offset, int whence, int* got) noexcept {
    if (got) *got = 0;
    int rc = acquire(offset, whence);
    if (rc != 0) {
        // A failed acquire has raised the level all the same.
        release();
        return rc;
    }
    int have = 0;
    if (n > 0 && dst) {
        have = readall(this, dst, n);
    }
    release();
    if (got) *got = have;
    // With n of 0 or less the call only tests that the file can be opened.
    return (n <= 0 || have == n) ? 0 : -1;
}

int ckdf::ckdab::extractto(std::FILE* f, int n, int offset, int whence, const char* def) noexcept {
    if (!f) return -1;
    // A negative size stands for a missing member, and the container is not opened at all.
    if (n < 0) {
        const char* t = def ? def : "";
        std::size_t len = std::strlen(t);
        return std::fwrite(t, 1, len, f) == len ? 0 : -1;
    }
    if (acquire(offset, whence) != 0) {
        release();
        return -1;
    }
    int rc = 0;
    char buf[200];
    int left = n;
    while (left > 0) {
        int want = left < 200 ? left : 200;
        int r = read(buf, want);
        if (r <= 0) {
            // The member ended early; what was already written to f remains there.
            rc = -1;
            break;
        }
        if (std::fwrite(buf, 1, static_cast<std::size_t>(r), f) != static_cast<std::size_t>(r)) {
            rc = -1;
            break;
        }
        left -= r;
    }
    release();
    return rc;
}

int ckdf::ckdab::extract(const char* target, int n, int offset, int whence, const char* def) noexcept {
    std::FILE* f = nullptr;
    // The target is opened before the member is read, so it is emptied even when the copy then
    // fails.
    if (!fdredir(&f, target, "wb")) return -1;
    int rc = extractto(f, n, offset, whence, def);
    // Buffered data may fail only when it reaches the disk, so it is flushed while the result can
    // still change.
    if (std::fflush(f) != 0) rc = -1;
    fdclose(&f);
    return rc;
}

char* ckdf::ckdab::print(char* buf, const char*) noexcept {
    // A step needs at most 9 characters, its letter and 8 hexadecimal digits, so 12 for each
    // leaves room to spare.
    char rk[kRkeySteps * 12 + 1];
    int pos = 0;
    rk[0] = 0;
    for (int i = 0; i < nsteps_; ++i) {
        int w = steps_[i].arg
                    ? tu::snprintf_c(rk + pos, sizeof rk - static_cast<std::size_t>(pos), "%c%X",
                                     steps_[i].ch, steps_[i].arg)
                    : tu::snprintf_c(rk + pos, sizeof rk - static_cast<std::size_t>(pos), "%c", steps_[i].ch);
        if (w > 0) pos += w;
    }
    // As the file's listing has always shown it: "dirty" for a flag of 1,
    // "DIRTY" for 0.
    tu::snprintf_c(buf, 1300, "{ path %s, open-level %d, r-pos %d, %s, x-key %02X, r-key %s }", path_, level_,
                   static_cast<int>(rpos_), dirty_ == 1 ? "dirty" : "DIRTY", xkey_ & 0xFF, rk);
    return buf;
}
