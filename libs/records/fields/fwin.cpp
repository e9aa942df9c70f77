// The write-through read window of the sheet file pair.
#include "fields/fwin.h"

#include <sys/mman.h>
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

// A block for a window. One larger than any run (a file held whole) is
// mapped with all its pages made in one call: page by page, the faults of
// a few megabytes cost more than the read they serve.
unsigned char* newblock(int size) noexcept {
    if (size <= cwindow::kMost) return new (std::nothrow) unsigned char[static_cast<std::size_t>(size)];
    void* p = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<unsigned char*>(p);
}

void freeblock(unsigned char* mem, int size) noexcept {
    if (!mem) return;
    if (size > cwindow::kMost)
        ::munmap(mem, static_cast<std::size_t>(size));
    else
        delete[] mem;
}

// The memory of windows released on this thread, kept for the next
// windows: a sheet pair is opened and closed for every operation on it,
// and a fresh block each time would be fresh pages each time. Two blocks
// of runs (a pair's two files), and the block of a whole file held, which
// only the next hold takes.
struct spares {
    struct block {
        unsigned char* mem = nullptr;
        int size = 0;
    } block[2], whole;
    ~spares();
};
// Set once the thread's spares are gone (at its exit): windows released
// after that free their memory.
thread_local bool t_sparesgone = false;
thread_local spares t_spares;

spares::~spares() {
    for (auto& b : block) {
        freeblock(b.mem, b.size);
        b = {};
    }
    freeblock(whole.mem, whole.size);
    whole = {};
    t_sparesgone = true;
}

// A kept block of at least size bytes (its size in *got), or null.
unsigned char* takespare(int size, int* got) noexcept {
    if (t_sparesgone) return nullptr;
    for (auto& b : t_spares.block) {
        if (!b.mem || b.size < size) continue;
        unsigned char* mem = b.mem;
        *got = b.size;
        b = {};
        return mem;
    }
    return nullptr;
}

// Keeps the block for the next window; when both places are taken, the
// larger blocks stay. A block larger than any run waits for the next hold,
// in place of a smaller one. False: the caller frees it.
bool keepspare(unsigned char* mem, int size) noexcept {
    if (t_sparesgone) return false;
    if (size > cwindow::kMost) {
        auto& w = t_spares.whole;
        if (w.mem && w.size >= size) return false;
        freeblock(w.mem, w.size);
        w = {mem, size};
        return true;
    }
    auto* low = &t_spares.block[0];
    for (auto& b : t_spares.block) {
        if (!b.mem) {
            b = {mem, size};
            return true;
        }
        if (b.size < low->size) low = &b;
    }
    if (low->size >= size) return false;
    freeblock(low->mem, low->size);
    *low = {mem, size};
    return true;
}

}  // namespace

void cwindow::release() noexcept {
    if (buf_ && !keepspare(buf_, cap_)) freeblock(buf_, cap_);
    buf_ = nullptr;
    cap_ = 0;
    len_ = -1;
    run_ = kSize;
}

int cwindow::hold(int fh, std::int64_t size) noexcept {
    if (fh < 0 || size <= 0 || size > kHoldMost) return -1;
    const int n = static_cast<int>(size);
    unsigned char* mem = nullptr;
    int got = 0;
    if (cap_ >= n) {
        mem = buf_;
        got = cap_;
    } else if (auto& w = t_spares.whole; !t_sparesgone && w.mem && w.size >= n) {
        mem = w.mem;
        got = w.size;
        w = {};
    } else {
        mem = newblock(n);
        got = n;
        if (!mem) return -1;
    }
    if (mem != buf_) {
        if (buf_ && !keepspare(buf_, cap_)) freeblock(buf_, cap_);
        buf_ = mem;
        cap_ = got;
    }
    len_ = -1;
    const int read = preadall(fh, buf_, n, 0);
    if (read < 0) return -1;
    // A file shorter than size: the window met its end, as a run would.
    start_ = 0;
    len_ = read;
    run_ = n;
    return 0;
}

int cwindow::nextrun(std::int64_t off) const noexcept {
    // Reading on: the whole run came, and the read starts in its second
    // half or at most a small run past its end.
    const bool on = len_ >= 0 && len_ == run_ && off >= start_ + len_ / 2 && off <= start_ + len_ + kSize;
    if (!on) return kSize;
    return run_ < kMost / 2 ? run_ * 2 : kMost;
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
        if (len_ < run_ && off + n <= start_ + run_) {
            const int k = off < end ? static_cast<int>(end - off) : 0;
            if (k > 0) std::memcpy(dst, buf_ + (off - start_), static_cast<size_t>(k));
            return k;
        }
    }
    if (n > kSize / 2) return preadall(fh, dst, n, off);
    int run = nextrun(off);
    if (cap_ < run) {
        // A larger run takes the larger block at once: runs only grow
        // up to it.
        const int size = run > kSize ? kMost : kSize;
        int got = 0;
        unsigned char* mem = takespare(size, &got);
        if (!mem) {
            mem = newblock(size);
            got = size;
        }
        if (mem) {
            if (buf_ && !keepspare(buf_, cap_)) freeblock(buf_, cap_);
            buf_ = mem;
            cap_ = got;
        } else if (!buf_) {
            return preadall(fh, dst, n, off);
        } else {
            run = cap_;
        }
    }
    const std::int64_t start = off & ~static_cast<std::int64_t>(4095);
    len_ = -1;
    const int got = preadall(fh, buf_, run, start);
    if (got < 0) return -1;
    start_ = start;
    len_ = got;
    run_ = run;
    const std::int64_t end = start_ + len_;
    const int k = off < end ? static_cast<int>(end - off < n ? end - off : n) : 0;
    if (k > 0) std::memcpy(dst, buf_ + (off - start_), static_cast<size_t>(k));
    return k;
}

void cwindow::wrote(const void* src, int n, std::int64_t off) noexcept {
    if (len_ < 0 || n <= 0) return;
    const std::int64_t end = start_ + len_;
    if (off + n <= start_ || off >= start_ + run_) return;  // outside the window
    if (off >= start_ && off + n <= end) {
        std::memcpy(buf_ + (off - start_), src, static_cast<size_t>(n));
        return;
    }
    // The write reaches past what the window holds (the file grew, or a
    // hole was filled): forget the window rather than guess.
    len_ = -1;
}

}  // namespace cfv
