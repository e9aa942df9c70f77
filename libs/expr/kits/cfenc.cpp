// The scrambling stream layer and its substitution table.
#include "expr/cfenc.h"

#include "streams/rnd.h"

namespace {

// Pairs the values lo..hi: while more than one value is left, two positions
// below the list's length are drawn; different positions exchange the two
// entries of the table; the drawn values leave the list.
void pairrange(unsigned char* table, int lo, int hi, int* state) noexcept {
    unsigned char list[256];
    int n = 0;
    for (int v = lo; v <= hi; ++v) list[n++] = static_cast<unsigned char>(v);
    while (n > 1) {
        int x = rndbelow(state, n);
        int y = rndbelow(state, n);
        if (x != y) {
            const unsigned char t = table[list[x]];
            table[list[x]] = table[list[y]];
            table[list[y]] = t;
        }
        // Remove the higher position first so the lower one stays valid.
        if (x < y) {
            const int t = x;
            x = y;
            y = t;
        }
        for (int i = x; i + 1 < n; ++i) list[i] = list[i + 1];
        --n;
        if (y != x) {
            for (int i = y; i + 1 < n; ++i) list[i] = list[i + 1];
            --n;
        }
    }
}

}  // namespace

void cfenctable(unsigned char* table, int seed) noexcept {
    for (int i = 0; i < 256; ++i) table[i] = static_cast<unsigned char>(i);
    // A state below 1 would seed itself from the clock and give another
    // table on every run.
    int state = seed < 1 ? 1 : seed;
    pairrange(table, 32, 126, &state);
    pairrange(table, 160, 254, &state);
}

cfenc::cfenc(cab::cbase* inner) noexcept : cab::cende(inner) { maketable(); }

cfenc::~cfenc() = default;

int cfenc::maketable() noexcept {
    cfenctable(table_, seed_);
    return 0;
}

unsigned char cfenc::encbyte(unsigned char b, int) noexcept { return table_[b]; }

unsigned char cfenc::decbyte(unsigned char b, int) noexcept { return table_[b]; }

int cfenc::encblock(unsigned char* out, const unsigned char* in, int n, int) noexcept {
    for (int i = 0; i < n; ++i) out[i] = table_[in[i]];
    return n;
}

int cfenc::decblock(unsigned char* out, const unsigned char* in, int n, int) noexcept {
    // Eight bytes a turn: files are read in blocks of hundreds of bytes.
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const unsigned char b0 = table_[in[i]], b1 = table_[in[i + 1]], b2 = table_[in[i + 2]],
                            b3 = table_[in[i + 3]], b4 = table_[in[i + 4]], b5 = table_[in[i + 5]],
                            b6 = table_[in[i + 6]], b7 = table_[in[i + 7]];
        out[i] = b0, out[i + 1] = b1, out[i + 2] = b2, out[i + 3] = b3;
        out[i + 4] = b4, out[i + 5] = b5, out[i + 6] = b6, out[i + 7] = b7;
    }
    for (; i < n; ++i) out[i] = table_[in[i]];
    return n;
}
