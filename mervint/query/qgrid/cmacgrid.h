#pragma once
// cmacgrid (macro grid): the expression selection grid the query dialogs
// place on their pages. Six columns: 1 tree, 2 check box, 3 the name
// (read-only, field 1 of a list line), 4 "Range From" and 5 "Range To"
// (the user's ranges), 6 the unit (read-only, field 2). A row goes into
// the command text when it is ticked and stands for an expression (the
// name cell's user mark); its text is name, Range From, Range To, Unit.
// A saved selection ticks the rows whose name equals the first field
// exactly and fills their ranges.
//
// The grid keeps its own column elements (ctexg); the owner dialog is
// only remembered. Editing: only cells whose composed style is not
// read-only; the range cells keep only a leading numeric part; Delete
// empties only range cells; rows are never resized, hidden columns never
// dragged. Operations answer 0 or -1 (or what cexg answers); nothing
// throws; UI thread only.
#include "query/qgrid/ctexg.h"

// The range-cell rules both selection grids share (cmacgrid, cfqmacgrid).
namespace macgrid {
// The characters a range cell may hold.
inline constexpr char krangechars[] = "-0123456789.";
// Cuts text before its first character outside krangechars (the whole
// text is examined): 1 when it was cut, 0 when it stays.
int rangefilter(CString& text);
// The cell-modified rule of a range cell: the editor's text (or the
// cell's value when no edit runs) is filtered and, when cut, written back
// as the cell's value.
void filtercell(CGXGridWnd& grid, ROWCOL row, ROWCOL col);
// Delete on a range cell: empties it (read-only lock lifted) and logs
// "Deletion status: SUCCESS" or "FAILED".
void deletecell(CGXGridWnd& grid, ROWCOL row, ROWCOL col);
// 1 unless the composed style of the cell sets read-only.
BOOL canedit(const CGXGridCore& grid, ROWCOL row, ROWCOL col);
// Writes a cell with the read-only lock lifted; the kit's answer.
BOOL putcell(CGXGridCore& grid, ROWCOL row, ROWCOL col, const char* value);
// Prefixes the name cell in column col of every row of level L > 0 with
// 4 x L blanks (tree in column 1).
void indentnames(cexg& grid, ROWCOL col);
}  // namespace macgrid

class cmacgrid : public ctexg<6> {
public:
    enum : int { kcheck = 2, kname = 3, kfrom = 4, kto = 5, kunit = 6 };
    // The six column specs, in element order.
    static const char* const kcolspecs[6];

    // Sets the column specs in order, stopping at the first one
    // setcolspec refuses.
    explicit cmacgrid(CWnd* owner) noexcept;
    ~cmacgrid() override;

    // ---- overrides of cexg ----
    // cexg::init; on success the columns are applied and the header cells
    // of columns 1-3 covered into one.
    int init(UINT id) override;
    // checkranges(2, 3, 4, 5) over all rows.
    int validate(int* badrow, int msg) override;
    // cexg::postload, then the names of rows below the top level indented.
    int postload(const char* path) override;
    // 0 (in the command) only for a ticked row with the user mark that
    // cexg::skipsel keeps; else -1.
    int skipsel(int row) override;
    // The name (trimmed with flag) equal to field 0, case counting: ticks
    // the row (counting it once) and opens its nodes: 0; else -1.
    int matchrow(int n, char* const* fields, int row, int flag) override;

    // ---- added operations, in slot order ----
    // cexg::search: the row found, or -1.
    virtual int findexpr(const char* pattern, int first, int col, const char* options);
    // Empties buf, then the selection text into it (getselbuf): 0, or -1
    // when it does not fit; 0 and "" before the grid has a window.
    virtual int getcmd(char* buf, int size, const char* rowsep, const char* colsep, int trim);
    // A saved selection back into the rows (setsel) once the window
    // exists. 0.
    virtual int setcmd(const char* text, const char* rowsep, const char* colsep, int flag);

    // ---- other names ----
    int loadfld(const char* p, const char* g, const char* s) { return load(p, g, s); }
    int setfldfile(const char* p) { return loadprops(p); }
    int clearsel(int first) { return clearfrom(first); }
    int getlist(char* b, int n, const char* rs, const char* cs, int t) { return getcmd(b, n, rs, cs, t); }
    int gettext(char* b, int n, const char* rs, const char* cs, int t) { return getcmd(b, n, rs, cs, t); }
    int getchoicestext(char* b, int n, const char* rs, const char* cs, int t) {
        return getcmd(b, n, rs, cs, t);
    }
    int setlist(const char* t, const char* rs, const char* cs, int f) { return setcmd(t, rs, cs, f); }
    int settext(const char* t, const char* rs, const char* cs, int f) { return setcmd(t, rs, cs, f); }
    int setchoices(const char* t, const char* rs, const char* cs, int f) { return setcmd(t, rs, cs, f); }
    int getchoices(CString& o, const char* rs, const char* cs, int t) { return getsel(o, rs, cs, t); }
    using cexg::checkranges;
    int checkranges(int* badrow, int msg) { return validate(badrow, msg); }
    int checkchoices(int* badrow, int msg) { return validate(badrow, msg); }
    int rangekind() { return rangestate(); }
    int getrangestate() { return rangestate(); }
    // The range check with messages first: its answer with out empty when
    // it fails, else getsel's.
    int getseltext(CString& out, const char* rowsep, const char* colsep, int trim);

protected:
    // ---- kit hooks ----
    BOOL OnTrackColWidth(ROWCOL col) override;
    BOOL OnTrackRowHeight(ROWCOL row) override;
    BOOL OnStartEditing(ROWCOL row, ROWCOL col) override;
    void OnModifyCell(ROWCOL row, ROWCOL col) override;
    BOOL OnDeleteCell(ROWCOL row, ROWCOL col) override;
    void OnClickedButtonRowCol(ROWCOL row, ROWCOL col) override;
};
