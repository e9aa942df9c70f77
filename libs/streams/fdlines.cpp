// Line readers over stdio files and bare handles, line ends and line walks.
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "streams/fdio.h"

namespace {
constexpr int kDefaultLine = 200000;
constexpr int kWalkLine = 20000;
}  // namespace

char* fgetsz(std::FILE* f, char* buf, int size) noexcept {
    if (!f || !buf) return nullptr;
    if (size < 0) size = kDefaultLine;
    if (size == 0) return nullptr;
    return std::fgets(buf, size, f);
}

int fgetsn(std::FILE* f, char* buf, int* count, int size) noexcept {
    // The length comes from strlen, so a line holding a zero byte counts only up to that byte.
    int n = fgetsz(f, buf, size) ? static_cast<int>(std::strlen(buf)) : -1;
    if (count) *count = n;
    return n;
}

int freadlinen(std::FILE* f, char* buf, int* count, int size) noexcept {
    int n = fgetsn(f, buf, nullptr, size);
    // An empty line strips down to 0, which stays distinct from the -1 for the end, so callers
    // must test for a negative result and not for zero.
    if (n >= 0) n = stripnl(buf, n);
    if (count) *count = n;
    return n;
}

char* freadline(std::FILE* f, char* buf, int size) noexcept {
    return freadlinen(f, buf, nullptr, size) < 0 ? nullptr : buf;
}

int fdgets(int fh, char* buf, int* len, int size) noexcept {
    int n = -1;
    if (fh >= 0 && buf) {
        if (size < 0) size = kDefaultLine;
        if (size >= 1) buf[0] = 0;
        if (size > 1) {
            int k = 0;
            bool fail = false;
            while (k < size - 1) {
                char c;
                // Reading single bytes leaves the handle just behind the line feed; a larger read
                // would take bytes that the next reader of this handle needs.
                ssize_t r = ::read(fh, &c, 1);
                // A signal that interrupts the read is neither the end nor a failure, so the same
                // byte is tried again.
                if (r < 0 && errno == EINTR) continue;
                if (r != 1) {
                    fail = true;
                    break;
                }
                buf[k++] = c;
                if (c == '\n') break;
            }
            buf[k] = 0;
            // A last line without a line feed is still delivered: "ab" and then the end gives k =
            // 2 and the answer 2. Only an end or failure before the first byte gives -1.
            n = (k == 0 && fail) ? -1 : k;
        }
    }
    if (len) *len = n;
    return n;
}

int fhreadlinen(int fh, char* buf, int* count, int size) noexcept {
    int n = fdgets(fh, buf, nullptr, size);
    if (n >= 0) n = stripnl(buf, n);
    if (count) *count = n;
    return n;
}

char* fhgetsz(int fh, char* buf, int size) noexcept {
    return fdgets(fh, buf, nullptr, size) < 0 ? nullptr : buf;
}

char* fhreadline(int fh, char* buf, int size) noexcept {
    return fhreadlinen(fh, buf, nullptr, size) < 0 ? nullptr : buf;
}

int stripnl(char* buf, int n) noexcept {
    if (!buf) return 0;
    if (n < 0) n = static_cast<int>(std::strlen(buf));
    while (n > 0 && (buf[n - 1] == '\r' || buf[n - 1] == '\n')) --n;
    // Writes at index n even when nothing was stripped, so a caller passing n needs n + 1 bytes in
    // buf. "ab\r\n" with n = 4 ends as "ab" with 2.
    buf[n] = 0;
    return n;
}

int stripnlcpy(char* dst, std::size_t dstsize, const char* src, int n) noexcept {
    if (!dst || dstsize == 0) return 0;
    if (!src) src = "";
    // With a given n, src needs no terminator within those bytes, and an n beyond the text stops
    // at its end.
    std::size_t len = n < 0 ? std::strlen(src) : strnlen(src, static_cast<std::size_t>(n));
    while (len > 0 && (src[len - 1] == '\r' || src[len - 1] == '\n')) --len;
    // The cut comes after the stripping: "abcdef\n" into 4 bytes becomes "abc" and answers 3, with
    // nothing to tell the caller that it was shortened.
    if (len > dstsize - 1) len = dstsize - 1;
    // memmove because dst and src may overlap, as when a line is stripped in place.
    std::memmove(dst, src, len);
    dst[len] = 0;
    return static_cast<int>(len);
}

char* stripnlcpyz(char* dst, std::size_t dstsize, const char* src, int n) noexcept {
    stripnlcpy(dst, dstsize, src, n);
    return dst;
}

int fdforlines(fdlinecb cb, void* arg, const char* redir, const char* mode) noexcept {
    std::FILE* f = fdredir(nullptr, redir, mode);
    if (!f) return -1;
    static char none[1];
    char line[kWalkLine];
    int count = 0;
    int r = 0;
    if (cb) {
        none[0] = 0;
        r = cb(arg, f, none, 0, -1, 0);
    }
    if (r == 0) {
        // A line longer than 19999 bytes arrives in several pieces, each with its own index and
        // counted as a line.
        while (std::fgets(line, sizeof line, f)) {
            int len = static_cast<int>(std::strlen(line));
            // Counted before the callback runs, so the line that stops the walk is included:
            // stopping at index 2 hands 3 to phase 2.
            int index = count++;
            if (cb) {
                if (cb(arg, f, line, len, index, 1) != 0) break;
            } else {
                printfnl("%6d: %d(%s)", index, len, line);
            }
        }
    }
    int result = 0;
    if (cb) {
        // The callback receives this buffer as writable, so it is emptied again before phase 2.
        none[0] = 0;
        result = cb(arg, f, none, 0, count, 2);
    }
    fdclose(&f);
    return result;
}
