// cas::cbase: self-print, entry and byte dumps; key references' print.
#include <cstdio>
#include <cstring>

#include "streams/cas.h"
#include "textutil/clocale.h"

namespace cas {

// Renders a store and its keys as readable text, and appends bytes to a key under construction.
// One method formats the counters and media into a line; the two dumps send tables to a sink, one
// row per entry or per 20 bytes of an area. Neither dump packs first, so a dirty store shows its
// entries as they lie, deleted and superseded ones included. The line printer writes up to 400
// bytes into the caller's buffer.
char* cbase::print(char* buf) noexcept {
    char d[64], k[64], t[64], nd[16], nk[16], nt[16], tk[16];
    tu::snprintf_c(nd, sizeof nd, "%d", dirused_);
    tu::snprintf_c(nk, sizeof nk, "%d", keyused_);
    tu::snprintf_c(nt, sizeof nt, "%d", datused_);
    tu::snprintf_c(tk, sizeof tk, "%d", ticket_);
    tu::snprintf_c(buf, 400, "as.base { dir %s:%s, key %s:%s, dat %s:%s, ticket %s, %s, %s }",
                   cioprint(d, dir_), nd, cioprint(k, key_), nk, cioprint(t, dat_), nt, tk,
                   dirty_ ? "DIRTY" : "clean", created_ ? "CREATED" : "not-created");
    return buf;
}

int cbase::dump(clxl::cbase* sink, int flags, rowproc row, void* user, int from, int to) noexcept {
    if (!sink) return -1;
    if (from < 0) from = 0;
    // A negative end means through the last entry, and a larger one is clamped. When from is not
    // below to, only the header and footer are printed.
    if (to < 0 || to > dirused_) to = dirused_;
    char f[16], t[16];
    tu::snprintf_c(f, sizeof f, "%d", from);
    tu::snprintf_c(t, sizeof t, "%d", to);
    sink->printf("%s", ".-------.--------.--------------------------+--------------------------.");
    sink->printf("| seqno | ticket | key                      | dat                      | %s..%s", f, t);
    sink->printf("%s", "|       |        | seek   | used   | size   | seek   | used   | size   |");
    sink->printf("%s", "+-------+--------+--------+--------+--------+--------+--------+--------+");
    for (int i = from; i < to; ++i) {
        asentry e{};
        // An unreadable record ends the rows, but the footer still follows and the result is still
        // 0.
        if (getentry(&e, i) != 0) break;
        char v[8][16];
        const int vals[8] = {i, e.ticket, e.kseek, e.kused, e.ksize, e.dseek, e.dused, e.dsize};
        for (int k = 0; k < 8; ++k) tu::snprintf_c(v[k], sizeof v[k], "%d", vals[k]);
        // row is not told this size: it may write at most 2001 bytes, terminator included.
        char text[2001];
        text[0] = 0;
        if (row) {
            char* kp = nullptr;
            char* dp = nullptr;
            // Bit 2 of flags requests the key and bit 1 the data. No copy buffer is offered, so
            // row must accept a null address, which comes with length 0.
            if (!(flags & 2) || putkey(&kp, nullptr, e.kseek, e.kused) != 0) kp = nullptr;
            if (!(flags & 1) || e.dseek < 0 || putdat(&dp, nullptr, e.dseek, e.dused) != 0) dp = nullptr;
            row(user, text, this, i, &e, kp, kp ? e.kused : 0, dp, dp ? e.dused : 0);
            text[2000] = 0;
        }
        sink->printf("| %5s | %6s | %6s | %6s | %6s | %6s | %6s | %6s |%s%s", v[0], v[1], v[2], v[3], v[4],
                     v[5], v[6], v[7], text[0] ? " " : "", text);
    }
    sink->printf("%s", "'-------'--------'--------'--------'--------'--------'--------'--------'");
    return 0;
}

int cbase::hexdump(clxl::cbase* sink, cio* io, int from, int to) noexcept {
    if (!sink) return -1;
    if (from < 0) from = 0;
    // A negative end takes the used length of whichever area io is; an io that is none of the
    // three gives 0 and no rows. Three entries give 3 * 28 = 84 bytes, so rows start at 0, 20, 40,
    // 60 and 80, the last holding 4 bytes.
    if (to < 0) to = io == key_ ? keyused_ : io == dat_ ? datused_ : io == dir_ ? dirused_ * 28 : 0;
    char f[16], t[16];
    tu::snprintf_c(f, sizeof f, "%d", from);
    tu::snprintf_c(t, sizeof t, "%d", to);
    sink->printf(
        "%s",
        ".--------.-------------------------------------------------------------.----------------------.");
    sink->printf(
        "| offset | 00 01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17 18 19 | _123456789_123456789 | "
        "%s..%s",
        f, t);
    sink->printf(
        "%s",
        "+--------+-------------------------------------------------------------+----------------------+");
    static const char kHex[] = "0123456789ABCDEF";
    for (int line = from; line < to; line += 20) {
        char hex[61], chars[21];
        bool bad = false;
        for (int k = 0; k < 20; ++k) {
            int pos = line + k;
            char* h = hex + 3 * k;
            // Cells past the end are blanked to keep the columns aligned.
            if (pos >= to) {
                h[0] = h[1] = ' ';
                chars[k] = ' ';
            } else {
                unsigned char b = 0;
                // After one failed read the rest of the row is marked without reading; the next
                // row tries again.
                if (!bad && asioread(io, &b, pos, 1) != 0) bad = true;
                if (bad) {
                    h[0] = h[1] = '_';
                    chars[k] = '_';
                } else {
                    h[0] = kHex[b >> 4];
                    h[1] = kHex[b & 15];
                    // A zero byte and a failed read both show '_' here; the hex column tells them
                    // apart, 00 against __.
                    chars[k] = b == 0 ? '_' : (b >= 32 && b < 127) ? static_cast<char>(b) : '.';
                }
            }
            h[2] = ' ';
        }
        // Twenty cells of three characters fill 60; ending at 59 drops the last space.
        hex[59] = 0;
        chars[20] = 0;
        sink->printf("| %6d | %s | %s |", line, hex, chars);
    }
    sink->printf(
        "%s",
        "'--------'-------------------------------------------------------------'----------------------'");
    return 0;
}

// buf needs 3 * n + 2 bytes: the two bytes 41 00 print as "A_/4100", seven characters and the
// terminator. A null or empty key prints "/".
char* ckey::print(char* buf) const noexcept {
    static const char kHex[] = "0123456789ABCDEF";
    int n = len_ > 0 && key_ ? len_ : 0;
    char* p = buf;
    for (int i = 0; i < n; ++i) {
        unsigned char b = static_cast<unsigned char>(key_[i]);
        *p++ = (b >= 32 && b < 127) ? static_cast<char>(b) : '_';
    }
    *p++ = '/';
    for (int i = 0; i < n; ++i) {
        unsigned char b = static_cast<unsigned char>(key_[i]);
        *p++ = kHex[b >> 4];
        *p++ = kHex[b & 15];
    }
    *p = 0;
    return buf;
}

ckeybuf& ckeybuf::add(const void* bytes, int len) noexcept {
    // Failure sticks: once an append is refused, later ones are ignored even if they would fit, so
    // no key is built with a piece missing from its middle. Null or empty input changes nothing
    // and is not a failure.
    if (!bytes || len <= 0 || failed_) return *this;
    // An append beyond the buffer is refused and marks the builder failed.
    if (len > size_ - len_) {
        failed_ = true;
        return *this;
    }
    std::memcpy(buf_ + len_, bytes, static_cast<std::size_t>(len));
    len_ += len;
    return *this;
}

}  // namespace cas
