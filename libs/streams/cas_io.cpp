// cas::cio and cas::ciomb: the store i/o objects; range helpers.
#include <cstring>

#include "streams/cas.h"
#include "textutil/clocale.h"

namespace cas {

namespace {
// Piece size for swap, rotate and copy. It sizes their stack buffers, two of them in swap and
// rotate, so raising it costs stack at each call.
constexpr int kChunk = 8096;
}

cio::~cio() = default;

int cio::measure(int, int) noexcept { return 0; }
// Refuses each range, so asioloc, asioread and asiowrite answer -1 on an object that doesn't
// override it.
int cio::check(int, int) noexcept { return -1; }
int cio::locate(char**, void*, int, int) noexcept { return -1; }
int cio::write(int, const void*, int) noexcept { return -1; }

// Built on locate, so a store that overrides locate gets a working read. buf goes along as the
// place locate may fill itself.
int cio::read(void* buf, int pos, int len) noexcept {
    char* p = nullptr;
    if (locate(&p, buf, pos, len) != 0 || !p) return -1;
    // When locate answered buf itself the bytes are already in place. memmove allows the located
    // bytes to overlap buf.
    if (p != buf && len > 0) std::memmove(buf, p, static_cast<std::size_t>(len));
    return 0;
}

// Both pieces are read before either is written, as the first write destroys the old bytes at a. A
// length of 10000 goes as 8096 and then 1904. A failure leaves the earlier pieces swapped.
int cio::swap(int a, int b, int len) noexcept {
    char ta[kChunk], tb[kChunk];
    for (int off = 0; off < len; off += kChunk) {
        int n = len - off < kChunk ? len - off : kChunk;
        if (read(ta, a + off, n) || read(tb, b + off, n) || write(a + off, tb, n) || write(b + off, ta, n))
            return -1;
    }
    return 0;
}

// a receives the old b, b the old c, and c the old a. Only a's piece must be kept to the end, so t
// can serve twice.
int cio::rotate(int a, int b, int c, int len) noexcept {
    char ta[kChunk], t[kChunk];
    for (int off = 0; off < len; off += kChunk) {
        int n = len - off < kChunk ? len - off : kChunk;
        if (read(ta, a + off, n) || read(t, b + off, n) || write(a + off, t, n) || read(t, c + off, n) ||
            write(b + off, t, n) || write(c + off, ta, n))
            return -1;
    }
    return 0;
}

int cio::copy(int to, int from, int len) noexcept {
    char t[kChunk];
    for (int off = 0; off < len; off += kChunk) {
        int n = len - off < kChunk ? len - off : kChunk;
        if (read(t, from + off, n) || write(to + off, t, n)) return -1;
    }
    return 0;
}

char* cio::print(char* buf) noexcept {
    std::strcpy(buf, "as.io");
    return buf;
}

ciomb::~ciomb() = default;

int ciomb::measure(int used, int scale) noexcept {
    // An empty or negative area measures 0 (no division by zero).
    if (size_ <= 0) return 0;
    // The product is widened before the division, since used * scale may exceed an int. With used
    // 50, scale 100 and size_ 200 the answer is 25, and fractions are dropped.
    return static_cast<int>(static_cast<long long>(used) * scale / size_);
}

// to is exclusive, so it may equal size_, and an empty range at the very end passes.
int ciomb::check(int from, int to) noexcept { return (0 <= from && from <= to && to <= size_) ? 0 : -1; }

int ciomb::locate(char** out, void*, int pos, int len) noexcept {
    // The sum is taken in 64 bits, so a large pos plus len can't wrap and pass the test.
    if (!block_ || pos < 0 || len < 0 || static_cast<long long>(pos) + len > size_) return -1;
    if (out) *out = block_ + pos;
    return 0;
}

int ciomb::write(int pos, const void* bytes, int len) noexcept {
    if (!block_ || pos < 0 || len < 0 || static_cast<long long>(pos) + len > size_) return -1;
    // Bytes already changed in place through locate need no copy. Other sources may still overlap
    // the block, hence memmove.
    if (len > 0 && bytes != block_ + pos) std::memmove(block_ + pos, bytes, static_cast<std::size_t>(len));
    return 0;
}

char* ciomb::print(char* buf) noexcept {
    tu::snprintf_c(buf, 64, "%s:%d", block_ ? "@" : "null", size_);
    return buf;
}

int asioloc(cio* io, char** out, void* buf, int pos, int len) noexcept {
    if (!io || pos < 0 || len < 0 || io->check(pos, pos + len) != 0) return -1;
    return io->locate(out, buf, pos, len);
}

int asioread(cio* io, void* buf, int pos, int len) noexcept {
    if (!io || pos < 0 || len < 0 || io->check(pos, pos + len) != 0) return -1;
    return io->read(buf, pos, len);
}

int asiowrite(cio* io, int pos, const void* bytes, int len) noexcept {
    if (!io || pos < 0 || len < 0 || io->check(pos, pos + len) != 0) return -1;
    return io->write(pos, bytes, len);
}

int aspad(char* buf, int len) noexcept {
    // Bytes missing to the next multiple of 4: len 5 gives 3, len 8 gives 0. With a null buf the
    // count is still answered.
    int pad = (4 - (len & 3)) & 3;
    if (buf)
        for (int i = 0; i < pad; ++i) buf[len + i] = '|';
    return pad;
}

// The entries must be sorted in the order compare uses. Among equal entries the first one probed
// wins, not necessarily the lowest.
int asbsearch(int* out, const void* context, cbase* store, int base, int count, int size, asbcmp compare,
              int notfound) noexcept {
    int lo = 0, hi = count;
    while (lo < hi) {
        // With base 100, count 5 and size 12, mid is 2 and the first probe is at 124.
        int mid = lo + (hi - lo) / 2;
        int c = compare(store, context, base + mid * size);
        if (c < 0) {
            hi = mid;
        } else if (c > 0) {
            lo = mid + 1;
        } else {
            if (out) *out = base + mid * size;
            return base + mid * size;
        }
    }
    if (out) *out = notfound;
    return notfound;
}

char* cioprint(char* buf, cio* io) noexcept {
    if (!io) {
        std::strcpy(buf, "null");
        return buf;
    }
    return io->print(buf);
}

char* asentryprint(char* buf, const asentry* e) noexcept {
    if (!e) {
        std::strcpy(buf, "null");
        return buf;
    }
    tu::snprintf_c(buf, 120, "{ t %d, k %d:%d:%d, d %d:%d:%d }", e->ticket, e->kseek, e->kused, e->ksize,
                   e->dseek, e->dused, e->dsize);
    return buf;
}

}  // namespace cas
