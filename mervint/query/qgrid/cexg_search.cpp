// cexg: the wildcard search, the exact search and showing a cell.
#include <cstring>
#include <string>
#include <vector>

#include "query/qgrid/cexg.h"
#include "query/qgrid/cgxshc.h"
#include "textutil/strings.h"
#include "textutil/wildcard.h"

// Returns the first matching row, or -1 for none or a bad column. Options are matched between
// bars, as in "|GT_CUR|ST_SEL|". The selection is dropped even when nothing matches.
int cexg::search(const char* pattern, int first, int col, const char* options) {
    if (col < 0 || col > static_cast<int>(GetColCount())) return -1;
    if (!pattern) pattern = "";
    if (!options) options = "";
    const int count = static_cast<int>(GetRowCount());
    if (first < 1) first = 1;
    int start = first;
    ROWCOL cr, cc;
    if (wildeq(options, "*|GT_CUR|*", 1) && GetCurrentCell(&cr, &cc)) start = static_cast<int>(cr) + 1;
    SetSelection(nullptr);
    int row = start;
    // With GT_CUR the search starts below the current row and wraps round: for first 1, five rows
    // and current row 3, the order is 4, 5, 1, 2, 3.
    for (int tries = count - first + 1; tries > 0; --tries, ++row) {
        if (row > count) row = first;
        if (row < 1) continue;
        const CString v = GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col));
        if (!wildeq(v.GetString(), pattern, 1)) continue;
        if (wildeq(options, "*|ST_CUR|*", 1)) SetCurrentCell(static_cast<ROWCOL>(row), 0);
        if (wildeq(options, "*|ST_SEL|*", 1)) SelectRange(CGXRange().SetRows(static_cast<ROWCOL>(row)));
        showcell(row, col);
        return row;
    }
    return -1;
}

int cexg::findtext(int& row, int col, const char* text) {
    return findtextstr(row, col, CString(text ? text : ""));
}

// The search includes the given row and does not wrap, so a caller looking for the next match must
// pass the row after the last one. Blanks at both ends are ignored, row changes only on a match,
// and a blank text finds nothing.
int cexg::findtextstr(int& row, int col, const CString& text) {
    std::vector<char> want(static_cast<std::size_t>(text.GetLength()) + 1);
    strtrimlr(want.data(), text.GetString(), " \t\r\n");
    if (!want[0]) return 0;
    for (int r = row < 1 ? 1 : row; r <= static_cast<int>(GetRowCount()); ++r) {
        const CString v = GetValueRowCol(static_cast<ROWCOL>(r), static_cast<ROWCOL>(col));
        std::vector<char> have(static_cast<std::size_t>(v.GetLength()) + 1);
        strtrimlr(have.data(), v.GetString(), " \t\r\n");
        if (!strieq(have.data(), want.data())) continue;
        row = r;
        showcell(r, col);
        return 1;
    }
    return 0;
}

int cexg::showcell(int row, int col) {
    if (row < 1) return 0;
    cgxshc::cnodeinf node;
    for (int i = 0; i < ncols_ && shc_; ++i) {
        if (elems_[i].coltype() != cexge::tree) continue;
        node.loadcell(this, static_cast<ROWCOL>(row), static_cast<ROWCOL>(i + 1));
        // A row below the top level may be hidden under a closed parent, so its path is opened
        // before scrolling to it.
        if (level(CString(node.xtra0())) > 0)
            shc_->openpath(static_cast<ROWCOL>(row), static_cast<ROWCOL>(i + 1));
    }
    if (m_hWnd) ScrollCellInView(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col < 0 ? 0 : col));
    return 0;
}
