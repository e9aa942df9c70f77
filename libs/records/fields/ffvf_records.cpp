// The sheet file pair: record copies, swaps, truncation, the attached
// numbers and the named commands.
#include <cstring>

#include "fields/ffvf.h"
#include "textutil/strings.h"

namespace cfv {

// The return value is 0 for an unknown name and for a command that fails; only *result carries the
// command's own code, and an unknown name leaves it untouched.
int cffvfbase::vcmd(int* result, const char* name, va_list* args) noexcept {
    if (!name || !*name) return 0;
    int rc;
    if (streq(name, "setn0")) {
        // Arguments come off the list in call order, so each is taken in its own statement.
        const int index = va_arg(*args, int);
        const int number = va_arg(*args, int);
        rc = setn0(index, number);
    } else if (streq(name, "getn0")) {
        const int index = va_arg(*args, int);
        int* out = va_arg(*args, int*);
        rc = getn0(out, index);
    } else {
        return 0;
    }
    if (result) *result = rc;
    return 0;
}

// Copies the raw record, so a text element's copy points at the same bytes in the variable part;
// nf is not raised here.
int cffvfbase::copy(int dst, int src) noexcept {
    if (dst < 0 || src < 0) return -1;
    rec_t r;
    if (readrec(&r, src) != 0) return -1;
    return writerec(&r, dst);
}

int cffvfbase::move(int dst, int src) noexcept {
    // The source is reset only after the copy succeeded, so a failed copy leaves it intact.
    if (copy(dst, src) != 0) return -1;
    return reset(src);
}

int cffvfbase::truncate(int start, int count) noexcept {
    if (start < 0) return -1;
    const int rc = chfv::cbase::truncate(start, count);
    // Changes the count in memory; close finds that the header differs from ondisk_ and writes it.
    if (rc == 0) hdr_.nf = start;
    return rc;
}

int cffvfbase::swap(int a, int b, int count) noexcept {
    if (fhf_ < 0) return -1;
    // Equal positions must leave here: a distance of 0 would make chunk 0 and the loop endless.
    if (count <= 0 || a == b) return 0;
    if (a < 0 || b < 0) return -1;
    // Runs of at most 8,096 bytes; never longer than the distance between
    // the ranges, so that overlapping ranges give the same result as
    // exchanging one record after the other.
    const int es = fes();
    const int dist = a < b ? b - a : a - b;
    int chunk = 8096 / es;
    // For a=0, b=2, count=5 the chunk is 2: records 0-1 trade with 2-3, then 2-3 with 4-5, then 4
    // with 6.
    if (chunk > dist) chunk = dist;
    unsigned char ra[8096], rb[8096];
    for (int i = 0; i < count; i += chunk) {
        const int k = count - i < chunk ? count - i : chunk;
        const int n = k * es;
        const std::int64_t oa = recoff(a + i), ob = recoff(b + i);
        // A read may come back short at the end of the file; the bytes it does not fill are then
        // written as zeros.
        std::memset(ra, 0, static_cast<std::size_t>(n));
        std::memset(rb, 0, static_cast<std::size_t>(n));
        // Both runs are read before either is written, since each write replaces the other's
        // source. A failure leaves earlier chunks swapped.
        if (readf(ra, n, oa) < 0 || readf(rb, n, ob) < 0) return -1;
        if (writef(rb, n, oa) != 0 || writef(ra, n, ob) != 0) return -1;
    }
    return 0;
}

int cffvfbase::getrecs(void* dst, int start, int count) noexcept {
    // The sum is made in 64 bits so that a large start plus count cannot wrap past the check.
    if (!open_ || !dst || start < 0 || count < 0 || static_cast<std::int64_t>(start) + count > hdr_.nf)
        return -1;
    const std::int64_t n = static_cast<std::int64_t>(count) * fes();
    if (n > INT32_MAX) return -1;
    // A short read counts as failure, though dst may already be partly filled.
    return readf(dst, static_cast<int>(n), recoff(start)) == n ? 0 : -1;
}

int cffvfbase::putrecs(int start, int count, const void* src) noexcept {
    if (!open_ || !src || start < 0 || count < 0 || static_cast<std::int64_t>(start) + count > hdr_.nf)
        return -1;
    const std::int64_t n = static_cast<std::int64_t>(count) * fes();
    if (n > INT32_MAX) return -1;
    return writef(src, static_cast<int>(n), recoff(start));
}

int cffvfbase::setn0(int index, int number) noexcept {
    if (!open_ || index < 0 || index >= hdr_.nf) return -1;
    // The whole record is read and written back so that its value and type survive the change of
    // xtra.
    rec_t r;
    if (readrec(&r, index) != 0) return -1;
    r.xtra = number;
    return writerec(&r, index);
}

int cffvfbase::getn0(int* out, int index) noexcept {
    if (!open_ || index < 0 || index >= hdr_.nf || !out) return -1;
    rec_t r;
    if (readrec(&r, index) != 0) return -1;
    *out = r.xtra;
    return 0;
}

}  // namespace cfv
