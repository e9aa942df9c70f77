#pragma once
// ctcustgrid (chart template custom grid) and ctcdg (chart template data
// grid): the two grids of the chart template editor. ctcustgrid is the grid
// window bound to a control of the editor, set up once (no rows, no
// columns, drop-down list cells registered); it ignores the Delete key in
// its cells. ctcdg adds the grid's kind (data series or studies), the
// column whose clicks open a picker and the title column; its clicks on
// rows below the header go to the editor before the grid's own handling.
// Both belong to the editor, which outlives them.
#include <cstddef>

#include "grid/view/gxwnd.h"

class ctedittmpldlg;

class ctcustgrid : public CGXGridWnd {
public:
    explicit ctcustgrid(ctedittmpldlg* dlg) noexcept : owner(dlg) {}
    // Binds the grid to the editor's control id and sets it up (once).
    BOOL bind(UINT id, CWnd* parent);
    // The Delete key never empties a cell here.
    BOOL OnDeleteCell(ROWCOL row, ROWCOL col) override;

    ctedittmpldlg* owner;
    int initialised = 0;
};

class ctcdg : public ctcustgrid {
public:
    // folder is not kept (the indicator file's folder follows the template).
    ctcdg(ctedittmpldlg* dlg, int indcol, int titlecol, const char* folder, int isdata) noexcept
        : ctcustgrid(dlg), datagrid(isdata), indcolumn(indcol), titlecolumn(titlecol) {
        (void)folder;
    }
    BOOL OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) override;
    // The description of an indicator code in the template's indicator
    // file: a line "...|description{code}..." whose second field splits at
    // "{" and "}" into the description and the code. 0 found (copied, cut to
    // size-1), 1 not found (buf untouched), -1 no file.
    int lookupdesc(char* buf, int size, const char* code) const;
    template <std::size_t N>
    int lookupdesc(char (&buf)[N], const char* code) const {
        return lookupdesc(buf, static_cast<int>(N), code);
    }

    int datagrid;
    int indcolumn;
    int titlecolumn;
};
