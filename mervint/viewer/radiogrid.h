#pragma once
// cradiogrid (radio-button grid): a one-line choice strip on the grid kit.
// Row 1 holds the group headers (one covered cell per group, the name
// centred), row 2 one radio cell per column whose value is "0" for the
// chosen option and empty otherwise, row 3 each option's code (the owner
// gives it the height 0). The owner makes the rows and columns; the grid
// fills the cells and keeps the choice. Out-of-range columns and empty
// texts change nothing. UI thread only.
#include "grid/view/gxwnd.h"

class CWnd;

class cradiogrid : public CGXGridWnd {
public:
    // Told of every click on a radio cell; holds the owning dialog.
    class ccb {
    public:
        virtual ~ccb() = default;
        virtual int onclick(ROWCOL row, ROWCOL col, UINT flags, int x, int y) {
            (void)row, (void)col, (void)flags, (void)x, (void)y;
            return 0;
        }
        CWnd* owner = nullptr;
    };

    // callback may be null; when given its owner becomes owner.
    cradiogrid(CWnd* owner, ccb* callback);
    ~cradiogrid() override = default;

    // After the window exists: the mouse wheel, auto-scroll, automatic
    // scroll bars and the kit's switches.
    void setup();
    // Covers row 1 from column a to b under name: 0.
    int setgroup(ROWCOL a, ROWCOL b, const char* name);
    // Row 2 of column c becomes a radio with label as its only choice: 0.
    int setoption(ROWCOL c, const char* label);
    // Row 3 of column c holds code: 0.
    int setcode(ROWCOL c, const char* code);
    // Column c becomes the chosen one (and the current cell): 0.
    int select(ROWCOL c);
    // Chooses the first column whose code equals code ignoring case, else
    // column 1: 0.
    int selectcode(const char* code);
    // The chosen column's code cut to size-1 characters; the buffer stays
    // untouched when nothing is chosen. 0; -1 for a null buffer or a grid
    // without columns.
    int getselected(char* buf, int size);
    int getselcode(char* buf, int size) { return getselected(buf, size); }
    // The code the user chose last by a click ("" before).
    const CString& lastclicked() const noexcept { return clicked; }

    BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;

    CWnd* owner = nullptr;
    ccb* callback = nullptr;

private:
    bool incol(ROWCOL c) const noexcept { return c > 0 && c <= GetColCount(); }
    CString clicked;
};
