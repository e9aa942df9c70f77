// casgrid and its formula assistant: opening it, following the selection,
// its callback and the insertion of the chosen function.
#include "worksheet/asgrid.h"

void casgrid::makeformuladlg() {
    formuladlg.setgrid(this, &casgrid::onformulaevent);
    formuladlg.create();
}

void casgrid::formulaselection() { formuladlg.setranges(*GetParam()->GetRangeList()); }

int casgrid::formulawizard() {
    ROWCOL row = 0, col = 0;
    if (!GetCurrentCell(&row, &col)) return -1;
    formuladlg.setcell(CGXRange(row, col));
    if (formuladlg.m_hWnd) {
        formuladlg.ShowWindow(SW_SHOWNORMAL);
        formuladlg.SetFocus();
    }
    return 0;
}

int casgrid::onformulaevent(CGXGridWnd* grid, int event) {
    auto* g = dynamic_cast<casgrid*>(grid);
    if (!g || event != CGXFormulaDialog::kok) return -1;
    CGXRange at;
    if (!GXTextToRange(g->formuladlg.cell.GetString(), at)) return -1;
    return g->insertformula(at.top, at.left, g->formuladlg.name.GetString(),
                            g->formuladlg.ranges.GetString());
}

namespace {

// The ranges text after one row was inserted at row at: the rows of each
// range at or below it move down one, as the cells did (a range that
// spans the new row grows by it). Parts that are no cell range stay.
CString shiftranges(const CString& ranges, ROWCOL at) {
    CString out;
    int start = 0;
    while (start <= ranges.GetLength()) {
        int comma = ranges.Find(',', start);
        if (comma < 0) comma = ranges.GetLength();
        CString part = ranges.Mid(start, comma - start);
        part.Trim(" \t");
        CGXRange r;
        if (GXTextToRange(part.GetString(), r) && r.IsCells()) {
            if (r.top >= at) ++r.top;
            if (r.bottom >= at) ++r.bottom;
            GXRangeToText(r, part);
        }
        if (!out.IsEmpty()) out += ", ";
        out += part;
        start = comma + 1;
    }
    return out;
}

}  // namespace

int casgrid::insertformula(ROWCOL r, ROWCOL c, const char* name, const char* ranges) {
    const ROWCOL rows = GetRowCount(), cols = GetColCount();
    if (rows == 0 || cols == 0) return -1;
    r = r == 0 ? 1 : r > rows ? rows : r;
    c = c == 0 ? 1 : c > cols ? cols : c;
    // Copies: the assistant's own texts follow the selection, which the
    // insertion below may change.
    const CString fn = name ? name : "";
    CString text = ranges && *ranges ? CString(ranges) : seltext();
    BeginTrans("ChangeFormulaRowCol");
    // A filled cell moves down with its row; the formula takes its place
    // and refers to the cells where they now are.
    if (!GetValueRowCol(r, c).IsEmpty()) {
        InsertRows(r, 1);
        text = shiftranges(text, r);
    }
    int rc = 0;
    if (fn.CompareNoCase("SKEWNESS") == 0) {
        rc = skewness(r, c, text.GetString());
    } else if (fn.CompareNoCase("QUARTILE") == 0) {
        rc = quartiles(r, c, text.GetString());
    } else if (fn.CompareNoCase("STATISTICS SUMMARY") == 0) {
        rc = statsummary(r, c, text.GetString());
    } else if (fn.CompareNoCase("PERCENTILE") == 0) {
        rc = percentiles(r, c, text.GetString());
    } else {
        // One formula cell; the assistant closes as after the others.
        SetStyleRange(CGXRange(r, c), CGXStyle().SetHorizontalAlignment(DT_RIGHT));
        SetExpressionRowCol(r, c, ("= " + fn + "(" + text + ")").GetString());
    }
    CommitTrans();
    return rc;
}
