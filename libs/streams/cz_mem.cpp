#include <climits>
#include <cstring>

#include "streams/cmb.h"
#include "streams/cz.h"

namespace {

constexpr int kPiece = 512;

int finish(int* outlen, int len) noexcept {
    if (outlen) *outlen = len;
    return len;
}

}  // namespace

// A destination that fills up makes the call fail: a cut stream returned as
// a success would be taken for the whole.
int czcompress(void* dst, int* outlen, int dstsize, const void* src, int srclen) noexcept {
    if (!dst || (!src && srclen != 0)) return finish(outlen, -1);
    if (srclen < 0) srclen = static_cast<int>(std::strlen(static_cast<const char*>(src))) + 1;
    cab::cmb out(dst, dstsize > 0 ? dstsize : INT_MAX, 0);
    cab::cmb in(const_cast<void*>(src), srclen, 0);
    alignas(16) char work[cab::cz::kUnit];  // on the stack, as the library needs no heap
    cab::cz z(work, cab::cz::kUnit, &out, 'w');
    bool ok = z.openspec("w") == 0;
    char piece[kPiece];
    while (ok) {
        int r = in.read(piece, kPiece);
        if (r <= 0) break;
        if (z.write(piece, r) != r) ok = false;
    }
    if (z.close() != 0) ok = false;
    return finish(outlen, ok ? out.tell() : -1);
}

int czdecompress(void* dst, int* outlen, int dstsize, const void* src, int srclen) noexcept {
    if (!dst || (!src && srclen > 0)) return finish(outlen, -1);
    if (srclen < 0) srclen = 0;
    cab::cmb out(dst, dstsize > 0 ? dstsize : INT_MAX, 0);
    cab::cmb in(const_cast<void*>(src), srclen, 0);
    alignas(16) char work[cab::cz::kUnit];  // on the stack, as the library needs no heap
    cab::cz z(work, cab::cz::kUnit, &in, 'r');
    bool ok = z.openspec("r") == 0;
    char piece[kPiece];
    while (ok) {
        int r = z.read(piece, kPiece);
        if (r < 0) ok = false;
        if (r <= 0) break;
        if (out.write(piece, r) != r) ok = false;
    }
    z.close();
    return finish(outlen, ok ? out.tell() : -1);
}
