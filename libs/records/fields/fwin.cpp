// The write-through read window of the sheet file pair.
#include "fields/fwin.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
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
// and a fresh block each time would be fresh pages each time. Two blocks
// of a window (a pair's two files), and the largest memory a whole file
// was read into (at most the largest limit a reader gave wholefile).
struct spares {
    unsigned char* block[2] = {};
    unsigned char* whole = nullptr;
    int wholecap = 0;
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
    delete[] whole;
    whole = nullptr;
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

// Memory for a whole file of size bytes: the kept memory when it is large
// enough (*cap its size), else null.
unsigned char* takewhole(int size, int* cap) noexcept {
    if (t_sparesgone || !t_spares.whole || t_spares.wholecap < size) return nullptr;
    unsigned char* got = t_spares.whole;
    *cap = t_spares.wholecap;
    t_spares.whole = nullptr;
    t_spares.wholecap = 0;
    return got;
}

// Keeps mem (cap bytes) when it is larger than the memory kept, which it
// replaces: false when mem is the caller's to free.
bool keepwhole(unsigned char* mem, int cap) noexcept {
    if (t_sparesgone) return false;
    if (t_spares.whole && t_spares.wholecap >= cap) return false;
    delete[] t_spares.whole;
    t_spares.whole = mem;
    t_spares.wholecap = cap;
    return true;
}

}  // namespace

void cwindow::release() noexcept {
    if (buf_ && !(cap_ == kSize ? keepspare(buf_) : keepwhole(buf_, cap_))) delete[] buf_;
    buf_ = nullptr;
    cap_ = 0;
    len_ = -1;
}

bool cwindow::fillwhole(int fh, int* rc) noexcept {
    struct stat st;
    // A file a window holds whole needs no more than the window.
    if (::fstat(fh, &st) != 0 || st.st_size <= kSize || st.st_size > whole_ || st.st_size > INT32_MAX)
        return false;
    const int size = static_cast<int>(st.st_size);
    if (cap_ < size) {
        release();
        int cap = 0;
        auto* mem = takewhole(size, &cap);
        if (!mem) {
            mem = new (std::nothrow) unsigned char[static_cast<size_t>(size)];
            cap = size;
        }
        if (!mem) return false;
        buf_ = mem;
        cap_ = cap;
    }
    len_ = -1;
    const int got = preadall(fh, buf_, cap_, 0);
    if (got < 0) {
        *rc = -1;
        return true;
    }
    start_ = 0;
    len_ = got;
    // A read that came back short met the end of the file, wherever a read
    // after it starts; a full one may not have (the file grew since).
    span_ = got < cap_ ? INT64_MAX / 2 : cap_;
    *rc = 0;
    return true;
}

int cwindow::served(void* dst, int n, std::int64_t off) const noexcept {
    if (len_ < 0 || off < start_) return -1;
    const std::int64_t end = start_ + len_;
    if (off + n <= end) {
        std::memcpy(dst, buf_ + (off - start_), static_cast<size_t>(n));
        return n;
    }
    // A short run ends at the end of the file: what it holds is all there
    // is.
    if (len_ < span_ && off + n <= start_ + span_) {
        const int k = off < end ? static_cast<int>(end - off) : 0;
        if (k > 0) std::memcpy(dst, buf_ + (off - start_), static_cast<size_t>(k));
        return k;
    }
    return -1;
}

int cwindow::read(int fh, void* dst, int n, std::int64_t off) noexcept {
    if (fh < 0 || n < 0 || off < 0) {
        errno = EINVAL;
        return -1;
    }
    if (n == 0) return 0;
    if (const int k = served(dst, n, off); k >= 0) return k;
    int rc = 0;
    if (whole_ > 0 && fillwhole(fh, &rc)) {
        if (rc != 0) return -1;
    } else {
        if (n > kSize / 2) return preadall(fh, dst, n, off);
        if (cap_ != kSize) release();
        if (!buf_) buf_ = takespare();
        if (!buf_) {
            buf_ = new (std::nothrow) unsigned char[kSize];
            if (!buf_) return preadall(fh, dst, n, off);
        }
        cap_ = kSize;
        const std::int64_t start = off & ~static_cast<std::int64_t>(4095);
        len_ = -1;
        const int got = preadall(fh, buf_, kSize, start);
        if (got < 0) return -1;
        start_ = start;
        len_ = got;
        span_ = kSize;
    }
    if (const int k = served(dst, n, off); k >= 0) return k;
    return preadall(fh, dst, n, off);
}

void cwindow::wrote(const void* src, int n, std::int64_t off) noexcept {
    if (len_ < 0 || n <= 0) return;
    const std::int64_t end = start_ + len_;
    if (off + n <= start_ || off >= start_ + span_) return;  // outside the run
    if (off >= start_ && off + n <= end) {
        std::memcpy(buf_ + (off - start_), src, static_cast<size_t>(n));
        return;
    }
    // The write reaches past what the run holds (the file grew, or a hole
    // was filled): forget the run rather than guess.
    len_ = -1;
}

}  // namespace cfv
