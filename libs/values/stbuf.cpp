// Owned texts: allocation, sharing and builds out of runs.
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "textutil/widetext.h"
#include "values/cdm.h"
#include "values/conv.h"
#include "mem/mrf.h"
#include "values/kv.h"
#include "values/stbuf.h"

namespace ckv {

namespace {

// Builds new texts by copying, repeating, joining and trimming others. Sources become runs through
// makerun, and join adds up their lengths, allocates once, copies and terminates. stmulr and
// stdivr call each other for factors below 1, as stgrow and stshrink do for negative counts, so a
// change to one affects its partner. A build that fails in join leaves a null text of length -1,
// while a refusal by the first check of a derived build leaves the destination alone. stset and
// stview only record an address and take no hold on it.
void stfail(vst_t* v) noexcept { *v = vst_t{nullptr, -1, 1}; }

// A stretch of characters and how often it is repeated. A run with a null address keeps its width,
// because join may choose the target width from it.
struct run {
    std::int64_t reps;
    const char* p;  // first character of the run
    int length;
    int width;
};

run makerun(std::int64_t reps, const void* p, int start, int length, int width) noexcept {
    // The null test comes first because a negative length below is measured by reading the
    // characters.
    if (!p) return run{reps, nullptr, 0, width};
    if (length < 0) length = strlenw(static_cast<const char*>(p), width, 0);
    if (start < 0) start = 0;
    if (length < 0) length = 0;
    return run{reps, static_cast<const char*>(p) + std::int64_t{start} * width, length, width};
}

// The join of two runs with 64-bit repetition counts; totals that do not
// fit in 32 bits fail instead of wrapping to a too-small block.
int join(vst_t* dst, int tw, const run& a, const run& b) noexcept {
    // Without a given width the wider of the two is taken, so neither run has to be narrowed.
    if (tw <= 0) tw = a.width > b.width ? a.width : b.width;
    if (a.reps < 0 || b.reps < 0) {
        stfail(dst);
        return -1;
    }
    // The counts are limited before the multiplication, which keeps both products within 64 bits.
    // An empty run passes with any count, as it adds nothing to the total.
    if ((a.length && a.reps > INT32_MAX) || (b.length && b.reps > INT32_MAX)) {
        stfail(dst);
        return -1;
    }
    const std::int64_t ta = a.length ? a.reps * a.length : 0;
    const std::int64_t tb = b.length ? b.reps * b.length : 0;
    if (ta + tb > INT32_MAX) {
        stfail(dst);
        return -1;
    }
    const int total = static_cast<int>(ta + tb);
    vst_t out{};
    if (stalloc(&out, total, tw) != 0) {
        stfail(dst);
        return -1;
    }
    char* w = static_cast<char*>(const_cast<void*>(out.chars));
    for (const run* r : {&a, &b}) {
        if (!r->p || r->length == 0) continue;
        // Same width (1, 2 or 4 bytes): the characters are copied as bytes,
        // which is what the character-by-character conversion gives.
        const bool bytes = r->width == tw && (tw == 1 || tw == 2 || tw == 4);
        const std::size_t n = static_cast<std::size_t>(r->length) * static_cast<std::size_t>(tw);
        for (std::int64_t i = 0; i < r->reps; ++i) {
            if (bytes)
                std::memcpy(w, r->p, n);
            else
                memcpyw(w, tw, r->p, r->width, r->length);
            // The step is in units of the target width: three 1-byte characters written at width 2
            // move the position by 6 bytes.
            w += std::int64_t{r->length} * tw;
        }
    }
    strtermw(const_cast<void*>(out.chars), tw, total);
    *dst = out;
    return 0;
}

}  // namespace

int stalloc(vst_t* v, int length, int width) noexcept {
    if (!v) return -1;
    v->length = length;
    v->width = width;
    if (length < 0 || width <= 0) {
        v->chars = nullptr;
        return -1;
    }
    // One character more than the length is allocated, for the terminator: length 3 at width 2
    // takes 8 bytes, while the recorded length stays 3.
    return blockalloc(&v->chars, length + 1, width);
}

int stshare(vst_t* dst, const vst_t* src) noexcept {
    if (!dst || !src) return -1;
    // The record is copied first, so source and destination may be the same one.
    const vst_t s = *src;
    const void* p = nullptr;
    const int rc = blockshare(&p, &s);
    if (rc != 0) return rc;
    *dst = vst_t{p, s.length, s.width};
    return 0;
}

// As blockrelease, without the extra call on this hot path.
int strelease(const void** chars) noexcept { return cmrf::releaseheld(const_cast<void**>(chars)); }

int stset(vst_t* v, const void* chars, int length, int width) noexcept {
    if (v) *v = vst_t{chars, length, width};
    return 0;
}

int stview(vst_t* dst, const vst_t* src) noexcept {
    if (dst && src) *dst = *src;
    return 0;
}

int stjoin(vst_t* dst, int tw, int r1, const void* p1, int s1, int l1, int w1, int r2, const void* p2, int s2,
           int l2, int w2) noexcept {
    if (!dst) return -1;
    return join(dst, tw, makerun(r1, p1, s1, l1, w1), makerun(r2, p2, s2, l2, w2));
}

int strepeat(vst_t* dst, int tw, int reps, const void* p, int start, int length, int width) noexcept {
    // The second run is empty and has no repetitions, so the join is the first run alone.
    return stjoin(dst, tw, reps, p, start, length, width, 0, nullptr, 0, 0, width);
}

int stcopy(vst_t* dst, const void* p, int length, int width) noexcept {
    return strepeat(dst, width, 1, p, 0, length, width);
}

int stcopyv(vst_t* dst, const vst_t* src) noexcept {
    if (!src) return -1;
    const vst_t s = *src;
    return stcopy(dst, s.chars, s.length, s.width);
}

int stcat(vst_t* dst, const vst_t* a, const vst_t* b) noexcept {
    if (!a || !b) return -1;
    const vst_t x = *a, y = *b;
    // The wider of the two widths is used, so a 1-byte text joined to a 2-byte text gives a 2-byte
    // text.
    return stjoin(dst, x.width > y.width ? x.width : y.width, 1, x.chars, 0, x.length, x.width, 1, y.chars, 0,
                  y.length, y.width);
}

int stmul(vst_t* dst, const vst_t* src, int n) noexcept {
    if (!src || n < 0) return -1;
    const vst_t s = *src;
    return strepeat(dst, s.width, n, s.chars, 0, s.length, s.width);
}

// Repeats the text by a factor that need not be whole: "abcd" times 2.5 is two full copies and the
// first 2 characters, "abcdabcdab".
int stmulr(vst_t* dst, const vst_t* src, double x) noexcept {
    if (!dst || !src || x < 0) return -1;
    // A factor below 1 becomes a division by its inverse, which is at least 1, so the two
    // functions cannot call each other endlessly. A factor of 0 divides by infinity and gives an
    // empty text.
    if (x < 1) return stdivr(dst, src, 1 / x);
    // Only the address and the measured length of this run are used; the repetition counts are set
    // in the join below.
    const run s = makerun(0, src->chars, 0, src->length, src->width);
    const int width = src->width;
    // An infinite or NaN factor has no repetition count: trunc64 gives a
    // negative number and the join fails.
    const std::int64_t reps = conv::trunc64(cdm::csr::trunc(x));
    const std::int64_t extra = conv::trunc64(cdm::csr::frac(x) * s.length);
    if (reps < 0 || extra < 0 || extra > s.length) {
        stfail(dst);
        return -1;
    }
    return join(dst, width, run{reps, s.p, s.length, width}, run{1, s.p, static_cast<int>(extra), width});
}

int stdiv(vst_t* dst, const vst_t* src, int n) noexcept {
    if (!src || n <= 0) return -1;
    const vst_t s = *src;
    const run r = makerun(1, s.chars, 0, s.length, s.width);
    // Keeps the first part, rounded down: 7 characters divided by 2 leave 3.
    return stcopy(dst, r.p, r.length / n, s.width);
}

int stdivr(vst_t* dst, const vst_t* src, double x) noexcept {
    if (!dst || !src || x < 0) return -1;
    // A divisor of 0 becomes an infinite factor, which stmulr refuses.
    if (x < 1) return stmulr(dst, src, 1 / x);
    const vst_t s = *src;
    const run r = makerun(1, s.chars, 0, s.length, s.width);
    // The quotient is cut to whole characters: 10 divided by 4 keeps 2.
    const std::int64_t n = conv::trunc64(r.length / x);
    if (n < 0 || n > r.length) {  // a NaN divisor
        stfail(dst);
        return -1;
    }
    return stcopy(dst, r.p, static_cast<int>(n), s.width);
}

// Appends the last n characters of the text to itself: "abc" grown by 2 is "abcbc". No more than
// the whole text is appended, so the length at most doubles.
int stgrow(vst_t* dst, const vst_t* src, int n) noexcept {
    if (!src) return -1;
    // INT32_MIN has no positive counterpart in 32 bits, so the largest count is used for it.
    if (n < 0) return n == INT32_MIN ? stshrink(dst, src, INT32_MAX) : stshrink(dst, src, -n);
    const vst_t s = *src;
    const run r = makerun(1, s.chars, 0, s.length, s.width);
    if (n > r.length) n = r.length;
    return join(dst, s.width, r,
                run{1, r.p ? r.p + std::int64_t{r.length - n} * s.width : nullptr, n, s.width});
}

int stgrowr(vst_t* dst, const vst_t* src, double x) noexcept { return stgrow(dst, src, conv::trunc32(x)); }

int stshrink(vst_t* dst, const vst_t* src, int n) noexcept {
    if (!src) return -1;
    if (n < 0) return n == INT32_MIN ? stgrow(dst, src, INT32_MAX) : stgrow(dst, src, -n);
    const vst_t s = *src;
    const run r = makerun(1, s.chars, 0, s.length, s.width);
    // Drops characters from the end: "abcde" shrunk by 2 is "abc". A count of the full length or
    // more gives an empty text, not a failure.
    return stcopy(dst, r.p, n >= r.length ? 0 : r.length - n, s.width);
}

int stshrinkr(vst_t* dst, const vst_t* src, double x) noexcept {
    return stshrink(dst, src, conv::trunc32(x));
}

int stcutsuffix(vst_t* dst, const vst_t* src, const vst_t* suffix) noexcept {
    if (!src || !suffix) return -1;
    const run t = makerun(1, src->chars, 0, src->length, src->width);
    const run x = makerun(1, suffix->chars, 0, suffix->length, suffix->width);
    // The suffix must be shorter than the text, so a text equal to its suffix is refused. The
    // widths must match because the comparison is made on bytes.
    if (x.length >= t.length || x.width != t.width) return -1;
    const std::size_t bytes = static_cast<std::size_t>(x.length) * static_cast<std::size_t>(x.width);
    // For "report.txt" and ".txt" the comparison starts at byte 6 and covers 4 bytes. An empty
    // suffix skips it and leads to a plain copy of the text.
    if (bytes && std::memcmp(t.p + (std::size_t(t.length) * t.width - bytes), x.p, bytes) != 0) return -1;
    return stshrink(dst, src, x.length);
}

}  // namespace ckv
