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

int casgrid::insertformula(ROWCOL r, ROWCOL c, const char* name, const char* ranges) {
    const ROWCOL rows = GetRowCount(), cols = GetColCount();
    if (rows == 0 || cols == 0) return -1;
    r = r == 0 ? 1 : r > rows ? rows : r;
    c = c == 0 ? 1 : c > cols ? cols : c;
    const CString fn = name ? name : "";
    BeginTrans("ChangeFormulaRowCol");
    // A filled cell moves down with its row; the formula takes its place.
    if (!GetValueRowCol(r, c).IsEmpty()) InsertRows(r, 1);
    const CString text = ranges && *ranges ? CString(ranges) : seltext();
    int rc = -1;
    if (fn.CompareNoCase("SKEWNESS") == 0) {
        rc = skewness(r, c, text.GetString());
    } else if (fn.CompareNoCase("QUARTILE") == 0) {
        rc = quartiles(r, c, text.GetString());
    } else if (fn.CompareNoCase("STATISTICS SUMMARY") == 0) {
        rc = statsummary(r, c, text.GetString());
    } else if (fn.CompareNoCase("PERCENTILE") == 0) {
        rc = percentiles(r, c, text.GetString());
    } else {
        // One formula cell; the answer stays -1 so that the assistant
        // stays open for the next one.
        SetStyleRange(CGXRange(r, c), CGXStyle().SetHorizontalAlignment(DT_RIGHT));
        SetExpressionRowCol(r, c, ("= " + fn + "(" + text + ")").GetString());
    }
    CommitTrans();
    return rc;
}
