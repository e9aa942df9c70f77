// cgxchk: Ctrl-clicks fill a node's subtree, other clicks go to the grid.
#include "query/qgrid/cgxchk.h"

#include "query/qgrid/cexg.h"
#include "query/qgrid/cgxshc.h"

cgxchk::cgxchk(cexg* owner) noexcept : CGXCheckBox(owner, TRUE, 0, 0), owner_(owner) {}

cgxchk::~cgxchk() = default;

// OnClickedButton receives no mouse flags, so the key states are kept in members while the base
// class handles the release, and cleared afterwards so that a later click without keys doesn't
// inherit them.
BOOL cgxchk::LButtonUp(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) {
    if (flags & MK_CONTROL) ctrl_ = 1;
    shift_ = (flags & MK_SHIFT) ? 1 : 0;
    const BOOL done = CGXCheckBox::LButtonUp(row, col, flags, pt);
    ctrl_ = shift_ = 0;
    return done;
}

void cgxchk::OnClickedButton(ROWCOL row, ROWCOL col) {
    const int ctrl = ctrl_;
    ctrl_ = 0;
    if (owner_) {
        // The box has been toggled by now, so ischecked gives the new state for the children to
        // take.
        if (ctrl)
            setsubtree(row, col, static_cast<ROWCOL>(owner_->treecolumn()), owner_->ischecked(row, col));
        else
            owner_->onchkclick(static_cast<int>(row), static_cast<int>(col));
    }
    CGXCheckBox::OnClickedButton(row, col);
}

int cgxchk::setsubtree(ROWCOL row, ROWCOL col, ROWCOL treecol, int state) {
    // Tree column 0 means there is no tree to follow.
    if (!owner_ || !treecol) return 0;
    const BOOL lock = owner_->LockUpdate(TRUE);
    const int rc = subtree(row, col, treecol, state, 0);
    owner_->LockUpdate(lock);
    owner_->Redraw();
    return rc;
}

int cgxchk::subtree(ROWCOL row, ROWCOL col, ROWCOL treecol, int state, int depth) {
    // Child lists come from cell values and could form a cycle; the depth limit ends it.
    if (depth > 64) return 0;
    cgxshc::cnodeinf node;
    node.loadcell(owner_, row, treecol);
    if (!node.rows()[0]) return 0;
    int rc = 0;
    node.eachchild([&](ROWCOL a, ROWCOL b) {
        // The test of rc also keeps later entries of the list from running after a refusal, since
        // eachchild itself can't be stopped.
        for (ROWCOL r = a; r <= b && rc == 0 && r <= owner_->GetRowCount(); ++r) {
            const int was = owner_->ischecked(r, col);
            // updatecount below is called even for a box that already has the wanted state, so the
            // total is first moved one the other way to keep that box from being counted twice.
            if (was && state && owner_->selected_ > 0) --owner_->selected_;
            if (!was && !state) ++owner_->selected_;
            owner_->SetValueRange(CGXRange(r, col), state ? "1" : "0");
            if (owner_->updatecount(state, static_cast<int>(r), static_cast<int>(col), 1) == -1) {
                rc = -1;
                break;
            }
            if (subtree(r, col, treecol, state, depth + 1) == -1) rc = -1;
        }
    });
    return rc;
}
