// cbthstdlg: the history grid's mouse and keys, its context menu, the
// find window, the copy into the planner and the page's slot.
#include <string>

#include "core/cglob.h"
#include "planner/bthstdlg.h"
#include "planner/btpldlg.h"
#include "planner/plgridutil.h"

namespace {

// Makes the history page for the planner and turns the user's actions on its grid into planner
// calls. The grid's handlers read the full command and its query text from hidden columns of the
// row concerned and pass them to the planner or its information window through the owner's planner
// pointer, which may be null and is tested first. A right click selects its row before the menu
// opens, so the menu's add entry, which works on the selection, meets the clicked row. Searching
// is left to the shared btpl helpers, with find_ as the window they work on.
cbtplpage* makehistorypage() { return new cbthstdlg; }

// The constructor of this static object runs at program start, so the creator is known before the
// planner makes its pages; no page is built until it is called.
struct installer {
    installer() noexcept { btpl::setpagecreator(1, &makehistorypage); }
} install;

}  // namespace

// Refusing every edit keeps the user from typing into the cells; loadhistory still fills them from
// code.
BOOL cbthstdlg::coutqgrid::OnStartEditing(ROWCOL, ROWCOL) { return FALSE; }

BOOL cbthstdlg::coutqgrid::OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) {
    if (col == plio::hshown && row >= 1 && row <= GetRowCount() && owner_->planner_) {
        const CString cmd = GetValueRowCol(row, plio::hcommand);
        // A row without a command adds nothing, yet the click counts as handled. Clicks on the
        // header or in other columns go to the base class.
        if (!cmd.IsEmpty()) owner_->planner_->addcmd(cmd.GetString());
        return TRUE;
    }
    return CGXGridWnd::OnLButtonDblClkRowCol(row, col, flags, pt);
}

BOOL cbthstdlg::coutqgrid::OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT, CPoint pt) {
    // The clicked row is selected first.
    if (row >= 1 && row <= GetRowCount()) {
        SetSelection(0);
        // The range reaches over all columns, the hidden ones included.
        SelectRange(CGXRange(row, 1, row, GetColCount()), TRUE);
    }
    CPoint screen = pt;
    ClientToScreen(&screen);
    owner_->contextmenu(row, col, screen);
    return TRUE;
}

void cbthstdlg::coutqgrid::OnMovedCurrentCell(ROWCOL row, ROWCOL col) {
    CGXGridWnd::OnMovedCurrentCell(row, col);
    cbtpldlg* pl = owner_->planner_;
    // The information window exists only once it has been opened, so until then there is nothing
    // to update.
    if (!pl || !pl->cmdinfo.GetSafeHwnd()) return;
    if (col == plio::hshown && row >= 1 && row <= GetRowCount())
        pl->cmdinfo.setdata(GetValueRowCol(row, plio::hqtext).GetString(),
                            GetValueRowCol(row, plio::hcommand).GetString());
    else
        pl->cmdinfo.setdata("", "");
}

BOOL cbthstdlg::coutqgrid::OnGridKeyDown(UINT ch, UINT repeat, UINT flags) {
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    ROWCOL row = 0, col = 0;
    const BOOL has = GetCurrentCell(&row, &col);
    // Delete is swallowed here so that the base class never gets to act on it.
    if (ch == VK_DELETE) return TRUE;
    // The jump comes first and the key still goes on to the base class below.
    if (has && ctrl && ch == VK_UP) SetCurrentCell(1, col);
    if (has && ctrl && ch == VK_LEFT) SetCurrentCell(row, 1);
    return CGXGridWnd::OnGridKeyDown(ch, repeat, flags);
}

int cbthstdlg::addtoplanner() {
    CRowColArray rows;
    const ROWCOL n = grid_.GetSafeHwnd() ? grid_.GetSelectedRows(rows, FALSE, TRUE) : 0;
    if (n == 0 || grid_.GetRowCount() == 0) {
        MessageBox("No selections found to copy!", nullptr, MB_OK);
        return 0;
    }
    int added = 0;
    for (ROWCOL i = 0; i < n && planner_; ++i) {
        const ROWCOL r = rows[i] == 0 ? 1 : rows[i];
        if (r > grid_.GetRowCount()) continue;
        const CString cmd = grid_.GetValueRowCol(r, plio::hcommand);
        // Only rows the planner really took are counted: three selected rows with one refused give
        // 2.
        if (!cmd.IsEmpty() && planner_->addcmd(cmd.GetString())) ++added;
    }
    // Checking commands leaves its last answer in the planner's special flag; it is cleared so
    // that it does not outlast this copy.
    if (planner_) planner_->clearspecial();
    return added;
}

void cbthstdlg::contextmenu(ROWCOL row, ROWCOL col, CPoint screen) {
    static constexpr btpl::cmdcols kcols{plio::hshown, plio::hstatus, plio::hqtext, plio::hcommand};
    const UINT picked = btpl::pickcmd(grid_, this, kcols, row, col, screen);
    if (!picked || !planner_) return;
    // View and meaning get the command without its comment, the information window gets it whole,
    // and adding ignores it and works on the selected rows.
    const std::string cmd = grid_.GetValueRowCol(row, plio::hcommand).GetString();
    if (picked == cbtpldlg::kcmdview) {
        planner_->viewdialog(btpl::withoutcomment(cmd).c_str());
    } else if (picked == cbtpldlg::kcmdmeaning) {
        planner_->meaning(btpl::withoutcomment(cmd).c_str());
    } else if (picked == cbtpldlg::kcmdadd) {
        addtoplanner();
    } else if (picked == cbtpldlg::kcmdinfo) {
        btpl::showcmdinfo(planner_->cmdinfo, this, grid_.GetValueRowCol(row, plio::hqtext).GetString(),
                          cmd.c_str());
    }
}

// Keys are seen here before they reach the control with the focus, so the find key works anywhere
// on the page.
BOOL cbthstdlg::PreTranslateMessage(MSG* msg) {
    if (btpl::isfindkey(msg)) {
        showfind();
        return TRUE;
    }
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_DELETE || msg->wParam == VK_BACK)) {
        // Delete or Backspace empties the date edit that has the focus.
        for (int id : {kfrom, kto}) {
            CWnd* e = GetDlgItem(id);
            if (e && e->m_hWnd == msg->hwnd) {
                // The whole date goes at one key press, and returning TRUE keeps the key from the
                // edit, which would otherwise handle it as well.
                e->SetWindowText("");
                return TRUE;
            }
        }
    }
    return CDialogEx::PreTranslateMessage(msg);
}

void cbthstdlg::showfind() { btpl::showfindwnd(find_, this); }

void cbthstdlg::hidefind() { btpl::hidefindwnd(find_); }

int cbthstdlg::findshown() { return btpl::findwndshown(find_); }

LRESULT cbthstdlg::onfindmsg(WPARAM, LPARAM lp) {
    CString text;
    BOOL matchcase = FALSE;
    // The find window also sends this message for events other than a search, so findasked decides
    // whether there is a text to look for.
    if (btpl::findasked(find_, lp, text, matchcase)) findnext(text.GetString(), matchcase);
    return 0;
}

int cbthstdlg::findnext(const char* text, BOOL matchcase) {
    return btpl::findingrid(grid_, btpl::msgowner(find_, this), text, matchcase, MB_ICONSTOP);
}
