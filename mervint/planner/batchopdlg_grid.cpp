// cbatchopdlg: the queue grid's mouse and keys, its check box and the
// context menu.
#include <cstring>
#include <string>

#include "core/cglob.h"
#include "planner/batchopdlg.h"
#include "planner/btpldlg.h"
#include "planner/plgridutil.h"

namespace {

// Turns mouse and key input on the queue grid into ticks, current-cell moves and calls on the
// planner. The grid holds no queue data of its own: it reads its cells and reaches the page
// through owner_ for the last box rows, the panel and the context menu. Commands go to the planner
// from the qcommand cell, by double-click or by menu. The planner may be null, so each path that
// needs it tests it first.
constexpr char kinvalid[] = "Invalid Plan Command!";

bool downloadcol(ROWCOL col) {
    return col == plio::qsheetbox || col == plio::qwsbox || col == plio::qtextbox;
}

}  // namespace

// The cell counts as a box by its composed control, not by its column, so a plain cell in a
// download column answers 0. Header cells and positions outside the grid answer 0 before a style
// is composed.
int cbatchopdlg::coutqgrid::isbox(ROWCOL row, ROWCOL col) {
    if (row < 1 || row > GetRowCount() || col < 1 || col > GetColCount()) return 0;
    CGXStyle s;
    ComposeStyleRowCol(row, col, &s);
    return s.GetControl() == GX_IDS_CTRL_CHECKBOX3D ? 1 : 0;
}

int cbatchopdlg::coutqgrid::isticked(ROWCOL row, ROWCOL col) {
    return isbox(row, col) && GetValueRowCol(row, col) == "1" ? 1 : 0;
}

// Refusing the edit keeps typed text out of the cells; the check boxes still change because
// ccheckbox::LButtonUp writes the value itself.
BOOL cbatchopdlg::coutqgrid::OnStartEditing(ROWCOL, ROWCOL) { return FALSE; }

BOOL cbatchopdlg::coutqgrid::OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) {
    if (row == 0 && downloadcol(col)) {
        const int last = col == plio::qsheetbox ? owner_->sheetrow_
                         : col == plio::qwsbox  ? owner_->wsrow_
                                                : owner_->textrow_;
        // A load that brings 0 for a box column keeps the former row number, so it is checked
        // against the present row count before use.
        if (last > 0 && static_cast<ROWCOL>(last) <= GetRowCount()) {
            // The cell in the last row decides for the whole column: with last 5 and "1" in row 5,
            // rows 1 to 5 all become "0", even those that were unticked.
            const char* v = GetValueRowCol(static_cast<ROWCOL>(last), col) == "1" ? "0" : "1";
            // Read-only cells keep their values.
            for (ROWCOL r = 1; r <= static_cast<ROWCOL>(last); ++r) {
                CGXStyle s;
                ComposeStyleRowCol(r, col, &s);
                if (!s.GetReadOnly()) SetValueRange(CGXRange(r, col), v, gxOverride, 0, 0);
            }
            Redraw();
        }
    }
    return CGXGridWnd::OnLButtonClickedRowCol(row, col, flags, pt);
}

BEGIN_MESSAGE_MAP(cbatchopdlg::coutqgrid, CGXGridWnd)
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

void cbatchopdlg::coutqgrid::OnLButtonUp(UINT flags, CPoint pt) {
    cbtpldlg* pl = owner_->planner_;
    if (pl && pl->getspecial()) {
        owner_->MessageBox(kinvalid, nullptr, MB_OK);
        pl->clearspecial();
    }
    CGXGridWnd::OnLButtonUp(flags, pt);
}

BOOL cbatchopdlg::ccheckbox::LButtonUp(ROWCOL row, ROWCOL col, UINT flags, CPoint) {
    // A release with a modifier key changes nothing.
    if (flags & (MK_SHIFT | MK_CONTROL)) return FALSE;
    CGXGridCore* g = Grid();
    if (!g) return FALSE;
    CGXStyle s;
    // The composed style also shows a read-only mark that was set over a range of cells, as
    // drawblock does.
    g->ComposeStyleRowCol(row, col, &s);
    if (s.GetReadOnly()) return FALSE;
    const CString v = g->GetValueRowCol(row, col);
    g->SetValueRange(CGXRange(row, col), v.IsEmpty() || v == "0" ? "1" : "0");
    return TRUE;
}

BOOL cbatchopdlg::coutqgrid::OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) {
    // The command is read from qcommand and not from the clicked cell, whose text may differ: for
    // a pending line it has '|' in place of '#'. The special-command flag is cleared even when the
    // command is empty.
    if (col == plio::qshown && row >= 1 && row <= GetRowCount() && owner_->planner_) {
        std::string cmd(GetValueRowCol(row, plio::qcommand).GetString());
        if (cmd.size() > 19999) cmd.resize(19999);
        if (!cmd.empty()) owner_->planner_->addcmd(cmd.c_str());
        owner_->planner_->clearspecial();
        return TRUE;
    }
    return CGXGridWnd::OnLButtonDblClkRowCol(row, col, flags, pt);
}

BOOL cbatchopdlg::coutqgrid::OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) {
    CPoint screen = pt;
    ClientToScreen(&screen);
    owner_->contextmenu(row, col, screen);
    (void)flags;
    return TRUE;
}

void cbatchopdlg::coutqgrid::OnMovedCurrentCell(ROWCOL row, ROWCOL col) {
    CGXGridWnd::OnMovedCurrentCell(row, col);
    owner_->fillpanel(row, col);
}

BOOL cbatchopdlg::coutqgrid::OnGridKeyDown(UINT ch, UINT repeat, UINT flags) {
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    ROWCOL row = 0, col = 0;
    const BOOL has = GetCurrentCell(&row, &col);
    // Delete is swallowed here so that the grid's own handling cannot clear the selected cells.
    if (ch == VK_DELETE) return TRUE;
    if (has && ctrl && ch == VK_UP) {
        SetCurrentCell(1, col);
        return TRUE;
    }
    if (has && ctrl && ch == VK_LEFT) {
        SetCurrentCell(row, 1);
        return TRUE;
    }
    return CGXGridWnd::OnGridKeyDown(ch, repeat, flags);
}

BOOL cbatchopdlg::coutqgrid::OnTrackColWidth(ROWCOL col) {
    // On the first access point the hidden columns stay shut.
    if (glob.apn == 0 && IsColHidden(col)) return FALSE;
    return CGXGridWnd::OnTrackColWidth(col);
}

void cbatchopdlg::fillpanel(ROWCOL row, ROWCOL col) {
    if (!planner_ || !planner_->cmdinfo.GetSafeHwnd()) return;
    // Any cell outside the shown-command column empties the panel, so it does not keep the text of
    // a row the user has left.
    if (col == plio::qshown && row >= 1 && row <= grid_.GetRowCount())
        planner_->cmdinfo.setdata(grid_.GetValueRowCol(row, plio::qqtext).GetString(),
                                  grid_.GetValueRowCol(row, plio::qcommand).GetString());
    else
        planner_->cmdinfo.setdata("", "");
}

void cbatchopdlg::viewinfo(ROWCOL row) {
    if (!planner_) return;
    btpl::showcmdinfo(planner_->cmdinfo, this, grid_.GetValueRowCol(row, plio::qqtext).GetString(),
                      grid_.GetValueRowCol(row, plio::qcommand).GetString());
}

void cbatchopdlg::contextmenu(ROWCOL row, ROWCOL col, CPoint screen) {
    static constexpr btpl::cmdcols kcols{plio::qshown, plio::qstatus, plio::qqtext, plio::qcommand};
    const UINT picked = btpl::pickcmd(grid_, this, kcols, row, col, screen);
    if (!picked || !planner_) return;
    const std::string cmd = grid_.GetValueRowCol(row, plio::qcommand).GetString();
    // Viewing and meaning get the command without its comment, while adding passes it whole and
    // then clears the special-command flag, as the double-click does.
    if (picked == cbtpldlg::kcmdview) {
        planner_->viewdialog(btpl::withoutcomment(cmd).c_str());
    } else if (picked == cbtpldlg::kcmdmeaning) {
        planner_->meaning(btpl::withoutcomment(cmd).c_str());
    } else if (picked == cbtpldlg::kcmdadd) {
        planner_->addcmd(cmd.c_str());
        planner_->clearspecial();
    } else if (picked == cbtpldlg::kcmdinfo) {
        viewinfo(row);
    }
}
