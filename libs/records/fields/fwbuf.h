#pragma once
// A write-behind buffer over one file handle: writes that follow one another
// (or land inside what is already held) gather in memory and reach the file
// in one positioned write when the buffer is flushed, when it fills or when
// a write lands elsewhere. The owner flushes before reading a range the
// buffer holds. A failed flush keeps the bytes held (a later flush tries
// again) and answers -1, so that no failure goes unreported.
#include <cstdint>

namespace cfv {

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
        copysmall(to, static_cast<const unsigned char*>(src), have);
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
    // append of a 24-byte element record, copied as three 8-byte words (as
    // the record was built: a wider read of narrower stores just made would
    // wait for them to reach the cache).
    bool appendrec(const void* src, std::int64_t off) noexcept {
        if (len_ <= 0 || off != start_ + len_ || kSize - len_ < 24) return false;
        const unsigned char* from = static_cast<const unsigned char*>(src);
        std::uint64_t a, b, c;
        __builtin_memcpy(&a, from, 8);
        __builtin_memcpy(&b, from + 8, 8);
        __builtin_memcpy(&c, from + 16, 8);
        // Kept as three words (not merged into wider moves).
        asm("" : "+r"(a), "+r"(b), "+r"(c));
        unsigned char* to = buf_ + len_;
        __builtin_memcpy(to, &a, 8);
        __builtin_memcpy(to + 8, &b, 8);
        __builtin_memcpy(to + 16, &c, 8);
        len_ += 24;
        return true;
    }
    // Forgets what is held and frees the memory.
    void release() noexcept;

private:
    // n bytes from src to to: the short copies of a sheet's elements (a
    // record, a text of a few words) as two overlapping fixed-size moves
    // that stay inside both ranges, longer ones through memcpy.
    static void copysmall(unsigned char* to, const unsigned char* src, int n) noexcept {
        if (n >= 16 && n <= 32) {
            __builtin_memcpy(to, src, 16);
            __builtin_memcpy(to + n - 16, src + n - 16, 16);
        } else if (n >= 8 && n < 16) {
            __builtin_memcpy(to, src, 8);
            __builtin_memcpy(to + n - 8, src + n - 8, 8);
        } else if (n > 0) {
            __builtin_memcpy(to, src, static_cast<unsigned>(n));
        }
    }

    unsigned char* buf_ = nullptr;
    std::int64_t start_ = 0;
    int len_ = 0;
};

// Writes all n bytes at off, again after an interruption; 0 when all were
// written, else -1. *done (when given) gets the count written.
int pwriteall(int fh, const void* src, int n, std::int64_t off, int* done) noexcept;

}  // namespace cfv
