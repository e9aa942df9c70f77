// Statistics of the counted-block allocator: rows, tally, dump, letters.
#include <initializer_list>

#include "mem/mrf.h"

#include "textutil/logsink.h"

namespace cmrf {

namespace {
// Keeps running totals of block events and prints them as a table. tally adds an event to its row,
// then raises the offset row to the largest live amount so far, create less unlink. Shares of one
// repeated shape can wait as a count in held and heldhits; now adds them to a copy for a reader,
// while settle makes them part of the addref row. dump reads through now, so its table includes
// the waiting shares.
void peak(std::int64_t& col, std::int64_t v) noexcept {
    if (v > col) col = v;
}
}  // namespace

void cstat::clear() noexcept {
    for (cstatrow* r : {&create, &resize, &addref, &unlink, &offset, &losize, &hisize}) r->clear();
    // The extremes start again: no shape is known to lie inside them.
    ++xgen;
    // All bits set unpacks to a nel and elsize of -1, a shape that doalloc refuses.
    held = ~std::uint64_t{0};
    heldhits = 0;
}

cstatrow cstat::now(const cstatrow& row) const noexcept {
    cstatrow r = row;
    // The test is on the address: a copy of addref comes back without the waiting shares.
    if (&row != &addref || heldhits == 0) return r;
    // nel sits in the upper half and elsize in the lower: 0x0000000300000008 is 3 elements of 8
    // bytes, and 5 such shares add 5 to hits, 15 to nel and 40 to elsize.
    const int nel = static_cast<int>(static_cast<std::uint32_t>(held >> 32));
    const int elsize = static_cast<int>(static_cast<std::uint32_t>(held));
    r.hits += heldhits;
    r.nel += heldhits * nel;
    r.elsize += heldhits * elsize;
    r.size += heldhits * detail::product32(nel, elsize);
    r.aloc += heldhits * heldbytes;
    return r;
}

void cstat::settle() noexcept {
    // Must come before the reset, since now reads heldhits; in the other order the waiting shares
    // would be lost.
    addref = now(addref);
    heldhits = 0;
}

int tally(cstat* st, cstatrow* row, int nel, int elsize, int bytes) noexcept {
    if (!st || !row) return -1;
    row->add(nel, elsize, bytes);
    // With 100 bytes created and 40 unlinked, 60 are live; a peak of 100 reached earlier stays.
    peak(st->offset.aloc, st->create.aloc - st->unlink.aloc);
    peak(st->offset.size, st->create.size - st->unlink.size);
    peak(st->offset.hits, st->create.hits - st->unlink.hits);
    detail::extremes(st, nel, elsize, bytes);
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
        sink->printf("| %-6.6s | %12lld | %12lld | %12lld | %12lld | %12lld |", label,
                     static_cast<long long>(r.hits), static_cast<long long>(r.nel),
                     static_cast<long long>(r.elsize), static_cast<long long>(r.size),
                     static_cast<long long>(r.aloc));
    };
    sink->printf("%s", kTop);
    sink->printf("%s",
                 "| member | hits         | nel          | elsize       | size         | aloc         |");
    sink->printf("%s", kMid);
    line("create", now(create));
    line("resize", now(resize));
    line("addref", now(addref));
    line("unlink", now(unlink));
    sink->printf("%s", kMid);
    line("offset", now(offset));
    line("losize", now(losize));
    line("hisize", now(hisize));
    sink->printf("%s", kEnd);
    return 0;
}

char* letters(char* buf, std::int32_t number) noexcept {
    // Digits from the least significant one, then reversed; a negative
    // number is taken as its unsigned 32-bit value.
    std::uint32_t n = static_cast<std::uint32_t>(number);
    char tmp[16];
    int k = 0;
    // The body runs once even for 0, which gives one digit; padding then makes it "AA". 25 gives
    // "AZ", 26 "BA" and 676 "BAA". Seven digits cover the 32-bit range.
    do {
        tmp[k++] = static_cast<char>('A' + n % 26);
        n /= 26;
    } while (n != 0);
    if (k < 2) tmp[k++] = 'A';
    for (int i = 0; i < k; ++i) buf[i] = tmp[k - 1 - i];
    buf[k] = '\0';
    return buf;
}

}  // namespace cmrf
