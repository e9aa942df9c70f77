#pragma once
// cab::cz: a bzip2-compressed stream over an inner stream (which carries the
// compressed bytes and is opened and closed by its owner). Writes compress
// (mode "W"), reads decompress (mode "R"). The library takes its memory from
// a work buffer that the owner supplies; cab::cz1 ... cab::cz9 carry one of
// N x 1200000 bytes inside the object (up to 10.8 MB: make them static or on
// the heap, not on a thread's stack) and compress with block size N.
//
// The constructor does not start the library; the first read or write does
// (opening "R" or "W" when the stream is not open). close in mode "W"
// finishes the compressed stream, and the destructor closes. seek and tell
// answer -1.
//
// Reading goes on through compressed streams that follow one another in the
// inner stream (as the bzip2 tool does); bytes after the last stream that do
// not begin another one are an error.
//
// Errors are reported: a damaged or truncated compressed stream delivers the
// bytes produced before the error and then read answers -1; a write whose
// compressed bytes the inner stream does not take answers -1, and so does a
// write on a stream open for reading.
#include <bzlib.h>

#include "streams/credir.h"

namespace cab {

class cz : public credir {
public:
    using credir::close;
    using credir::fopen;
    using credir::isopen;
    using credir::open;
    using credir::openspec;
    using credir::print;
    using credir::read;
    using credir::seek;
    using credir::tell;
    using credir::write;

    // Work buffer bytes per 100000 bytes of bzip2 block size.
    static constexpr int kUnit = 1200000;
    // Bytes held in the object for feeding the library.
    static constexpr int kIo = 65536;

    // mode: 'R'/'r' reads, 'W'/'w' writes, anything else '?' (not open).
    cz(void* work, int worksize, cbase* in, int mode) noexcept;
    ~cz() override;

    int read(void* buf, int n) noexcept override;
    int write(const void* data, int n) noexcept override;
    int seek(int offset, int whence) noexcept override;
    int tell() noexcept override;
    int isopen() noexcept override;
    // openspec with the mode text (the path is not used).
    int fopen(const char* path, const char* mode) noexcept override;
    // openspec with the text.
    int open(const char* text, int flags) noexcept override;
    // The first of R, W, r, w in the text, upper-cased, is the mode; "R"
    // starts decompression, "W" compression with block size worksize /
    // 1200000 (at least 1). An open stream is closed first. 0, or -1 for no
    // mode letter or when the library cannot start.
    int openspec(const char* mode) noexcept override;
    // "R": ends decompression; "W": finishes the compressed stream (through
    // FINISH until STREAM_END) and ends compression. Mode "?" afterwards.
    // 0, or -1 when the finished bytes could not be written.
    int close() noexcept override;
    // "ab.z { mode %c:next:avail { in %s:%lu, out %s:%lu } }"
    char* print(char* buf, const char* opt) noexcept override;

    // The library's memory: consecutive pieces of the work buffer, aligned
    // to 16 bytes; null when the rest does not hold the piece. A
    // decompression whose block size needs more than the work buffer gets
    // heap pieces instead, given back when decompression ends.
    virtual void* alloc(int n, int m) noexcept;
    virtual void free(void* p) noexcept;

    int mode() const noexcept { return mode_; }
    int blocksize() const noexcept { return worksize_ < kUnit ? 1 : worksize_ / kUnit; }
    const bz_stream& record() const noexcept { return bz_; }

private:
    int start() noexcept;
    void releaseheap() noexcept;
    int fill(int keep) noexcept;
    int nextstream() noexcept;

    static constexpr int kHeap = 8;
    bz_stream bz_;
    char* work_;
    int worksize_;
    int handed_ = 0;
    int mode_;
    bool live_ = false;    // the library was started for this opening
    bool ended_ = false;   // STREAM_END seen while reading
    bool failed_ = false;  // a library or inner-stream error ended this opening
    bool ineof_ = false;   // the inner stream gave no more bytes
    void* heap_[kHeap] = {};
    char io_[kIo];
};

template <int N>
class czn : public cz {
public:
    explicit czn(cbase* in = nullptr, int mode = '?') noexcept : cz(buf_, N * kUnit, in, mode) {}
    ~czn() override { close(); }

private:
    alignas(16) char buf_[N * kUnit];
};
using cz1 = czn<1>;
using cz2 = czn<2>;
using cz3 = czn<3>;
using cz4 = czn<4>;
using cz5 = czn<5>;
using cz6 = czn<6>;
using cz7 = czn<7>;
using cz8 = czn<8>;
using cz9 = czn<9>;

}  // namespace cab

// The library's callbacks: slot alloc / free of the stream in opaque.
void* czalloc(void* opaque, int n, int m) noexcept;
void czfree(void* opaque, void* p) noexcept;

// Compresses srclen bytes of src (srclen < 0: the text's length plus one,
// terminator included) into dst of dstsize bytes (0 or less: unbounded) at
// block size 1. The compressed length (also through *outlen, which may be
// null), or -1 when it did not fit.
int czcompress(void* dst, int* outlen, int dstsize, const void* src, int srclen) noexcept;
// Decompresses srclen bytes of src into dst of dstsize bytes (0 or less:
// unbounded); streams joined one after the other decompress as one. The
// length, or -1 for damaged or truncated input, bytes after the last stream,
// or when the output did not fit.
int czdecompress(void* dst, int* outlen, int dstsize, const void* src, int srclen) noexcept;

// "RUN", "FLUSH", "FINISH" for 0, 1, 2, else "?".
const char* czactname(int action) noexcept;
// "OK" ... "STREAM_END" for 0..4, "SEQUENCE_ERROR" ... "CONFIG_ERROR" for
// -1..-9, else "?".
const char* czresultname(int result) noexcept;
// The bytes as a double-quoted text with escapes (capacity 2000 bytes);
// returns buf, which must hold 2000 bytes.
char* czquoted(char* buf, const void* bytes, int n) noexcept;
