// cbthstdlg: the history grid's mouse and keys, its context menu, the
// find window, the copy into the planner and the page's slot.
#include <string>

#include "core/cglob.h"
#include "mfc/wnd/findreplace.h"
#include "mfc/wnd/menu.h"
#include "planner/bthstdlg.h"
#include "planner/btpldlg.h"
#include "planner/plgridutil.h"
#include "textutil/strings.h"

namespace {

cbtplpage* makehistorypage() { return new cbthstdlg; }

struct installer {
    installer() noexcept { btpl::setpagecreator(1, &makehistorypage); }
} install;

}  // namespace

BOOL cbthstdlg::coutqgrid::OnStartEditing(ROWCOL, ROWCOL) { return FALSE; }

BOOL cbthstdlg::coutqgrid::OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) {
    if (col == plio::hshown && row >= 1 && row <= GetRowCount() && owner_->planner_) {
        const CString cmd = GetValueRowCol(row, plio::hcommand);
        if (!cmd.IsEmpty()) owner_->planner_->addcmd(cmd.GetString());
        return TRUE;
    }
    return CGXGridWnd::OnLButtonDblClkRowCol(row, col, flags, pt);
}

BOOL cbthstdlg::coutqgrid::OnRButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT, CPoint pt) {
    // The clicked row is selected first.
    if (row >= 1 && row <= GetRowCount()) {
        SetSelection(0);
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
    if (ch == VK_DELETE) return TRUE;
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
        if (!cmd.IsEmpty() && planner_->addcmd(cmd.GetString())) ++added;
    }
    if (planner_) planner_->clearspecial();
    return added;
}

void cbthstdlg::contextmenu(ROWCOL row, ROWCOL col, CPoint screen) {
    CMenu menu;
    if (!menu.LoadMenu(static_cast<UINT>(cbtpldlg::kmenu))) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    popup->RemoveMenu(cbtpldlg::kcmdcopy, MF_BYCOMMAND);
    popup->RemoveMenu(cbtpldlg::kcmdinsert, MF_BYCOMMAND);
    const bool datarow = row >= 1 && row <= grid_.GetRowCount();
    const bool ontext = datarow && col == plio::hshown && !grid_.GetValueRowCol(row, plio::hshown).IsEmpty();
    bool info = false;
    if (ontext) {
        char status[64];
        strtrimlr(status, grid_.GetValueRowCol(row, plio::hstatus).Left(63).GetString());
        info = streq(status, "NOTOK") ||
               (streq(status, "OK") && !grid_.GetValueRowCol(row, plio::hqtext).IsEmpty());
    }
    const UINT on = MF_BYCOMMAND | MF_ENABLED, off = MF_BYCOMMAND | MF_GRAYED;
    popup->EnableMenuItem(cbtpldlg::kcmdview, ontext ? on : off);
    popup->EnableMenuItem(cbtpldlg::kcmdmeaning, ontext ? on : off);
    popup->EnableMenuItem(cbtpldlg::kcmdadd, ontext ? on : off);
    popup->EnableMenuItem(cbtpldlg::kcmdinfo, info ? on : off);
    const UINT picked =
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, screen.x + 5, screen.y + 5, this);
    if (!picked || !planner_ || !datarow) return;
    const std::string cmd = grid_.GetValueRowCol(row, plio::hcommand).GetString();
    if (picked == cbtpldlg::kcmdview) {
        planner_->viewdialog(btpl::withoutcomment(cmd).c_str());
    } else if (picked == cbtpldlg::kcmdmeaning) {
        planner_->meaning(btpl::withoutcomment(cmd).c_str());
    } else if (picked == cbtpldlg::kcmdadd) {
        addtoplanner();
    } else if (picked == cbtpldlg::kcmdinfo) {
        csscryptdlg& panel = planner_->cmdinfo;
        if (!panel.GetSafeHwnd()) panel.Create(csscryptdlg::IDD, this);
        panel.setdata(grid_.GetValueRowCol(row, plio::hqtext).GetString(), cmd.c_str());
        panel.ShowWindow(SW_SHOW);
    }
}

BOOL cbthstdlg::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == 'F' && GetKeyState(VK_CONTROL) < 0) {
        showfind();
        return TRUE;
    }
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_DELETE || msg->wParam == VK_BACK)) {
        // Delete or Backspace empties the date edit that has the focus.
        for (int id : {kfrom, kto}) {
            CWnd* e = GetDlgItem(id);
            if (e && e->m_hWnd == msg->hwnd) {
                e->SetWindowText("");
                return TRUE;
            }
        }
    }
    return CDialogEx::PreTranslateMessage(msg);
}

void cbthstdlg::showfind() {
    if (find_ && find_->GetSafeHwnd()) {
        find_->ShowWindow(SW_SHOW);
        return;
    }
    auto* dlg = new CFindReplaceDialog;
    if (!dlg->Create(TRUE, "", nullptr, FR_HIDEUPDOWN | FR_HIDEWHOLEWORD, this)) {
        delete dlg;
        return;
    }
    find_ = dlg;
    find_->ShowWindow(SW_SHOW);
}

void cbthstdlg::hidefind() {
    if (find_ && find_->GetSafeHwnd()) find_->ShowWindow(SW_HIDE);
}

int cbthstdlg::findshown() { return find_ && find_->GetSafeHwnd() && find_->IsWindowVisible() ? 1 : 0; }

LRESULT cbthstdlg::onfindmsg(WPARAM, LPARAM lp) {
    CFindReplaceDialog* dlg = CFindReplaceDialog::GetNotifier(lp);
    if (!dlg || dlg != find_) return 0;
    if (dlg->IsTerminating()) {
        find_ = nullptr;
        return 0;
    }
    if (dlg->FindNext()) findnext(dlg->GetFindString().GetString(), dlg->MatchCase());
    return 0;
}

int cbthstdlg::findnext(const char* text, BOOL matchcase) {
    return btpl::findingrid(grid_, this, text, matchcase, MB_ICONSTOP);
}
