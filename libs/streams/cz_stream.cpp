#include "streams/cz.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "textutil/clocale.h"

void* czalloc(void* opaque, int n, int m) noexcept {
    return opaque ? static_cast<cab::cz*>(opaque)->alloc(n, m) : nullptr;
}
void czfree(void* opaque, void* p) noexcept {
    if (opaque) static_cast<cab::cz*>(opaque)->free(p);
}

namespace cab {

namespace {
int modeletter(int c) noexcept {
    if (c == 'R' || c == 'r') return 'R';
    if (c == 'W' || c == 'w') return 'W';
    return '?';
}
void* allocthunk(void* opaque, int n, int m) { return czalloc(opaque, n, m); }
void freethunk(void* opaque, void* p) { czfree(opaque, p); }
}  // namespace

cz::cz(void* work, int worksize, cbase* in, int mode) noexcept
    : credir(in),
      work_(static_cast<char*>(work)),
      worksize_(work && worksize > 0 ? worksize : 0),
      mode_(modeletter(mode)) {
    std::memset(&bz_, 0, sizeof bz_);
    bz_.bzalloc = allocthunk;
    bz_.bzfree = freethunk;
    bz_.opaque = this;
}

cz::~cz() { close(); }

void* cz::alloc(int n, int m) noexcept {
    if (n < 0 || m < 0) return nullptr;
    long long want = static_cast<long long>(n) * m;
    auto base = reinterpret_cast<std::uintptr_t>(work_);
    long long off = static_cast<long long>(((base + handed_ + 15) & ~std::uintptr_t{15}) - base);
    if (work_ && off + want <= worksize_) {
        handed_ = static_cast<int>(off + want);
        return work_ + off;
    }
    // Past the end of the work buffer nothing is handed out. A decompression
    // needs about 400000 x block size + 64 KiB, more than small buffers hold
    // for the larger block sizes that files may use: it gets heap memory for
    // this opening.
    if (mode_ != 'R') return nullptr;
    for (auto& slot : heap_) {
        if (!slot) {
            slot = std::malloc(static_cast<std::size_t>(want > 0 ? want : 1));
            return slot;
        }
    }
    return nullptr;
}

void cz::free(void* p) noexcept {
    if (!p) return;
    for (auto& slot : heap_) {
        if (slot == p) {
            std::free(slot);
            slot = nullptr;
            return;
        }
    }
}

void cz::releaseheap() noexcept {
    for (auto& slot : heap_) {
        std::free(slot);
        slot = nullptr;
    }
}

// Starts the library for the current mode letter.
int cz::start() noexcept {
    std::memset(&bz_, 0, sizeof bz_);
    bz_.bzalloc = allocthunk;
    bz_.bzfree = freethunk;
    bz_.opaque = this;
    handed_ = 0;
    ended_ = failed_ = ineof_ = false;
    int rc = BZ_PARAM_ERROR;
    if (mode_ == 'R')
        rc = BZ2_bzDecompressInit(&bz_, 0, 0);
    else if (mode_ == 'W')
        rc = BZ2_bzCompressInit(&bz_, blocksize() > 9 ? 9 : blocksize(), 0, 0);
    if (rc != BZ_OK) {
        releaseheap();
        mode_ = '?';
        return -1;
    }
    live_ = true;
    return 0;
}

int cz::openspec(const char* mode) noexcept {
    if (live_) close();
    int m = '?';
    for (const char* p = mode; p && *p; ++p) {
        if (modeletter(*p) != '?') {
            m = modeletter(*p);
            break;
        }
    }
    mode_ = m;
    if (m == '?') return -1;
    return start();
}

int cz::fopen(const char*, const char* mode) noexcept { return openspec(mode); }
int cz::open(const char* text, int) noexcept { return openspec(text); }

int cz::close() noexcept {
    int result = 0;
    if (mode_ == 'W' && !live_) start();  // a writing stream never written: an empty stream
    if (live_) {
        if (mode_ == 'R') {
            BZ2_bzDecompressEnd(&bz_);
        } else if (mode_ == 'W') {
            bool ok = !failed_;
            for (;;) {
                bz_.next_in = nullptr;
                bz_.avail_in = 0;
                bz_.next_out = io_;
                bz_.avail_out = kIo;
                int rc = BZ2_bzCompress(&bz_, BZ_FINISH);
                if (rc < 0) {
                    ok = false;
                    break;
                }
                int produced = kIo - static_cast<int>(bz_.avail_out);
                if (produced > 0 && ok && (!in_ || in_->write(io_, produced) != produced)) ok = false;
                if (rc == BZ_STREAM_END) break;
            }
            BZ2_bzCompressEnd(&bz_);
            if (!ok) result = -1;
        }
        live_ = false;
    }
    releaseheap();
    mode_ = '?';
    return result;
}

int cz::isopen() noexcept { return mode_ == 'R' || mode_ == 'W' ? 1 : 0; }
int cz::seek(int, int) noexcept { return -1; }
int cz::tell() noexcept { return -1; }

int cz::write(const void* data, int n) noexcept {
    if (mode_ == '?' && openspec("W") != 0) return -1;
    if (mode_ != 'W') return -1;  // the library cannot take input while reading
    if (!live_ && start() != 0) return -1;
    if (failed_ || !in_) return -1;
    if (n <= 0) return 0;
    bz_.next_in = const_cast<char*>(static_cast<const char*>(data));
    bz_.avail_in = static_cast<unsigned>(n);
    while (bz_.avail_in > 0) {
        bz_.next_out = io_;
        bz_.avail_out = kIo;
        int rc = BZ2_bzCompress(&bz_, BZ_RUN);
        if (rc != BZ_RUN_OK) {
            failed_ = true;
            return -1;
        }
        int produced = kIo - static_cast<int>(bz_.avail_out);
        // Bytes the inner stream did not take are lost: report the write.
        if (produced > 0 && in_->write(io_, produced) != produced) {
            failed_ = true;
            return -1;
        }
    }
    return n;
}

// Reads the next compressed bytes into io_ behind the `keep` bytes still
// unread at next_in (moved to its start). 0, or -1 when the inner stream
// fails; its end sets ineof_.
int cz::fill(int keep) noexcept {
    if (keep > 0) std::memmove(io_, bz_.next_in, static_cast<std::size_t>(keep));
    int r = in_ ? in_->read(io_ + keep, kIo - keep) : -1;
    if (r < 0) return -1;
    if (r == 0) ineof_ = true;
    if (keep + r > 0) {
        bz_.next_in = io_;
        bz_.avail_in = static_cast<unsigned>(keep + r);
    }
    return 0;
}

// A file may hold several compressed streams one after the other (what
// parallel compressors write, and `cat` of compressed files): at the end of
// one, a following stream head ("BZh" and the block size digit) is read on,
// as the bzip2 tool does. 0 when the inner stream ends with the stream, 1
// when the library was started again on the next one, -1 for any other
// trailing bytes (a damaged file is not taken for a short whole) or an inner
// read error.
int cz::nextstream() noexcept {
    while (bz_.avail_in < 4 && !ineof_) {
        if (fill(static_cast<int>(bz_.avail_in)) != 0) return -1;
    }
    if (bz_.avail_in == 0) return 0;
    const char* h = bz_.next_in;
    if (bz_.avail_in < 4 || h[0] != 'B' || h[1] != 'Z' || h[2] != 'h' || h[3] < '1' || h[3] > '9') return -1;
    char* in = bz_.next_in;
    unsigned inlen = bz_.avail_in;
    char* out = bz_.next_out;
    unsigned outlen = bz_.avail_out;
    BZ2_bzDecompressEnd(&bz_);  // gives the heap memory back
    handed_ = 0;                // and the work buffer is free again
    if (BZ2_bzDecompressInit(&bz_, 0, 0) != BZ_OK) return -1;
    bz_.next_in = in;
    bz_.avail_in = inlen;
    bz_.next_out = out;
    bz_.avail_out = outlen;
    return 1;
}

int cz::read(void* buf, int n) noexcept {
    if (mode_ == '?' && openspec("R") != 0) return -1;
    if (mode_ != 'R') return -1;
    if (!live_ && start() != 0) return -1;
    if (ended_) return 0;
    if (failed_) return -1;
    if (n <= 0) return 0;
    bz_.next_out = static_cast<char*>(buf);
    bz_.avail_out = static_cast<unsigned>(n);
    auto got = [&] { return n - static_cast<int>(bz_.avail_out); };
    // Bytes produced before an error are delivered; the next read gives -1.
    auto fail = [&] {
        failed_ = true;
        return got() > 0 ? got() : -1;
    };
    for (;;) {
        if (bz_.avail_in == 0 && !ineof_ && fill(0) != 0) return fail();
        int rc = BZ2_bzDecompress(&bz_);
        if (rc == BZ_STREAM_END) {
            int next = nextstream();
            if (next < 0) return fail();
            if (next == 0) {
                ended_ = true;
                return got();
            }
            if (bz_.avail_out == 0) return got();
            continue;
        }
        if (rc != BZ_OK) return fail();
        if (bz_.avail_out == 0) return got();
        // The inner stream ended before the compressed stream did.
        if (ineof_ && bz_.avail_in == 0) return fail();
    }
}

char* cz::print(char* buf, const char*) noexcept {
    tu::snprintf_c(buf, 200, "ab.z { mode %c:next:avail { in %s:%lu, out %s:%lu } }", mode_,
                   bz_.next_in ? "@" : "null", static_cast<unsigned long>(bz_.avail_in),
                   bz_.next_out ? "@" : "null", static_cast<unsigned long>(bz_.avail_out));
    return buf;
}

}  // namespace cab
