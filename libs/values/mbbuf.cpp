// Owned memory blocks: allocation, sharing and builds out of runs.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "mem/mrf.h"
#include "values/kv.h"
#include "values/stbuf.h"

namespace ckv {

namespace {
// Builds, shares and views blocks of elements. mbrepeat, mbcopy and mbcopyv all lead to mbjoin,
// which adds up two runs, allocates once through mballoc and copies them in. mbjoin and mbshare
// write the destination last, so it may be the record that described the source, but they do not
// release a block it held before. mbset and mbview only record an address and take no hold on it.
void mbfail(vmb_t* v) noexcept { *v = vmb_t{nullptr, 0, 1}; }
}  // namespace

int mballoc(vmb_t* v, int length, int width) noexcept {
    if (!v) return -1;
    // Length and width are recorded before the check, so a refused request still shows them, next
    // to a null address.
    v->length = length;
    v->width = width;
    if (length < 0 || width < 0) {
        v->bytes = nullptr;
        return -1;
    }
    return blockalloc(&v->bytes, length, width);
}

int mbshare(vmb_t* dst, const vmb_t* src) noexcept {
    if (!dst || !src) return -1;
    const vmb_t s = *src;
    const void* p = nullptr;
    const int rc = blockshare(&p, &s);
    // When sharing fails the destination keeps its old contents.
    if (rc != 0) return rc;
    *dst = vmb_t{p, s.length, s.width};
    return 0;
}

// As blockrelease, without the extra call on this hot path.
int mbrelease(const void** bytes) noexcept { return cmrf::releaseheld(const_cast<void**>(bytes)); }

int mbset(vmb_t* v, const void* bytes, int length, int width) noexcept {
    if (v) *v = vmb_t{bytes, length, width};
    return 0;
}

int mbview(vmb_t* dst, const vmb_t* src) noexcept {
    if (dst && src) *dst = *src;
    return 0;
}

int mbjoin(vmb_t* dst, int tw, int r1, const void* p1, int s1, int l1, int w1, int r2, const void* p2, int s2,
           int l2, int w2) noexcept {
    if (!dst) return -1;
    // Both runs must have one element width, because they are copied as plain bytes without
    // conversion.
    if (w1 != w2 || r1 < 0 || r2 < 0 || w1 < 0) {
        mbfail(dst);
        return -1;
    }
    if (tw <= 0) tw = w1;
    struct run {
        std::int64_t reps;
        const char* p;
        std::int64_t length;
    };
    auto norm = [w1](int reps, const void* p, int start, int length) {
        if (!p) return run{reps, nullptr, 0};
        if (start < 0) start = 0;
        // A negative length means an empty run here; a block has no terminator from which a length
        // could be measured.
        if (length < 0) length = 0;
        return run{reps, static_cast<const char*>(p) + std::int64_t{start} * w1, length};
    };
    const run a = norm(r1, p1, s1, l1), b = norm(r2, p2, s2, l2);
    // Totals in 64 bits: one that does not fit in 32 bits fails.
    const std::int64_t total = a.reps * a.length + b.reps * b.length;
    // For example 65536 repetitions of 32768 elements make 2147483648, one more than the limit.
    if (total > INT32_MAX) {
        mbfail(dst);
        return -1;
    }
    vmb_t out{};
    if (mballoc(&out, static_cast<int>(total), tw) != 0) {
        mbfail(dst);
        return -1;
    }
    // The block holds total elements of the target width; the runs are
    // copied byte for byte and never past the block.
    const std::int64_t room = total * tw;
    std::int64_t used = 0;
    char* w = static_cast<char*>(const_cast<void*>(out.bytes));
    for (const run* r : {&a, &b}) {
        if (!r->p || r->length == 0) continue;
        const std::int64_t n = r->length * w1;
        for (std::int64_t i = 0; i < r->reps && used + n <= room; ++i) {
            std::memcpy(w + used, r->p, static_cast<std::size_t>(n));
            used += n;
        }
    }
    *dst = out;
    return 0;
}

int mbrepeat(vmb_t* dst, int tw, int reps, const void* p, int start, int length, int width) noexcept {
    // The unused second run has no repetitions, but it must carry the same width to pass the check
    // in mbjoin.
    return mbjoin(dst, tw, reps, p, start, length, width, 0, nullptr, 0, 0, width);
}

int mbcopy(vmb_t* dst, const void* p, int length, int width) noexcept {
    return mbrepeat(dst, width, 1, p, 0, length, width);
}

int mbcopyv(vmb_t* dst, const vmb_t* src) noexcept {
    if (!src) return -1;
    const vmb_t s = *src;
    return mbcopy(dst, s.bytes, s.length, s.width);
}

}  // namespace ckv
