// casgrid: finding text through the modeless find dialog, and the
// "Format Cell(s)" command.
#include <string>

#include "mfc/wnd/findreplace.h"
#include "win32/ui.h"
#include "worksheet/asgrid.h"
#include "worksheet/asstylesheet.h"

namespace {

// Searches the grid for text through one modeless dialog, and formats cells through a modal style
// sheet. The window handle in findwnd_ ties the search together: showfind creates the dialog or
// shows it again, and onfindmsg takes its messages and passes the text and case choice to
// findnext. That walks the grid column by column and reports a miss with a message box.
// formatcells stands apart and hands the chosen style to changestyle.
void notfound(CWnd* w, const char* text) {
    const std::string msg = std::string("Cannot find '") + (text ? text : "") + "'";
    w->MessageBox(msg.c_str(), "Find", MB_OK | MB_ICONSTOP);
}

}  // namespace

// IsWindow guards against a handle whose window is gone; the permanent map yields only an object
// that is already attached, not a temporary wrapper.
CWnd* casgrid::finddialog() const {
    return findwnd_ && IsWindow(findwnd_) ? CWnd::FromHandlePermanent(findwnd_) : nullptr;
}

int casgrid::showfind() {
    CWnd* find = finddialog();
    if (!find) {
        // Allocated with new because the MFC find dialog deletes itself when its window is
        // destroyed.
        auto* dlg = new CFindReplaceDialog;
        if (!dlg->Create(TRUE, "", nullptr, FR_HIDEUPDOWN | FR_HIDEWHOLEWORD, this)) {
            delete dlg;
            return 0;
        }
        findwnd_ = dlg->m_hWnd;
        find = dlg;
        CRect rc;
        dlg->GetClientRect(&rc);
        dlg->MoveWindow(0, 0, rc.Width(), rc.Height());
    }
    find->ShowWindow(SW_SHOW);
    return 0;
}

LRESULT casgrid::onfindmsg(WPARAM, LPARAM lp) {
    CFindReplaceDialog* dlg = CFindReplaceDialog::GetNotifier(lp);
    if (!dlg || dlg != finddialog()) return 0;
    if (dlg->IsTerminating()) {
        // Once this is cleared, the next showfind creates a new dialog.
        findwnd_ = nullptr;
        return 0;
    }
    if (dlg->FindNext()) findnext(dlg->GetFindString().GetString(), dlg->MatchCase());
    return 0;
}

int casgrid::findnext(const char* text, BOOL matchcase) {
    if (GetRowCount() == 0 || GetColCount() == 0) {
        MessageBox("No rows or columns present", "Find", MB_OK | MB_ICONSTOP);
        return 0;
    }
    ROWCOL row = 0, col = 0;
    if (!GetCurrentCell(row, col)) {
        if (!SetCurrentCell(0, 0) || !GetCurrentCell(row, col)) return 0;
    }
    // A current cell in a header starts from the first data row or column.
    if (row == 0) row = 1;
    if (col == 0) col = 1;
    GX_FR_STATE* st = GXGetLastFRState();
    st->strFind = text ? text : "";
    st->bCase = matchcase ? TRUE : FALSE;
    st->bNext = TRUE;
    // The start column from the current cell down, then each next column
    // from the top, wrapping to column 1.
    const ROWCOL start = col;
    ROWCOL r = row - 1, c = col;
    if (FindText(r, c, TRUE)) return 1;
    const ROWCOL cols = GetColCount();
    // With 5 columns and start 4 this visits 5, 1, 2, 3; with a single column c equals start at
    // once and the loop is skipped.
    for (c = start == cols ? 1 : start + 1; c != start; c = c == cols ? 1 : c + 1) {
        r = 0;
        if (FindText(r, c, TRUE)) return 1;
    }
    // Back in the start column: the rows above the start.
    r = 0;
    c = start;
    // The current cell moves only after the hit is known to lie above the starting row.
    if (row > 1 && FindText(r, c, FALSE) && r < row) {
        SetCurrentCell(r, c);
        return 1;
    }
    notfound(this, text);
    return 0;
}

int casgrid::formatcells(int page) {
    CGXStylesMap* styles = GetParam()->GetStylesMap();
    if (!styles) return 0;
    CASStyleSheet sheet("Format Cell(s)", *styles, this, static_cast<UINT>(page));
    sheet.SetDefaultStyle(StandardStyle());
    CGXRange range;
    // A result of 0 means range was filled; its top left cell then supplies the style the sheet
    // opens with.
    if (getselrange(range) == 0) {
        CGXStyle cell;
        ComposeStyleRowCol(range.top, range.left, &cell);
        sheet.SetStyle(cell);
    }
    if (sheet.DoModal() == IDOK) {
        CGXStyle style = sheet.GetStyle();
        // Neither the value nor the control is ever applied here.
        style.ChangeStyle(CGXStyle().SetValue("").SetControl(GX_IDS_CTRL_EDIT), gxExclude);
        changestyle(style);
    }
    SetFocus();
    return 0;
}
