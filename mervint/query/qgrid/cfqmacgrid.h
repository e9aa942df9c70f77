#pragma once
// cfqmacgrid (statement macro grid): the statement expression grid of the
// indicator pickers. 23 columns: 1 tree, 2 the name (read-only), 3-20
// check columns, each one variant of the expression with a sub-label
// (shown in header row 1) and a command code, grouped under "Financials"
// (3-4), "Interim Financials" (5-8) and "SPAN 1" to "SPAN 4" (9-10,
// 11-14, 15-16, 17-20); 21 "Range From", 22 "Range To", 23 the unit. A
// row goes into the command text when one of 3-20 is ticked and it stands
// for an expression; its text is name, the ticked codes joined by "~",
// Range From, Range To, Unit. A saved row ticks the columns whose codes it
// names (ignoring case) and fills the ranges.
//
// Header row 1 (the sub-labels) is never cleared or matched. The range
// cells, editing, Delete and sizing follow the rules of cmacgrid (range
// columns 21 and 22). Operations answer 0 or -1; nothing throws; UI
// thread only.
#include "query/qgrid/cmacgrid.h"

class cfqmacgrid : public ctexg<23> {
public:
    enum : int { kname = 2, kfirstchk = 3, klastchk = 20, kfrom = 21, kto = 22, kunit = 23 };
    // The 23 column specs, in element order.
    static const char* const kcolspecs[23];

    // Fills the sub-label and command-code tables, then sets the column
    // specs in order, stopping at the first one refused.
    explicit cfqmacgrid(CWnd* owner) noexcept;
    ~cfqmacgrid() override;

    // ---- overrides of cexg ----
    // cexg::init, then layoutheaders on success.
    int init(UINT id) override;
    // The ticked codes of row joined by "~" (at most 199 characters) into
    // buf when given: 0; -1 (buf untouched) when none is ticked.
    int rowextra(char* buf, int size, int row) override;
    // checkranges(c, 2, 21, 22) for c from 3 to 20; the first failure.
    int validate(int* badrow, int msg) override;
    // Non-zero for the header rows.
    int skipclear(int row) override;
    int postload(const char* path) override;
    int skipsel(int row) override;
    // Columns 3-20: the code when ticked, 1 when the text is non-empty.
    int celltext(CString& text, int row, int col) override;
    int matchrow(int n, char* const* fields, int row, int flag) override;

    // ---- added operations, in slot order ----
    virtual int findexpr(const char* pattern, int first, int col, const char* options);
    // The sub-label (or command code) of columns 3-20 into buf (bounded);
    // other columns leave buf alone. 0.
    virtual int sublabel(char* buf, int size, int col);
    virtual int cmdcode(char* buf, int size, int col);
    // Applies the columns, covers the header groups, adds header row 1
    // with the sub-labels and freezes the tree and name columns. 0.
    virtual int layoutheaders();
    virtual int getcmd(char* buf, int size, const char* rowsep, const char* colsep, int trim);
    virtual int setcmd(const char* text, const char* rowsep, const char* colsep, int flag);

    using cexg::checkranges;
    using cexg::cmdcode;
    using cexg::sublabel;
    int checkranges(int* badrow, int msg) { return validate(badrow, msg); }

protected:
    BOOL OnTrackColWidth(ROWCOL col) override;
    BOOL OnTrackRowHeight(ROWCOL row) override;
    BOOL OnStartEditing(ROWCOL row, ROWCOL col) override;
    void OnModifyCell(ROWCOL row, ROWCOL col) override;
    BOOL OnDeleteCell(ROWCOL row, ROWCOL col) override;
    void OnClickedButtonRowCol(ROWCOL row, ROWCOL col) override;
};
