#pragma once
// citlmngr (index tree-list manager): the code-hierarchy manager of the
// index selection dialog, over the index master ("indprk1" on
// "industry_gp_code", names in "industry_name", eight levels of two digits
// unless the level master says otherwise, no extra column). It adds one
// fill: only the rows whose padded code begins with one of a few prefixes,
// so one master feeds two trees (the VORSA indices under "04", the
// classification under "02|03").
//
// The manager owns its master (loaded from the path); the owner window is
// kept for the dialog and not used. fillbyprefix answers -1 and leaves
// the tree as it was when the master or its columns cannot be used.
#include "frame/ctlmngr.h"

class CWnd;

class citlmngr : public ctlmngr {
public:
    static constexpr int kprefixes = 20;  // prefixes read from a list

    citlmngr(const char* path, CWnd* owner) noexcept;
    ~citlmngr() override;

    CWnd* owner() const noexcept { return owner_; }

    // Appends to tree, in index order, an item for every row whose code
    // (padded with zeros to the total width) begins with one of the
    // prefixes ("|"-joined, the first 20; case counted; empty parts are
    // ignored; none at all keeps every row). An item goes under the last
    // item added one level up (top level for the first level, or when
    // there is none), carries its deepest non-zero segment as data and
    // image 0. Nothing is expanded. 0, or -1 (tree untouched) when the
    // columns or the index cannot be bound or the tree has no window.
    virtual int fillbyprefix(ctreectrl* tree, const char* prefixes);

private:
    CWnd* owner_;
};
