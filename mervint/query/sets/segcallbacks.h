#pragma once
// segcallbacks (the segment dialog's tree and list callbacks): what makes a
// press on an item's check image in the classification tree (1046) or the
// classification list (1201) of the segment dialog toggle the item (with
// Ctrl its whole subtree) in both, and every image change of a tree item
// add or remove the item's row in the selected list (1295). The dialog
// installs csegtcb on its tree and cseglcb on its list (its own names for
// them are csegdlg::ctcb and csegdlg::clcb) and implements csegowner.
//
// The owner's record table (segwalk, 6000 records) is where the chosen
// codes are collected (segcodes); a record past it is not written and the
// walk is flagged overflowed (csegwalk::overflowed) for the dialog to
// report. The callbacks own nothing and rely on the owner's manager: tree
// and list only hold items once it exists. UI thread only.
#include "core/clistctrl.h"
#include "frame/ctlmngr.h"
#include "frame/ctreectrl.h"
#include "query/sets/setwalk.h"

using csegwalk = tsetwalk<6000>;

// What the callbacks need of the segment dialog.
class csegowner {
public:
    virtual ~csegowner();
    virtual ctlmngr* segmanager() = 0;
    virtual ctreectrl& segtree() = 0;      // 1046
    virtual clistctrl& seglist() = 0;      // 1201
    virtual clistctrl& segselected() = 0;  // 1295
    virtual int& segstate() = 0;           // the mark state word
    virtual csegwalk& segwalk() = 0;       // record items, flags, last record
    virtual int updateselheader() = 0;
};

// The tree's callback.
class csegtcb : public ctreectrl::cqualifier {
public:
    explicit csegtcb(csegowner* o) noexcept : owner(o) {}
    ~csegtcb() override;
    // A press on the icon toggles the item (its subtree exactly when the
    // key flag is 1, Ctrl), refreshes the heading and redraws the tree. 0.
    int lbuttondown(void* user, HTREEITEM item, data_t data, const char* text, int onicon, int modifier,
                    int x, int y) override;
    // New image 0 deletes the item's selected row; 1 adds "|~|%ld||%s"
    // (a new row, every column widened) unless the image already is 1.
    // Always 0 (allowed).
    int maychangeimage(void* user, HTREEITEM item, data_t data, const char* text, int image) override;
    csegowner* owner;
};

// The classification list's callback.
class cseglcb : public clistctrl::cqualifier {
public:
    explicit cseglcb(csegowner* o) noexcept : owner(o) {}
    ~cseglcb() override;
    // A press on a row's icon toggles the row's tree item as the tree's
    // press does, with the selected list's updates held meanwhile. 0.
    int onlbuttondown(CWnd* w, int row, clistctrl::data_t data, const char* record, int onimage, int modifier,
                      int x, int y) override;
    csegowner* owner;
};

// The owner's check of a tree item: 1 when its image is not 0.
int segischecked(csegowner& owner, HTREEITEM item);
// One record of the walk into the owner's table (setwalk.h).
int segrecordcode(csegowner& owner, int start, int end, HTREEITEM item, int checked, int counta, int countb);
// The chosen codes, "|"-joined ("*" after a whole subtree), into work (cut
// to worksize-1); the table's last record is -1 when nothing is checked.
char* segcodes(csegowner& owner, char* work, int worksize);
