// The write-behind buffer of the sheet file pair.
#include "fields/fwbuf.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace cfv {

int pwriteall(int fh, const void* src, int n, std::int64_t off, int* done) noexcept {
    int put = 0;
    if (fh < 0 || off < 0) {
        if (done) *done = 0;
        return -1;
    }
    while (put < n) {
        ssize_t w = ::pwrite(fh, static_cast<const char*>(src) + put, static_cast<size_t>(n - put),
                             static_cast<off_t>(off + put));
        if (w < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (w == 0) break;
        put += static_cast<int>(w);
    }
    if (done) *done = put;
    return put == n ? 0 : -1;
}

void cwritebuf::release() noexcept {
    delete[] buf_;
    buf_ = nullptr;
    len_ = 0;
}

int cwritebuf::flush(int fh) noexcept {
    if (len_ <= 0) return 0;
    if (pwriteall(fh, buf_, len_, start_, nullptr) != 0) return -1;
    len_ = 0;
    return 0;
}

int cwritebuf::put(const void* src, int n, std::int64_t off) noexcept {
    if (n < 0 || off < 0) return 1;
    if (n == 0) return 0;
    if (len_ > 0) {
        if (off < start_ || off > start_ + len_ || off + n - start_ > kSize) return 1;
        std::memcpy(buf_ + (off - start_), src, static_cast<size_t>(n));
        const std::int64_t end = off + n - start_;
        if (end > len_) len_ = static_cast<int>(end);
        return 0;
    }
    if (n > kSize) return 1;
    if (!buf_) buf_ = new (std::nothrow) unsigned char[kSize];
    if (!buf_) return 1;
    std::memcpy(buf_, src, static_cast<size_t>(n));
    start_ = off;
    len_ = n;
    return 0;
}

}  // namespace cfv
