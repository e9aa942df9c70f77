#pragma once
// A write-behind buffer over one file handle: writes that follow one another
// (or land inside what is already held) gather in memory and reach the file
// in one positioned write when the buffer is flushed, when it fills or when
// a write lands elsewhere. The owner flushes before reading a range the
// buffer holds. A failed flush keeps the bytes held (a later flush tries
// again) and answers -1, so that no failure goes unreported.
#include <cstdint>

namespace cfv {

// n bytes from src to to: the short copies of a sheet's elements (a record,
// a text of a few words). From 8 to 32 bytes, four 8-byte moves at 0,
// min(8, n - 8), min(16, n - 8) and n - 8: they overlap where n is short of
// 32 and stay inside both ranges, and no jump hangs on the length (a
// sheet's texts come in every length, in no order). Shorter and longer ones
// through memcpy.
inline void copyshort(unsigned char* to, const unsigned char* src, int n) noexcept {
    if (static_cast<unsigned>(n - 8) <= 24u) {
        const unsigned last = static_cast<unsigned>(n - 8);
        const unsigned mid1 = last < 8u ? last : 8u;
        const unsigned mid2 = last < 16u ? last : 16u;
        std::uint64_t a, b, c, d;
        __builtin_memcpy(&a, src, 8);
        __builtin_memcpy(&b, src + mid1, 8);
        __builtin_memcpy(&c, src + mid2, 8);
        __builtin_memcpy(&d, src + last, 8);
        __builtin_memcpy(to, &a, 8);
        __builtin_memcpy(to + mid1, &b, 8);
        __builtin_memcpy(to + mid2, &c, 8);
        __builtin_memcpy(to + last, &d, 8);
    } else if (n > 0) {
        __builtin_memcpy(to, src, static_cast<unsigned>(n));
    }
}

class cwritebuf {
public:
    static constexpr int kSize = 256 * 1024;

    cwritebuf() noexcept = default;
    ~cwritebuf() { release(); }
    cwritebuf(const cwritebuf&) = delete;
    cwritebuf& operator=(const cwritebuf&) = delete;

    // Takes n bytes for offset off when they start inside or right after
    // what is held and the whole still fits (or nothing is held): 0. Else 1
    // and nothing taken: the owner flushes and tries again, or writes bytes
    // larger than the buffer (or when no memory can be had) itself.
    int put(const void* src, int n, std::int64_t off) noexcept;
    // The common case of put, inline: n bytes, `have` of them from src and
    // zeros after those, right after what is held and fitting in the room
    // left. False, with nothing taken, in any other case (nothing held
    // yet, another offset, no room): the owner goes through put.
    bool append(const void* src, int have, int n, std::int64_t off) noexcept {
        if (len_ <= 0 || off != start_ + len_ || have < 0 || have > n || n > kSize - len_) return false;
        unsigned char* to = buf_ + len_;
        copyshort(to, static_cast<const unsigned char*>(src), have);
        if (n - have == 1)
            to[have] = 0;
        else if (n > have)
            __builtin_memset(to + have, 0, static_cast<unsigned>(n - have));
        len_ += n;
        return true;
    }
    // Writes what is held; 0 (also when nothing is held) or -1.
    int flush(int fh) noexcept;
    // 1 when some held byte lies in [off, off + n).
    int holds(std::int64_t off, int n) const noexcept {
        return len_ > 0 && off < start_ + len_ && off + n > start_;
    }
    int pending() const noexcept { return len_ > 0; }
    std::int64_t start() const noexcept { return start_; }
    int length() const noexcept { return len_; }
    const unsigned char* bytes() const noexcept { return buf_; }
    // Where n bytes for offset off go when they would be appended (something
    // is held, it ends at off, and n more bytes fit); null in any other
    // case. The owner writes at most n bytes there, then counts what it
    // keeps through took. Both work from off, not from the length held: a
    // sheet's writes come one after another, and the place of the next one
    // need not wait for the count of the last one to be stored and read
    // back.
    unsigned char* tail(std::int64_t off, int n) noexcept {
        const std::int64_t at = off - start_;
        return len_ > 0 && at == len_ && at <= kSize - n ? buf_ + at : nullptr;
    }
    void took(std::int64_t off, int n) noexcept { len_ = static_cast<int>(off - start_) + n; }
    // Forgets what is held and gives the memory back (the thread keeps a
    // block or two for its next buffers).
    void release() noexcept;

private:
    unsigned char* buf_ = nullptr;
    std::int64_t start_ = 0;
    int len_ = 0;
};

// Writes all n bytes at off, again after an interruption; 0 when all were
// written, else -1. *done (when given) gets the count written.
int pwriteall(int fh, const void* src, int n, std::int64_t off, int* done) noexcept;

}  // namespace cfv
