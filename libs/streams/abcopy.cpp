// abcopy: stream to stream.
#include "streams/abcopy.h"

namespace {
// Larger than the traditional 512 bytes: the total is the same, the copy
// needs far fewer calls.
constexpr int kPiece = 65536;
}  // namespace

int abcopy(cab::cbase* dst, cab::cbase* src) noexcept {
    if (!dst || !src) return -1;
    char buf[kPiece];
    int total = 0;
    for (;;) {
        int n = src->read(static_cast<int*>(nullptr), buf, kPiece);
        if (n <= 0) break;
        // Count what was written; a failed or short write ends the copy with
        // -1 instead of reporting the piece as copied.
        int w = dst->write(buf, n);
        if (w != n) return -1;
        if (total > INT_MAX - w) return -1;
        total += w;
    }
    return total;
}

int abcopyok(cab::cbase* dst, cab::cbase* src) noexcept {
    if (!dst || !src) return -1;
    return abcopy(dst, src);
}
