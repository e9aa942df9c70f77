// Printing a line, raw transfers, file size and existence.
#include <unistd.h>

#include <climits>
#include <string>

#include "streams/fdio.h"
#include "streams/oflags.h"
#include "textutil/clocale.h"
#include "win32/path.h"

int vfprintfnl(std::FILE* f, const char* fmt, va_list ap) noexcept {
    if (!f || !fmt) return -1;
    int a;
    {
        // The scope covers just the formatting and ends with the block, before the line feed is
        // written.
        tu::CLocaleScope c;
        a = std::vfprintf(f, fmt, ap);
    }
    if (a < 0) return a;
    int b = std::fputs("\n", f) < 0 ? -1 : 1;
    // The line feed counts: "abc" answers 4. When only the line feed fails the answer is -1,
    // although the text has already gone to the stream.
    return b < 0 ? b : a + b;
}

int fprintfnl(std::FILE* f, const char* fmt, ...) noexcept {
    va_list ap;
    va_start(ap, fmt);
    int r = vfprintfnl(f, fmt, ap);
    va_end(ap);
    return r;
}

int vprintfnl(const char* fmt, va_list ap) noexcept { return vfprintfnl(stdout, fmt, ap); }

int printfnl(const char* fmt, ...) noexcept {
    va_list ap;
    va_start(ap, fmt);
    int r = vfprintfnl(stdout, fmt, ap);
    va_end(ap);
    return r;
}

int fdread(std::FILE* f, void* buf, int count, int size) noexcept {
    if (!f || !buf || count < 0 || size < 0) return -1;
    // Answers whole items, not bytes: with size 4, count 10 and 22 bytes left it gives 5. A short
    // count does not tell the end from an error.
    return static_cast<int>(
        std::fread(buf, static_cast<std::size_t>(size), static_cast<std::size_t>(count), f));
}

int fdwrite(std::FILE* f, const void* buf, int count, int size) noexcept {
    if (!f || !buf || count < 0 || size < 0) return -1;
    return static_cast<int>(
        std::fwrite(buf, static_cast<std::size_t>(size), static_cast<std::size_t>(count), f));
}

namespace {
// Widened before multiplying: 70000 x 70000 is 4900000000, which would overflow an int but here
// stays exact for the callers' INT_MAX check.
long long bytes(int count, int size) noexcept { return static_cast<long long>(count) * size; }
}  // namespace

int fhread(int fh, void* buf, int count, int size) noexcept {
    long long n = bytes(count, size);
    if (fh < 0 || !buf || n < 0 || n > INT_MAX) return -1;
    // A single call, so fewer bytes than asked may come back, and the answer is in bytes where
    // fdread counts items.
    ssize_t r = ::read(fh, buf, static_cast<std::size_t>(n));
    return r < 0 ? -1 : static_cast<int>(r);
}

int fhwrite(int fh, const void* buf, int count, int size) noexcept {
    long long n = bytes(count, size);
    if (fh < 0 || !buf || n < 0 || n > INT_MAX) return -1;
    ssize_t r = ::write(fh, buf, static_cast<std::size_t>(n));
    return r < 0 ? -1 : static_cast<int>(r);
}

int fhchsize(int fh, int size) noexcept {
    if (fh == -1) return -1;
    // A size beyond the present end lengthens the file with zero bytes; the handle's position does
    // not move.
    return ::ftruncate(fh, size) == 0 ? 0 : -1;
}

int fdchsize(std::FILE* f, int size) noexcept {
    if (!f) return -1;
    int fh = ::fileno(f);
    if (fh < 0) return -1;
    std::fseek(f, 0, SEEK_SET);
    // Buffered output has to reach the file before the cut; flushed later, it could make the file
    // grow again. The stream is left at its start.
    std::fflush(f);
    return fhchsize(fh, size);
}

int pathshrink(const char* path, int size) noexcept {
    int fh = -1;
    // BINARY + RDWR, no CREAT: a missing path is not created.
    if (fhredir(&fh, path, cab::of::BINARY | cab::of::RDWR, 0666) == -1) return -1;
    int r = fhchsize(fh, size);
    fhclose(&fh);
    return r;
}

int abstat(const char* path, struct stat* st) noexcept {
    if (!path || !st) return -1;
    std::string p = win32::hostpath(path);
    if (p.empty()) return -1;
    return ::stat(p.c_str(), st);
}

int fexist(const char* path) noexcept {
    struct stat st;
    // Directories count as existing too, and a path that stat cannot reach for whatever reason
    // answers 0.
    return abstat(path, &st) == 0 ? 1 : 0;
}

int dexist(const char* path) noexcept {
    struct stat st;
    // st is filled only when abstat succeeds, so the mode must be tested second.
    return (abstat(path, &st) == 0 && S_ISDIR(st.st_mode)) ? 1 : 0;
}
