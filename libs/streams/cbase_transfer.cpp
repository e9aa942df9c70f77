// Front-ends of cab::cbase: in-place reads, chunked transfers, items,
// single bytes and commands.
#include <cstring>

#include "streams/cbase.h"

namespace cab {

// Builds line-free bulk transfers, item counts, single bytes and commands on top of the stream's
// own getp, read, write and seek. readn and writen split a transfer into pieces; the item calls
// turn items into bytes, run those, and convert the result back through whole. appendn seeks to
// the end first and then hands over to writen. getpread prefers in-place memory and falls back to
// read when getp answers a negative count.
int cbase::getpread(char** p, void* buf, int n) noexcept {
    char* inplace = nullptr;
    int avail = getp(&inplace, n);
    if (p) {
        if (buf) {
            if (avail >= 0) {
                *p = inplace;
                return avail;
            }
            *p = static_cast<char*>(buf);
            return read(buf, n);
        }
        *p = avail >= 0 ? inplace : nullptr;
        return avail;
    }
    if (buf) {
        if (avail >= 0) {
            // memmove, since buf may overlap the memory that getp exposed.
            if (avail > 0 && inplace) std::memmove(buf, inplace, static_cast<std::size_t>(avail));
            return avail;
        }
        return read(buf, n);
    }
    // With no place to put pointer or bytes, only a full n counts as success; a shorter run
    // answers -1.
    return avail == n ? n : -1;
}

namespace {
constexpr int kDefaultChunk = 65536;
}

int cbase::readn(int* count, void* buf, int n, int chunk) noexcept {
    if (chunk < 1) chunk = kDefaultChunk;
    // An n of at most one chunk, zero and negative included, goes to read whole, so its result
    // comes back unaltered.
    if (chunk >= n) return store(count, read(buf, n));
    char* p = static_cast<char*>(buf);
    int total = 0;
    for (int left = n; left > 0;) {
        int piece = left < chunk ? left : chunk;
        int r = read(p + total, piece);
        // A -1 discards the total of earlier pieces, while another negative result keeps it. With
        // the default chunk, n = 150000 runs as 65536, 65536 and 18928.
        if (r == -1) return store(count, -1);
        if (r < 0) break;
        total += r;
        left -= r;
        if (r < piece) break;
    }
    return store(count, total);
}

int cbase::writen(int* count, const void* data, int n, int chunk) noexcept {
    if (chunk < 1) chunk = kDefaultChunk;
    if (chunk >= n) return store(count, write(data, n));
    const char* p = static_cast<const char*>(data);
    int total = 0;
    for (int left = n; left > 0;) {
        int piece = left < chunk ? left : chunk;
        int r = write(p + total, piece);
        if (r == -1) return store(count, -1);
        if (r < 0) break;
        total += r;
        left -= r;
        if (r < piece) break;
    }
    return store(count, total);
}

int cbase::appendn(int* pos, int* count, const void* data, int n, int chunk) noexcept {
    // The position is handed out even when the seek failed, so the caller sees the negative value
    // too.
    int p = seek(0, 2);
    if (pos) *pos = p;
    if (p < 0) return store(count, -1);
    return writen(count, data, n, chunk);
}

int cbase::readitems(int* count, void* buf, int items, int size, int chunk) noexcept {
    // Multiplied in 64 bits and checked before the cast: 70000 items of 70000 bytes make
    // 4900000000, which an int cannot hold.
    long long bytes = static_cast<long long>(items) * size;
    if (!fits32(bytes)) return store(count, -1);
    return store(count, whole(readn(buf, static_cast<int>(bytes), chunk), size));
}

int cbase::writeitems(int* count, const void* data, int items, int size, int chunk) noexcept {
    long long bytes = static_cast<long long>(items) * size;
    if (!fits32(bytes)) return store(count, -1);
    return store(count, whole(writen(data, static_cast<int>(bytes), chunk), size));
}

int cbase::appenditems(int* pos, int* count, const void* data, int items, int size, int chunk) noexcept {
    long long bytes = static_cast<long long>(items) * size;
    if (!fits32(bytes)) return bad(pos, count);
    // No count pointer here: appendn would store bytes, while the caller's count is in items.
    int r = appendn(pos, nullptr, data, static_cast<int>(bytes), chunk);
    return store(count, whole(r, size));
}

int cbase::getc() noexcept {
    // Unsigned, so that a 0xFF byte returns 255 and stays distinct from the -1 of a failure.
    unsigned char c = 0;
    return read(&c, 1) == 1 ? c : -1;
}

int cbase::getc(char* out) noexcept {
    int c = getc();
    // In *out a failure looks like a real 0xFF byte; only the return value tells them apart.
    if (out) *out = static_cast<char>(c < 0 ? 0xFF : c);
    return c;
}

int cbase::getc(short* out) noexcept { return store(out, getc()); }
int cbase::getc(int* out) noexcept { return store(out, getc()); }

char cbase::putc(char c) noexcept { return write(&c, 1) == 1 ? c : static_cast<char>(0xFF); }

int cbase::putc(int c) noexcept {
    // Only the low eight bits are written and returned: 321 becomes 65.
    unsigned char b = static_cast<unsigned char>(c);
    return write(&b, 1) == 1 ? b : -1;
}

int cbase::putc(short c) noexcept { return putc(static_cast<int>(c)); }

int cbase::ctl(int* res, const char*, ...) noexcept { return store(res, 0); }
int cbase::ctlr(const char*, ...) noexcept { return 0; }
long long cbase::ctl64(const char*, ...) noexcept { return 0; }

}  // namespace cab
