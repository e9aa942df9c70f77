// File copies. Every write is checked: a truncated copy never reports
// success.
#include "streams/filecopy.h"

#include <unistd.h>

#include <cerrno>

#include "streams/oflags.h"
#include "win32/changes.h"

namespace {
constexpr int kPiece = 16384;

// Writes all n bytes (retrying short writes of a slow device); false when a
// write fails or makes no progress.
bool writeall(int fd, const char* p, ssize_t n) noexcept {
    // p and n advance by what write accepted: of 16384 bytes with 10000 taken, the next turn
    // offers the remaining 6384.
    while (n > 0) {
        ssize_t w = ::write(fd, p, static_cast<std::size_t>(n));
        if (w < 0 && errno == EINTR) continue;
        // Zero counts as a failure, since a device that accepts nothing would keep the loop going.
        if (w <= 0) return false;
        p += w;
        n -= w;
    }
    return true;
}
}  // namespace

int copyfd(int dst, int doff, int dorigin, int src, int soff, int sorigin, int count) noexcept {
    if (dst == -1 || src == -1) return -1;
    if (dorigin >= 0 && dorigin <= 2) ::lseek(dst, doff, dorigin);
    if (sorigin >= 0 && sorigin <= 2) ::lseek(src, soff, sorigin);
    char buf[kPiece];
    long long left = count;
    // With count -1 the loop runs to the source's end and left merely sinks below 0. A count of 0
    // or below -1 copies nothing and answers 0.
    while (count == -1 || left > 0) {
        // A count of 20000 asks for 16384 bytes first, then for 3616.
        std::size_t want = (count == -1 || left > kPiece) ? kPiece : static_cast<std::size_t>(left);
        ssize_t r = ::read(src, buf, want);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        // A source that ends before count bytes is still a success.
        if (r == 0) break;
        if (!writeall(dst, buf, r)) return -1;
        left -= r;
    }
    return 0;
}

int copyfdrest(int dst, int src) noexcept { return copyfd(dst, 0, -1, src, 0, -1, -1); }
int appendfd(int dst, int src) noexcept { return copyfd(dst, 0, 2, src, 0, -1, -1); }

int copyfp(std::FILE* dst, int doff, int dorigin, std::FILE* src, int soff, int sorigin, int count) noexcept {
    if (!dst || !src) return -1;
    if (dorigin >= 0 && dorigin <= 2) std::fseek(dst, doff, dorigin);
    if (sorigin >= 0 && sorigin <= 2) std::fseek(src, soff, sorigin);
    char buf[kPiece];
    long long left = count;
    while (count == -1 || left > 0) {
        std::size_t want = (count == -1 || left > kPiece) ? kPiece : static_cast<std::size_t>(left);
        std::size_t r = std::fread(buf, 1, want, src);
        if (r > 0 && std::fwrite(buf, 1, r, dst) != r) return -1;
        left -= static_cast<long long>(r);
        // fread falls short only at the end or on an error, and ferror tells them apart. Bytes
        // read before the error are already written.
        if (r < want) {
            if (std::ferror(src)) return -1;
            break;
        }
    }
    return 0;
}

int copyfprest(std::FILE* dst, std::FILE* src) noexcept { return copyfp(dst, 0, -1, src, 0, -1, -1); }
int appendfp(std::FILE* dst, std::FILE* src) noexcept { return copyfp(dst, 0, 2, src, 0, -1, -1); }

namespace {
int copypath(const char* dst, const char* src, bool append) noexcept {
    using namespace cab::of;
    // The source opens first, so a missing one leaves the destination neither created nor
    // truncated.
    int s = hostopen(src, RDONLY | BINARY, 0);
    if (s == -1) return -1;
    int d = hostopen(dst, append ? (RDWR | BINARY | CREAT) : (RDWR | BINARY | CREAT | TRUNC), 0666);
    if (d == -1) {
        ::close(s);
        return -1;
    }
    int r = append ? appendfd(d, s) : copyfdrest(d, s);
    // A delayed write error may show up only at close, so a failed close turns the result into -1.
    if (::close(d) != 0) r = -1;
    // Called after a failed copy as well, since the destination may already be created, truncated
    // or partly written.
    win32::changed();
    ::close(s);
    return r;
}
}  // namespace

int copyfile(const char* dst, const char* src) noexcept { return copypath(dst, src, false); }
int appendfile(const char* dst, const char* src) noexcept { return copypath(dst, src, true); }
