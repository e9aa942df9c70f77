// Statistics of the counted-block allocator: rows, tally, dump, letters.
#include <initializer_list>

#include "mem/mrf.h"

#include "textutil/logsink.h"

namespace cmrf {

namespace {
// nel x elsize as the 32-bit product the statistics have always summed
// (wraps instead of overflowing).
std::int32_t product32(int nel, int elsize) noexcept {
    // 65536 x 65536 gives 0 and 65536 x 32768 gives -2147483648, so the size column can fall
    // behind the byte column for large blocks.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(nel) *
                                     static_cast<std::uint32_t>(elsize));
}

void lowest(double& col, double v) noexcept {
    // Here 0 means not set yet, so the first value is taken whatever it is: 0 followed by 5 leaves
    // 5.
    if (v < col || col == 0) col = v;
}
void highest(double& col, double v) noexcept {
    if (v > col || col == 0) col = v;
}
void peak(double& col, double v) noexcept {
    // Unlike highest, this gives 0 no special meaning, so a negative value never replaces a column
    // at 0.
    if (v > col) col = v;
}
}  // namespace

void cstatrow::add(int n, int e, int bytes) noexcept {
    hits += 1;
    nel += n;
    elsize += e;
    // Each product wraps on its own, but the sum is kept in a double and can pass the 32-bit
    // range.
    size += product32(n, e);
    aloc += bytes;
}

void cstat::clear() noexcept {
    // The rows are listed by hand, so a row added to the statistics must be added here to be
    // cleared.
    for (cstatrow* r : {&create, &resize, &addref, &unlink, &offset, &losize, &hisize}) r->clear();
}

int tally(cstat* st, cstatrow* row, int nel, int elsize, int bytes) noexcept {
    if (!st || !row) return -1;
    // The row is updated first so that the live figures below include this call. With 300 bytes
    // created and 100 unlinked, 200 are live, and offset.aloc rises only if it was below 200.
    row->add(nel, elsize, bytes);
    peak(st->offset.aloc, st->create.aloc - st->unlink.aloc);
    peak(st->offset.size, st->create.size - st->unlink.size);
    const double live = st->create.hits - st->unlink.hits;
    peak(st->offset.hits, live);
    // The first entry is the live block count and the other four describe this call alone. The
    // three arrays must keep the same order, since one index pairs each value with its low and
    // high column.
    const double vals[5] = {live, static_cast<double>(nel), static_cast<double>(elsize),
                            static_cast<double>(product32(nel, elsize)),
                            static_cast<double>(bytes)};
    double* lo[5] = {&st->losize.hits, &st->losize.nel, &st->losize.elsize, &st->losize.size,
                     &st->losize.aloc};
    double* hi[5] = {&st->hisize.hits, &st->hisize.nel, &st->hisize.elsize, &st->hisize.size,
                     &st->hisize.aloc};
    for (int i = 0; i < 5; ++i) {
        lowest(*lo[i], vals[i]);
        highest(*hi[i], vals[i]);
    }
    return 0;
}

int cstat::dump(clxl::cbase* sink) const noexcept {
    if (!sink) return -1;
    static const char* const kTop =
        ".--------.--------------.--------------.--------------.--------------.--------------.";
    static const char* const kMid =
        "+--------+--------------+--------------+--------------+--------------+--------------+";
    static const char* const kEnd =
        "'--------'--------------'--------------'--------------'--------------'--------------'";
    auto line = [sink](const char* label, const cstatrow& r) {
        // The widths match the ruled lines, 6 and 12 characters plus a blank on either side; a
        // number of more than 12 digits pushes its row out of line.
        sink->printf("| %-6.6s | %12.0lf | %12.0lf | %12.0lf | %12.0lf | %12.0lf |", label, r.hits,
                     r.nel, r.elsize, r.size, r.aloc);
    };
    sink->printf("%s", kTop);
    sink->printf("%s", "| member | hits         | nel          | elsize       | size         | aloc         |");
    sink->printf("%s", kMid);
    line("create", create);
    line("resize", resize);
    line("addref", addref);
    line("unlink", unlink);
    sink->printf("%s", kMid);
    line("offset", offset);
    line("losize", losize);
    line("hisize", hisize);
    sink->printf("%s", kEnd);
    return 0;
}

// Writes the number in base 26 with 'A' as 0, so 26 gives "BA" and 27 gives "BB". The largest
// unsigned values need seven letters, so buf must hold 8 bytes.
char* letters(char* buf, std::int32_t number) noexcept {
    // Digits from the least significant one, then reversed; a negative
    // number is taken as its unsigned 32-bit value.
    std::uint32_t n = static_cast<std::uint32_t>(number);
    char tmp[16];
    int k = 0;
    do {
        tmp[k++] = static_cast<char>('A' + n % 26);
        n /= 26;
    } while (n != 0);
    // Results have at least two letters: the pad is added before the reversal and so ends up in
    // front, making 0 "AA" and 1 "AB".
    if (k < 2) tmp[k++] = 'A';
    for (int i = 0; i < k; ++i) buf[i] = tmp[k - 1 - i];
    buf[k] = '\0';
    return buf;
}

}  // namespace cmrf
