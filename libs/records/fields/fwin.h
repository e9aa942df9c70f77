#pragma once
// A write-through read window over one file handle: reads of small ranges
// are served from a cached, aligned run of the file; every write made
// through the owner is reported with `wrote` so that the window never holds
// bytes that differ from the file. Used by the sheet file pair so that
// reading a sheet cell by cell does not cost a system call per cell.
#include <cstdint>

namespace cfv {

class cwindow {
public:
    // The run a window reads first, and again after a jump: small, so that
    // a look at a few records of a large sheet copies little.
    static constexpr int kSize = 64 * 1024;
    // A pass that reads on past the end of its run reads twice as much the
    // next time, up to this: a pass over a sheet of a few megabytes then
    // makes a few large calls in place of a hundred small ones (each call
    // costs more than the copy of a small run).
    static constexpr int kMost = 512 * 1024;
    // The most a window holds whole (hold).
    static constexpr int kHoldMost = 16 * 1024 * 1024;

    cwindow() noexcept = default;
    ~cwindow() { release(); }
    cwindow(const cwindow&) = delete;
    cwindow& operator=(const cwindow&) = delete;

    // Like pread: the bytes read (fewer at the end of the file), or -1.
    int read(int fh, void* dst, int n, std::int64_t off) noexcept;
    // Reads the first size bytes of the file (at most kHoldMost) as one
    // run, for several passes over a whole file: while nothing reads
    // outside it, every read is served from memory. 0, or -1 when size is
    // out of bounds, the memory is short or the read fails (reads then go
    // as before, a run at a time).
    int hold(int fh, std::int64_t size) noexcept;
    // Reports a successful write of n bytes from src at off.
    void wrote(const void* src, int n, std::int64_t off) noexcept;
    // The cached bytes of [off, off + n) when the window holds all of them
    // (n > 0), else null: the same bytes read would copy, without the call.
    const unsigned char* held(std::int64_t off, int n) const noexcept {
        return len_ >= 0 && n > 0 && off >= start_ && off + n <= start_ + len_ ? buf_ + (off - start_)
                                                                               : nullptr;
    }
    // The cached bytes, with [*from, *to) their offsets in the file; null
    // when nothing is cached.
    const unsigned char* cached(std::int64_t* from, std::int64_t* to) const noexcept {
        if (len_ < 0) return nullptr;
        *from = start_;
        *to = start_ + len_;
        return buf_;
    }
    // Forgets the cached bytes (keeps the memory).
    void drop() noexcept { len_ = -1; }
    // Forgets the cached bytes and frees the memory.
    void release() noexcept;

private:
    // The run the read at off reads (kSize to kMost).
    int nextrun(std::int64_t off) const noexcept;

    unsigned char* buf_ = nullptr;
    int cap_ = 0;  // bytes of buf_
    std::int64_t start_ = 0;
    int len_ = -1;     // bytes valid from start_; -1: nothing cached
    int run_ = kSize;  // bytes the last run asked for: a shorter len_ met the end of the file
};

}  // namespace cfv
