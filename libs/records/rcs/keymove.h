#pragma once
// keymove: puts the elements of a sort's block in a found order, moving
// each element's records once instead of exchanging elements step by step.
//
// The ways, tried in turn (the budget is the memory they may take, see
// crcs::setsortbudget):
// - in place, for stores that keep their records in one memory block
//   (chfv::cbase::recblock): the order's cycles are walked, each element
//   copied once; the memory taken is one element's records;
// - through memory: the records the block spans are read at once, put in
//   order in memory and written back at once, when they fit the budget;
// - in runs, for larger blocks: the block is read in runs that fit the
//   budget, each run put in order of destination and kept in a scratch file
//   of the temporary folder (unlinked at once), and the runs are then read
//   back side by side, every element going to its place in one ascending
//   pass over the block.
// The records are moved as they are: the outcome is the same as exchanging
// the elements with the table's swapblock. Each way refuses, having moved
// nothing, when it cannot be had (no record access, memory or file short).
#include <cstdint>
#include <vector>

#include "rcs/csort.h"

namespace crcs {

// The top-left cell of element i of a normalised sort block: csort::position
// without its divisions in the usual case of one element per row or column.
inline void place(const csort& s, int i, int* row, int* col) noexcept {
    if (s.cnel == 1) {
        *row = i * s.res + s.rhead;
        *col = s.chead;
    } else if (s.rnel == 1) {
        *row = s.rhead;
        *col = i * s.ces + s.chead;
    } else {
        s.position(i, row, col);
    }
}

// Gives position p of the normalised sort block the element that stands at
// perm[p] (a permutation of 0 .. count-1, changed on the way). 1 when done;
// 0, with nothing moved, when no way above could be had (the caller then
// exchanges); -1 when a run could not be read back from the scratch file
// once the block was being rewritten (the block is then incomplete).
int moveorder(csort& s, std::vector<int>& perm, std::int64_t budget) noexcept;

}  // namespace crcs
