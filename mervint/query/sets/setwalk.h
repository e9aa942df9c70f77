#pragma once
// setwalk (the selected-code walk's record table): where the tree walk of
// ctlmngr::selectedcodes records the checked items of a set or segment
// tree, one record per fully checked subtree (its top item, flagged when it
// has descendants) and one per checked item whose subtree is only partly
// checked, placed after the records of its checked descendants.
//
// The table holds N records (2000 for the set dialogs, 6000 for the segment
// dialog). A record that would fall past it is not written: the walk keeps
// its positions (so no record already written is overwritten) and the
// table is flagged overflowed, which the owner turns into its "does not
// fit" answer. Owned by its dialog; UI thread only.
#include "frame/ctlmngr.h"
#include "frame/ctreectrl.h"

template <int N>
struct tsetwalk {
    static constexpr int kcapacity = N;
    HTREEITEM items[N] = {};
    int whole[N] = {};
    int last = -1;
    int overflowed = 0;

    // Empties the table before a walk.
    void reset() noexcept {
        last = -1;
        overflowed = 0;
    }
    // One record of the walk: the position is start - 1 for an unchecked
    // item, start when the whole subtree is checked (counts equal), else
    // end. When the position is not below start the item is recorded there
    // (whole-subtree flag 1 when the counts are equal and above 1). The
    // number of positions taken from start on, p - start + 1.
    int record(int start, int end, HTREEITEM item, int checked, int counta, int countb) noexcept {
        if (!checked)
            end = start - 1;
        else if (counta == countb)
            end = start;
        if (end >= start) {
            if (end >= 0 && end < N) {
                last = end;
                items[end] = item;
                whole[end] = counta == countb && counta > 1 ? 1 : 0;
            } else {
                overflowed = 1;
            }
        }
        return end - start + 1;
    }
    // The codes of the records joined by "|" ("*" after a whole subtree),
    // built by the manager's walk with the owner's two callbacks.
    char* codes(char* work, int worksize, ctlmngr& m, ctreectrl& tree, ctlmngr::visittest test, void* tdata,
                ctlmngr::visitaggregate aggregate, void* adata) {
        reset();
        return m.selectedcodes(work, worksize, &tree, test, tdata, aggregate, adata, &last, items, N, whole,
                               N, 0, nullptr);
    }
};
