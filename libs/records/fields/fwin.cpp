// The write-through read window of the sheet file pair.
#include "fields/fwin.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace cfv {

namespace {
int preadall(int fh, void* dst, int n, std::int64_t off) noexcept {
    int got = 0;
    while (got < n) {
        ssize_t r = ::pread(fh, static_cast<char*>(dst) + got, static_cast<size_t>(n - got),
                            static_cast<off_t>(off + got));
        if (r < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (r == 0) break;
        got += static_cast<int>(r);
    }
    return got;
}

// The memory of windows released on this thread, kept for the next
// windows: a sheet pair is opened and closed for every operation on it,
// and a fresh block each time would be fresh pages each time. Two blocks:
// a pair's two files.
struct spares {
    unsigned char* block[2] = {};
    ~spares();
};
// Set once the thread's spares are gone (at its exit): windows released
// after that free their memory.
thread_local bool t_sparesgone = false;
thread_local spares t_spares;

spares::~spares() {
    for (unsigned char*& b : block) {
        delete[] b;
        b = nullptr;
    }
    t_sparesgone = true;
}

unsigned char* takespare() noexcept {
    if (t_sparesgone) return nullptr;
    for (unsigned char*& b : t_spares.block) {
        if (!b) continue;
        unsigned char* got = b;
        b = nullptr;
        return got;
    }
    return nullptr;
}

bool keepspare(unsigned char* mem) noexcept {
    if (t_sparesgone) return false;
    for (unsigned char*& b : t_spares.block) {
        if (b) continue;
        b = mem;
        return true;
    }
    return false;
}

}  // namespace

void cwindow::release() noexcept {
    if (buf_ && !keepspare(buf_)) delete[] buf_;
    buf_ = nullptr;
    len_ = -1;
}

int cwindow::read(int fh, void* dst, int n, std::int64_t off) noexcept {
    if (fh < 0 || n < 0 || off < 0) {
        errno = EINVAL;
        return -1;
    }
    if (n == 0) return 0;
    if (len_ >= 0 && off >= start_) {
        const std::int64_t end = start_ + len_;
        if (off + n <= end) {
            std::memcpy(dst, buf_ + (off - start_), static_cast<size_t>(n));
            return n;
        }
        // A short window ends at the end of the file: what it holds is all
        // there is.
        if (len_ < kSize && off + n <= start_ + kSize) {
            const int k = off < end ? static_cast<int>(end - off) : 0;
            if (k > 0) std::memcpy(dst, buf_ + (off - start_), static_cast<size_t>(k));
            return k;
        }
    }
    if (n > kSize / 2) return preadall(fh, dst, n, off);
    if (!buf_) buf_ = takespare();
    if (!buf_) {
        buf_ = new (std::nothrow) unsigned char[kSize];
        if (!buf_) return preadall(fh, dst, n, off);
    }
    const std::int64_t start = off & ~static_cast<std::int64_t>(4095);
    len_ = -1;
    const int got = preadall(fh, buf_, kSize, start);
    if (got < 0) return -1;
    start_ = start;
    len_ = got;
    const std::int64_t end = start_ + len_;
    const int k = off < end ? static_cast<int>(end - off < n ? end - off : n) : 0;
    if (k > 0) std::memcpy(dst, buf_ + (off - start_), static_cast<size_t>(k));
    return k;
}

void cwindow::wrote(const void* src, int n, std::int64_t off) noexcept {
    if (len_ < 0 || n <= 0) return;
    const std::int64_t end = start_ + len_;
    if (off + n <= start_ || off >= start_ + kSize) return;  // outside the window
    if (off >= start_ && off + n <= end) {
        std::memcpy(buf_ + (off - start_), src, static_cast<size_t>(n));
        return;
    }
    // The write reaches past what the window holds (the file grew, or a
    // hole was filled): forget the window rather than guess.
    len_ = -1;
}

}  // namespace cfv
