// caggckdispdlg's commands on the shown sheet: the four sorts, find, and
// fitting widths and heights by double-clicks on header borders.
#include <algorithm>
#include <cstdio>
#include <string>

#include "aggregate/aggckdispdlg.h"
#include "fields/ffvf.h"
#include "frame/findwnd.h"
#include "mfc/wnd/findreplace.h"
#include "rcs/wrcs.h"
#include "streams/fdio.h"

// ---- sorts ----------------------------------------------------------------------------------

void caggckdispdlg::OnSortRowsAsc() { sort(1, 0); }
void caggckdispdlg::OnSortRowsDesc() { sort(1, 1); }
void caggckdispdlg::OnSortColsAsc() { sort(0, 0); }
void caggckdispdlg::OnSortColsDesc() { sort(0, 1); }

// The sort runs on the stored sheet, not on the grid: the pair is loaded, sorted and saved, then
// refresh reads it back. The selection picks both the lines to move and the key line. A selection
// that gives no usable span or key sorts nothing and still answers 0.
int caggckdispdlg::sort(int byrows, int descending) {
    if (!rcsname[0]) return -1;
    char f[1100], v[1100];
    pairpaths(rcsname, f, v);
    if (!fexist(f) && !fexist(v)) {
        char msg[2300];
        std::snprintf(msg, sizeof msg, "Unable to open %s, %s", f, v);
        AfxMessageBox(msg);
        return -1;
    }
    chfvkv::cffvf files(f, v);
    cwrcs store(&files);
    if (store.load() != 0) return -1;
    // Signed copies, because ROWCOL is unsigned and the subtractions below may go under zero.
    const long long FR = grid.FR, FC = grid.FC;
    store.sethead(grid.FR, grid.FC);
    // The span from the first selected range of the sorted lines (the
    // current cell's when nothing is selected), never inside the head; the
    // key from the first range across, when it is exactly one line.
    CRowColArray spanfrom, spanto, keyfrom, keyto;
    const ROWCOL spans = byrows ? grid.GetSelectedRows(spanfrom, spanto, FALSE, TRUE)
                                : grid.GetSelectedCols(spanfrom, spanto, FALSE, TRUE);
    if (spans > 0) {
        const long long head = byrows ? FR : FC;
        // With FR 3 and rows 2 to 10 selected, first becomes 4 and count 7, and the sort starts at
        // data row 4 - 3 - 1 = 0. A selection wholly inside the head gives a negative count, which
        // is raised to 0 and skips the sort.
        const long long first = std::max<long long>(spanfrom[0], head + 1);
        const long long count = std::max<long long>(static_cast<long long>(spanto[0]) - first + 1, 0);
        const ROWCOL keys = count > 0 ? (byrows ? grid.GetSelectedCols(keyfrom, keyto, FALSE, TRUE)
                                                : grid.GetSelectedRows(keyfrom, keyto, FALSE, TRUE))
                                      : 0;
        if (keys > 0 && keyfrom[0] == keyto[0]) {
            char key[200];
            // The key line is counted from 0 at the sheet's first line, head included, as the
            // sorted block starts at -FC or -FR. A key in grid column 5 gives "4 " followed by the
            // weights.
            std::snprintf(key, sizeof key, "%d %s", static_cast<int>(keyfrom[0]) - 1,
                          descending ? kdescending : kascending);
            if (byrows)
                store.sortrows(static_cast<int>(first - FR - 1), static_cast<int>(-FC),
                               static_cast<int>(count), -1, key);
            else
                store.sortcols(static_cast<int>(-FR), static_cast<int>(first - FC - 1), -1,
                               static_cast<int>(count), key);
        }
    }
    // The save must come before refresh, which fills the grid from the files on disk.
    store.save(0);
    refresh();
    return 0;
}

// ---- find -----------------------------------------------------------------------------------

void caggckdispdlg::OnFind() { findwnd::showfindwnd(finddlg, this); }

LRESULT caggckdispdlg::OnFindReplace(WPARAM, LPARAM lp) {
    CString text;
    BOOL matchcase = FALSE;
    if (findwnd::findasked(finddlg, lp, text, matchcase)) findnext(text.GetString(), matchcase);
    return 0;
}

int caggckdispdlg::findnext(const char* text, int matchcase) {
    const ROWCOL rows = grid.GetRowCount(), cols = grid.GetColCount();
    if (rows == 0 || cols == 0) {
        MessageBox("No rows or columns present", "Find", MB_OK | MB_ICONERROR);
        return 0;
    }
    // From the current cell on (the next hit after it, so that Find Next
    // moves on); without one, from cell (1, 1) itself.
    ROWCOL row = 0, col = 0;
    if (!grid.GetCurrentCell(&row, &col)) {
        if (!grid.SetCurrentCell(1, 1)) return 0;
        // Row 0 stands just above the first row, so a hit in cell (1, 1) is not stepped over.
        row = 0;
        col = 1;
    }
    if (col == 0) col = 1;
    // FindText takes its text, case and direction from this shared state and not from arguments,
    // so it has to be filled before the first call.
    GX_FR_STATE* st = GXGetLastFRState();
    st->strFind = text ? text : "";
    st->bCase = matchcase ? TRUE : FALSE;
    st->bNext = TRUE;
    const ROWCOL start = col;
    // The starting column from the current cell down, then each next
    // column from its top, wrapping to column 1.
    ROWCOL r = row, c = col;
    if (grid.FindText(r, c, TRUE)) return 1;
    for (;;) {
        // With 5 columns and a start in column 4 the order is 4, 5, 1, 2, 3; the loop ends when
        // the start comes round again, so a text that is nowhere cannot keep it running.
        c = c >= cols ? 1 : c + 1;
        if (c == start) break;
        r = 0;
        grid.SetCurrentCell(1, c);
        if (grid.FindText(r, c, TRUE)) return 1;
    }
    const std::string msg = std::string("Cannot find '") + (text ? text : "") + "'";
    MessageBox(msg.c_str(), "Find", MB_OK | MB_ICONERROR);
    return 0;
}

// ---- header borders -------------------------------------------------------------------------

void caggckdispdlg::crcsrcod::OnLButtonDblClk(UINT flags, CPoint pt) {
    ROWCOL row = 0, col = 0;
    const int hit = HitTest(pt, &row, &col);
    const bool header = hit != GX_NOHIT && (row == 0 || col == 0);
    if (!header) {
        cthegrid::OnLButtonDblClk(flags, pt);
        return;
    }
    CWaitCursor wait;
    // One lock and one transaction cover all the resizing below: the grid is drawn once, and the
    // changes form a single undo step.
    const BOOL wasupdate = LockUpdate(TRUE);
    BeginTrans("LButtonDblClk");
    if (hit == GX_VERTLINE || hit == GX_HORZLINE) {
        const bool cols = hit == GX_VERTLINE;
        CRowColArray from, to;
        const ROWCOL n =
            cols ? GetSelectedCols(from, to, FALSE, FALSE) : GetSelectedRows(from, to, FALSE, FALSE);
        ROWCOL selected = 0;
        // Counts lines, not ranges: columns 2 to 4 and column 7 make 4. From two lines on, each
        // selected range is fitted; otherwise only the line whose border was hit.
        for (ROWCOL i = 0; i < n; ++i) selected += to[i] - from[i] + 1;
        const ROWCOL line = cols ? col : row;
        // The ranges start at row 0 or column 0, so header texts are measured with the cells.
        const auto fit = [&](ROWCOL a, ROWCOL b) {
            if (cols)
                ResizeColWidthsToFit(CGXRange(0, a, GetRowCount(), b), TRUE, 0);
            else
                ResizeRowHeightsToFit(CGXRange(a, 0, b, GetColCount()), 0);
        };
        if (selected <= 1) {
            fit(line, line);
        } else {
            for (ROWCOL i = 0; i < n; ++i) fit(from[i], to[i]);
        }
    } else {
        cthegrid::OnLButtonDblClk(flags, pt);
    }
    // The transaction is closed first, then the former lock state comes back, and only then can
    // Redraw show the new sizes.
    CommitTrans();
    LockUpdate(wasupdate);
    Redraw();
}
