// Region front-ends of cab::cbase: swap and rotate in pieces of 8096 bytes.
#include "streams/cbase.h"

namespace cab {

namespace {
constexpr int kPiece = 8096;

// Seeks to at + off and moves exactly n bytes; false on any failure or short
// transfer, so a failed step never leads to stale buffers being written.
bool readat(cbase& s, long long at, void* buf, int n) noexcept {
    return fits32(at) && s.seek(static_cast<int>(at), 0) >= 0 && s.read(buf, n) == n;
}
bool writeat(cbase& s, long long at, const void* buf, int n) noexcept {
    return fits32(at) && s.seek(static_cast<int>(at), 0) >= 0 && s.write(buf, n) == n;
}
}  // namespace

int cbase::swap(int first, int second, int length) noexcept {
    char a[kPiece], b[kPiece];
    for (int off = 0; off < length;) {
        int piece = length - off < kPiece ? length - off : kPiece;
        long long p1 = static_cast<long long>(first) + off, p2 = static_cast<long long>(second) + off;
        if (!readat(*this, p1, a, piece) || !readat(*this, p2, b, piece)) return -1;
        if (!writeat(*this, p1, b, piece) || !writeat(*this, p2, a, piece)) return -1;
        off += piece;
    }
    return 0;
}

int cbase::rotate(int first, int second, int third, int length) noexcept {
    char a[kPiece], b[kPiece], c[kPiece];
    for (int off = 0; off < length;) {
        int piece = length - off < kPiece ? length - off : kPiece;
        long long p1 = static_cast<long long>(first) + off, p2 = static_cast<long long>(second) + off,
                  p3 = static_cast<long long>(third) + off;
        if (!readat(*this, p1, a, piece) || !readat(*this, p2, b, piece) || !readat(*this, p3, c, piece))
            return -1;
        if (!writeat(*this, p1, b, piece) || !writeat(*this, p2, c, piece) || !writeat(*this, p3, a, piece))
            return -1;
        off += piece;
    }
    return 0;
}

}  // namespace cab
