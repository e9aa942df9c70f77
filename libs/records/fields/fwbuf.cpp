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

namespace {

// The blocks of released buffers, kept for the next buffers this thread
// makes: the program writes sheet after sheet, and a block fresh from the
// system costs a page fault for each of its pages the first time round
// (a store has two buffers; two blocks are kept).
struct spareblocks {
    unsigned char* block[2] = {};
    spareblocks() noexcept = default;
    spareblocks(const spareblocks&) = delete;
    spareblocks& operator=(const spareblocks&) = delete;
    ~spareblocks() {
        for (unsigned char* b : block) delete[] b;
    }
};
thread_local spareblocks tspares;

unsigned char* takeblock() noexcept {
    for (unsigned char*& b : tspares.block) {
        if (b) {
            unsigned char* got = b;
            b = nullptr;
            return got;
        }
    }
    return new (std::nothrow) unsigned char[cwritebuf::kSize];
}

void giveblock(unsigned char* p) noexcept {
    for (unsigned char*& b : tspares.block) {
        if (!b) {
            b = p;
            return;
        }
    }
    delete[] p;
}

}  // namespace

void cwritebuf::release() noexcept {
    if (buf_) giveblock(buf_);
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
    if (!buf_) buf_ = takeblock();
    if (!buf_) return 1;
    std::memcpy(buf_, src, static_cast<size_t>(n));
    start_ = off;
    len_ = n;
    return 0;
}

}  // namespace cfv
