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
    // Forgets what is held and frees the memory.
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
