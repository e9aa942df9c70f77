// plgridutil: the find over a page's grid, its find window, the command
// menu and info panel, and the comment-free command.
#include "planner/plgridutil.h"

#include "mfc/wnd/menu.h"
#include "planner/btpldlg.h"
#include "textutil/strings.h"

namespace btpl {

// Carries out find, menu and info panel steps on the grid and windows that a page passes in.
// findingrid moves the grid's current cell to the next hit, pickcmd reads the clicked row to
// decide which menu items are enabled, and showcmdinfo fills a panel that it creates on first use.
// The search text and options go into the grid library's shared find state, which findingrid sets
// anew before it searches.
int findingrid(CGXGridWnd& g, CWnd* owner, const char* text, BOOL matchcase, UINT icon) {
    if (g.GetRowCount() == 0 || g.GetColCount() == 0) {
        owner->MessageBox("No rows or columns present", "Find", MB_OK | icon);
        return -1;
    }
    // The search goes on below the current cell; without one it starts
    // at (1, 1), which becomes current.
    ROWCOL row = 0, col = 0;
    if (!g.GetCurrentCell(&row, &col) || row == 0 || col == 0) {
        g.SetCurrentCell(1, 1);
        // Row 0 rather than 1, so that the search below it takes in cell (1, 1) itself.
        row = 0;
        col = 1;
    }
    GX_FR_STATE* st = GXGetLastFRState();
    st->strFind = text ? text : "";
    st->bCase = matchcase ? TRUE : FALSE;
    st->bNext = TRUE;
    const ROWCOL start = col;
    ROWCOL r = row, c = col;
    for (;;) {
        ROWCOL hit = r;
        if (!g.IsColHidden(c) && g.FindText(hit, c, FALSE)) {
            g.SetCurrentCell(hit, c);
            return 1;
        }
        // With three columns and a start in column 2, the columns are tried in the order 2, 3, 1.
        // Only the first pass begins below the current cell; the others begin above row 1.
        c = c >= g.GetColCount() ? 1 : c + 1;
        r = 0;
        if (c == start) break;
    }
    const std::string msg = std::string("Cannot find '") + (text ? text : "") + "'";
    owner->MessageBox(msg.c_str(), "Find", MB_OK | icon);
    return 0;
}

std::string withoutcomment(const std::string& text) {
    const std::size_t open = text.find("/*");
    if (open == std::string::npos) return text;
    const std::size_t close = text.find("*/", open + 2);
    if (close == std::string::npos) return text;
    return text.substr(close + 2);
}

UINT pickcmd(CGXGridWnd& g, CWnd* owner, const cmdcols& cols, ROWCOL row, ROWCOL col, CPoint screen) {
    CMenu menu;
    if (!menu.LoadMenu(static_cast<UINT>(cbtpldlg::kmenu))) return 0;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return 0;
    popup->RemoveMenu(cbtpldlg::kcmdcopy, MF_BYCOMMAND);
    popup->RemoveMenu(cbtpldlg::kcmdinsert, MF_BYCOMMAND);
    const bool datarow = row >= 1 && row <= g.GetRowCount();
    const bool ontext = datarow && col == cols.shown && !g.GetValueRowCol(row, cols.shown).IsEmpty();
    bool info = false;
    if (ontext) {
        char status[64];
        // Left(63) leaves room for the terminator in the 64-character buffer.
        strtrimlr(status, g.GetValueRowCol(row, cols.status).Left(63).GetString());
        info =
            streq(status, "NOTOK") || (streq(status, "OK") && !g.GetValueRowCol(row, cols.qtext).IsEmpty());
    }
    const UINT on = MF_BYCOMMAND | MF_ENABLED, off = MF_BYCOMMAND | MF_GRAYED;
    popup->EnableMenuItem(cbtpldlg::kcmdview, ontext ? on : off);
    popup->EnableMenuItem(cbtpldlg::kcmdmeaning, ontext ? on : off);
    popup->EnableMenuItem(cbtpldlg::kcmdadd, ontext ? on : off);
    popup->EnableMenuItem(cbtpldlg::kcmdinfo, info ? on : off);
    // TPM_RETURNCMD makes the call return the picked item instead of sending it to owner as a
    // command.
    const UINT picked =
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, screen.x + 5, screen.y + 5, owner);
    return datarow ? picked : 0;
}

void showcmdinfo(csscryptdlg& info, CWnd* parent, const char* qtext, const char* command) {
    if (!info.GetSafeHwnd()) info.Create(csscryptdlg::IDD, parent);
    info.setdata(qtext, command);
    info.ShowWindow(SW_SHOW);
}

}  // namespace btpl
