#pragma once
// cgxchk (check cell): the check box of the expression grid's check
// columns (control 20000). It notes on the button's release whether Ctrl
// was held; after the kit has toggled the box ("1" or "0") a Ctrl-click
// gives the node's subtree the new state (setsubtree) and any other click
// goes to the grid (cexg::onchkclick: Shift-click fill and anchor). The
// grid owns the control.
#include "grid/view/gxwnd.h"

class cexg;

class cgxchk : public CGXCheckBox {
public:
    explicit cgxchk(cexg* owner) noexcept;
    ~cgxchk() override;

    // Notes Ctrl (mouse flag 8), then the kit's toggle.
    BOOL LButtonUp(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
    // After the toggle: the subtree (Ctrl) or the grid's click; then the
    // kit's button notification. The Ctrl note is cleared.
    void OnClickedButton(ROWCOL row, ROWCOL col) override;
    // Sets column col of every child row of row's node (tree column
    // treecol) to state, counting each change with cexg::updatecount, and
    // the children's subtrees in turn; stops at the first refusal. 0, or -1
    // after a refusal.
    virtual int setsubtree(ROWCOL row, ROWCOL col, ROWCOL treecol, int state);

    int ctrlheld() const noexcept { return ctrl_; }
    // Shift was held at the release being handled (the mouse flags).
    int shiftheld() const noexcept { return shift_; }

private:
    int subtree(ROWCOL row, ROWCOL col, ROWCOL treecol, int state, int depth);
    cexg* owner_;
    int ctrl_ = 0;
    int shift_ = 0;
};
