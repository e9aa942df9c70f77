#pragma once
// The key program of the sheet sorts: a compiled key text and the
// comparison that runs it.
//
// Items, read left to right with blanks and tabs skipped before each:
//   "rdel" n, "cdel" n   offsets of the key cells inside an element (kept in
//                        the sort object, so they stay set for later
//                        comparisons)
//   "+", "-"             ascending, descending
//   "?"                  compare the two elements on the current key cells
//   X ~ E N R A F D S U W M directly followed by a number: the weight of
//                        that kind letter
//   "*" directly followed by a number: the weight of all twelve letters
// Weights belong to the whole program (the last setting wins). A "?" gives
// (weight of the first cell's kind - weight of the second's) x direction,
// or when that is 0 kvcmp x direction; the first non-zero "?" decides.
// The first character that starts no item ends the program.
#include <cstdint>

#include "rcs/csort.h"

namespace crcs {

struct keyprog {
    enum op : std::int8_t { RDEL, CDEL, PLUS, MINUS, CMP };
    struct item {
        op code;
        std::int32_t n;
    };
    static constexpr int kMaxItems = 1024;
    item items[kMaxItems];
    int nitems = 0;
    std::int32_t weight[16] = {};  // by kind (1 .. 12)

    // Compiles the text; 0.
    int compile(const char* text) noexcept;
    // Weight of a value kind (a kind without a tag letter weighs 0).
    std::int32_t kindweight(int kind) const noexcept {
        return kind >= 1 && kind <= 12 ? weight[kind] : 0;
    }
    // The comparison over the program (data = the keyprog).
    static int compare(void* data, cbase* table, csort* s, int r1, int c1, int r2, int c2);
};

// Sorts with the program: keys are read once per element and the block
// is then put in order with one range exchange per element row. Falls back
// to the plain engine (runwith) when the program's key cells are not fixed
// or memory runs short. 0.
int keyedsort(csort& s, keyprog& prog) noexcept;

}  // namespace crcs
