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
    std::int32_t kindweight(int kind) const noexcept { return kind >= 1 && kind <= 12 ? weight[kind] : 0; }
    // The comparison over the program (data = the keyprog).
    static int compare(void* data, cbase* table, csort* s, int r1, int c1, int r2, int c2);
};

// Sorts with the program: keys are read once per element, the order is
// found on the keys alone (the same order, ties included, as the plain
// engine gives), and every element is then moved once (rcs/keymove.h: in
// place in a memory store, through memory when the block's records fit the
// budget, else in runs through a scratch file); a store that cannot hand
// out its records, or a budget too small for any of these, has the block
// put in order by exchanges instead. Falls back to the plain engine
// (runwith) when the program's key cells are not fixed or memory runs
// short. 0, or -1 when a run could not be read back from its scratch file
// (the block is then incomplete).
int keyedsort(csort& s, keyprog& prog) noexcept;

// The memory the keyed sort may take to move a block (256 MB to begin
// with; 0 leaves every block to exchanges); a negative value only asks.
// The previous budget.
std::int64_t setsortbudget(std::int64_t bytes) noexcept;

}  // namespace crcs
