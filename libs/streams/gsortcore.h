#pragma once
// gsortcore: the algorithm behind gsort (see gsort.h), as a template over
// the operations, for callers that sort their own arrays and must get
// exactly the order gsort gives (the same comparisons and exchanges in the
// same sequence) without a call through a pointer per comparison.
//
// Ops provides, on element indices:
//   int compare(i, j)      < 0, 0, > 0
//   void exchange(i, j)    swaps two elements
//   void rotate(x, y, z)   y moves to x, z to y, x to z
//   void reached(depth)    the nesting reached by a part of two or more
// A quicksort with the middle element as pivot and a three-way partition
// that gathers the elements equal to the pivot; it recurses into the
// smaller part only. Not stable; never compares or exchanges an element
// with itself. A comparison that contradicts itself (a key read from data
// that the exchanges move) gives some order, never an endless partition:
// each round of a partition places at least one element for good, so a
// partition that runs longer than its part has elements ends there.
#include <cstdint>

template <class Ops>
struct gsortcore {
    const Ops& k;

    void sort(std::int64_t lo, std::int64_t hi, int depth) const noexcept {
        if (hi - lo >= 2) k.reached(depth);
        while (hi - lo >= 2) {
            std::int64_t el = lo + (hi - lo) / 2, er = el;  // the equal run
            std::int64_t i = lo, j = hi - 1;
            for (std::int64_t rounds = 2 * (hi - lo) + 8; rounds > 0; --rounds) {
                while (i < el) {
                    int c = k.compare(i, el);
                    if (c < 0) {
                        ++i;
                    } else if (c == 0) {
                        if (i != el - 1) k.exchange(i, el - 1);
                        --el;
                    } else {
                        break;
                    }
                }
                while (j > er) {
                    int c = k.compare(j, er);
                    if (c > 0) {
                        --j;
                    } else if (c == 0) {
                        if (j != er + 1) k.exchange(j, er + 1);
                        ++er;
                    } else {
                        break;
                    }
                }
                if (i < el && j > er) {
                    k.exchange(i, j);
                    ++i;
                    --j;
                } else if (i < el) {
                    // Move the large element past the run: the run shifts left.
                    if (i == el - 1)
                        k.exchange(i, er);
                    else
                        k.rotate(i, el - 1, er);
                    --el;
                    --er;
                } else if (j > er) {
                    // Move the small element before the run: the run shifts right.
                    if (j == er + 1)
                        k.exchange(j, el);
                    else
                        k.rotate(j, er + 1, el);
                    ++el;
                    ++er;
                } else {
                    break;
                }
            }
            // Nested call on the smaller part, loop on the larger.
            if (el - lo < hi - (er + 1)) {
                sort(lo, el, depth + 1);
                lo = er + 1;
            } else {
                sort(er + 1, hi, depth + 1);
                hi = el;
            }
        }
    }
};
