// cbtpldlg: the planner list, its rows and the enabling answers.
#include <cstring>
#include <string>

#include "client/client_ids.h"
#include "mfc/wnd/ddx.h"
#include "mfc/wnd/menu.h"
#include "planner/btpldlg.h"
#include "planner/io/plcmds.h"
#include "textutil/strings.h"

static_assert(cbtpldlg::IDD == IDD_BATCHPLAN);

BEGIN_MESSAGE_MAP(cbtpldlg, CDialogEx)
    ON_NOTIFY(LVN_ITEMCHANGED, cbtpldlg::klist, &cbtpldlg::onitemchanged)
    ON_NOTIFY(LVN_KEYDOWN, cbtpldlg::klist, &cbtpldlg::onkeydown)
    ON_NOTIFY(NM_DBLCLK, cbtpldlg::klist, &cbtpldlg::ondblclk)
    ON_WM_CONTEXTMENU()
    ON_BN_CLICKED(cbtpldlg::kup, &cbtpldlg::moveup)
    ON_BN_CLICKED(cbtpldlg::kdown, &cbtpldlg::movedown)
    ON_COMMAND(cbtpldlg::kcmdview, &cbtpldlg::onviewcmd)
    ON_COMMAND(cbtpldlg::kcmdinsert, &cbtpldlg::oninsertcmd)
    ON_COMMAND(cbtpldlg::kcmdmeaning, &cbtpldlg::onmeaningcmd)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

cbtpldlg::cbtpldlg(CWnd* parent)
    : CDialogEx(static_cast<UINT>(IDD), parent),
      list(0),
      tab("Batch_Planner", &tabcb_, nullptr, -1, 5, 5, 5, 5),
      cmdinfo(nullptr),
      errlist(this) {}

cbtpldlg::~cbtpldlg() = default;

void cbtpldlg::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, klist, list);
    DDX_Control(dx, ktab, tab);
}

int cbtpldlg::isspecialcmd(const char* text) noexcept {
    special_ = plio::isspecialcmd(text);
    return special_;
}

void cbtpldlg::fitcolumn() {
    CRect rc;
    list.GetClientRect(&rc);
    list.SetColumnWidth(0, rc.Width());
}

void cbtpldlg::appendrow(const char* text) { list.setcell(list.GetItemCount(), 0, 0, text, -2); }

int cbtpldlg::addcmd(const char* text) {
    if (!text || !*text || !GetSafeHwnd()) return 0;
    static char last[plio::kMaxCmd];
    last[0] = '\0';
    const int n = list.GetItemCount();
    if (n > 0) list.getitemtext(last, n - 1, 0);
    static char cmd[plio::kMaxCmd];
    int special = 0;
    const int took = plio::acceptcmd(text, last, cmd, sizeof cmd, &special);
    special_ = special;
    if (!took) return 0;
    appendrow(cmd);
    UpdateData(FALSE);
    list.Invalidate();
    fitcolumn();
    return 1;
}

int cbtpldlg::addcmds(const char* text) {
    if (!GetSafeHwnd()) return 0;
    const int added = plio::planrows(
        text,
        [](void* ctx, const char* row, int len) {
            static_cast<cbtpldlg*>(ctx)->appendrow(std::string(row, static_cast<std::size_t>(len)).c_str());
        },
        this);
    if (added) {
        list.Invalidate();
        enablemoves();
    }
    return added;
}

int cbtpldlg::selectedone() const {
    if (list.GetSelectedCount() != 1) return -1;
    return list.GetNextItem(-1, LVNI_SELECTED);
}

void cbtpldlg::enablemoves() {
    const int n = list.GetItemCount();
    const int row = n > 1 ? selectedone() : -1;
    if (CWnd* up = GetDlgItem(kup)) up->EnableWindow(row > 0);
    if (CWnd* down = GetDlgItem(kdown)) down->EnableWindow(row >= 0 && row < n - 1);
}

void cbtpldlg::onitemchanged(NMHDR*, LRESULT* result) {
    enablemoves();
    if (result) *result = 0;
}

void cbtpldlg::exchange(int row, int other) {
    static char a[plio::kMaxCmd], b[plio::kMaxCmd];
    list.getitemtext(a, row, 0);
    list.getitemtext(b, other, 0);
    list.SetItemText(row, 0, b);
    list.SetItemText(other, 0, a);
    list.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(other, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(other, FALSE);
    enablemoves();
}

void cbtpldlg::moveup() {
    const int row = list.GetItemCount() > 1 ? selectedone() : -1;
    if (row <= 0) {
        AfxMessageBox("Invalid Move up operation!");
        return;
    }
    exchange(row, row - 1);
}

void cbtpldlg::movedown() {
    const int n = list.GetItemCount();
    const int row = n > 1 ? selectedone() : -1;
    if (row < 0 || row >= n - 1) {
        AfxMessageBox("Invalid Move Down operation!");
        return;
    }
    exchange(row, row + 1);
}

void cbtpldlg::delcmds() {
    UpdateData(TRUE);
    if (list.GetSelectedCount() == 0) {
        AfxMessageBox("No selection!");
        return;
    }
    for (int i = 0; i < list.GetItemCount();) {
        if (list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED)
            list.deleterow(i);
        else
            ++i;
    }
    enablemoves();
}

void cbtpldlg::clearcmds() {
    list.DeleteAllItems();
    if (CWnd* up = GetDlgItem(kup)) up->EnableWindow(FALSE);
    if (CWnd* down = GetDlgItem(kdown)) down->EnableWindow(FALSE);
    UpdateData(FALSE);
}

void cbtpldlg::onkeydown(NMHDR* nm, LRESULT* result) {
    const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(nm);
    const bool ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (key->wVKey == VK_DELETE)
        delcmds();
    else if (ctrl && key->wVKey == VK_UP)
        moveup();
    else if (ctrl && key->wVKey == VK_DOWN)
        movedown();
    if (result) *result = 0;
}

int cbtpldlg::canexec(const char* verb) {
    if (!verb || !*verb) return 0;
    const int rows = list.GetSafeHwnd() ? list.GetItemCount() : 0;
    const int selected = list.GetSafeHwnd() ? static_cast<int>(list.GetSelectedCount()) : 0;
    struct rule {
        const char* verb;
        int needs;  // 0 always, 1 a row, 2 a selected row
    };
    static constexpr rule rules[] = {
        {"cansave", 1},  {"candelrows", 2}, {"candelallrows", 1}, {"cancopy", 2},
        {"canrunbt", 2}, {"canpaste", 0},   {"canrunbtfile", 0},
    };
    for (const rule& r : rules) {
        if (!streq(verb, r.verb)) continue;
        if (r.needs == 1) return rows > 0 ? 0 : -1;
        if (r.needs == 2) return selected > 0 ? 0 : -1;
        return 0;
    }
    // The pages' verbs: the grid of the current tab's page has rows.
    if (streq(verb, "cancopyfromgrid") || streq(verb, "canfind")) {
        cbtplpage* p = page(tab.GetSafeHwnd() ? tab.GetCurSel() : -1);
        return p && p->wnd() && p->hasrows() ? 0 : -1;
    }
    return 0;
}

void cbtpldlg::OnContextMenu(CWnd* w, CPoint pt) {
    if (!w || w->GetSafeHwnd() != list.GetSafeHwnd()) return;
    CMenu menu;
    if (!menu.LoadMenu(kmenu)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    for (UINT id : {kcmdcopy, kcmdadd, kcmdinfo}) popup->RemoveMenu(id, MF_BYCOMMAND);
    const UINT state = list.GetSelectedCount() ? MF_ENABLED : MF_GRAYED;
    popup->EnableMenuItem(kcmdview, MF_BYCOMMAND | state);
    popup->EnableMenuItem(kcmdmeaning, MF_BYCOMMAND | state);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
}
