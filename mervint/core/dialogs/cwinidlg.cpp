// cwinidlg: the settings dialog.
#include "core/cwinidlg.h"

#include <algorithm>

#include "client/client_ids.h"
#include "core/cstartupdlg.h"
#include "core/winigrid.h"
#include "settings/cwini.h"
#include "settings/defaults.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

// Shows the settings as a list of sections beside a grid of names and values. One visitor class,
// walked over the settings, fills either the list or the grid. A grid row is tied to its setting
// only by section_ and the key in column 0, so both must be right before a lookup. Values reach
// and leave the cells through named events: "init" when a row is filled or reset, "validate" and
// then "assign" when the section changes or OK is pressed.
static_assert(cwinidlg::IDD == IDD_SETTINGS);

namespace {

// The lister: the sections into the list box (mode 1) or the items of one
// section into the grid (mode 2).
class csae : public cwini::ccb {
public:
    csae(CListBox* list) noexcept : list_(list), mode_(1) {}
    // The section text is borrowed, not copied, so it must stay unchanged until the walk is over.
    csae(CGXGridWnd* grid, const char* section) noexcept : grid_(grid), section_(section), mode_(2) {}

    int visit(cwini* item) noexcept override {
        if (mode_ == 1) return listed(item);
        if (item->ishidden() || !strieq(item->section(), section_) || strieq(item->section(), kwiniseparator))
            return 0;
        // Row 0 holds the headings, so with a row count of 0 the first item lands in row 1. The
        // count must grow before the new row is styled.
        const ROWCOL row = grid_->GetRowCount() + 1;
        grid_->SetRowCount(row);
        CGXStyle name(grid_->StandardStyle());
        name.SetValue(item->key()).SetReadOnly(TRUE);
        grid_->SetStyleRange(CGXRange(row, 0), name);
        winigridevent(item, "init", grid_, row, 1);
        return 0;
    }

private:
    int listed(cwini* item) noexcept {
        // Separators are added each time they occur, without the duplicate test that sections get
        // below.
        if (strieq(item->section(), kwiniseparator)) {
            list_->AddString(kwiniseparator);
            return 0;
        }
        // The walk delivers items, not sections: a section of five items comes by five times, and
        // the exact search lets it in once.
        if (list_->FindStringExact(-1, item->section()) >= 0 || !visible(item->section())) return 0;
        list_->AddString(item->section());
        return 0;
    }
    // Whether the section has an item that is not hidden.
    static bool visible(const char* section) noexcept {
        // Searches all items because the visited one may be hidden while another in the same
        // section is not.
        for (cwini* i = winihead(); i; i = i->next())
            if (!i->ishidden() && strieq(i->section(), section)) return true;
        return false;
    }

    CListBox* list_ = nullptr;
    CGXGridWnd* grid_ = nullptr;
    const char* section_ = "";
    int mode_;
};

// Redrawing of the grid locked for a scope, redrawn at its end.
class cgridlock {
public:
    // Keeps the earlier lock state, so a lock nested in another puts back "locked" and does not
    // release the outer one.
    explicit cgridlock(CGXGridWnd& g) : g_(g), was_(g.LockUpdate(TRUE)) {}
    ~cgridlock() {
        // The lock state is restored before the redraw, which a locked grid would hold back.
        g_.LockUpdate(was_);
        g_.Redraw();
    }
    cgridlock(const cgridlock&) = delete;
    cgridlock& operator=(const cgridlock&) = delete;

private:
    CGXGridWnd& g_;
    BOOL was_;
};

}  // namespace

// ---- the grid ----

void cwinidlg::cwinigridwnd::notify(ROWCOL row, ROWCOL col, const char* event) {
    // The heading row and the name column stand for no value, so clicks there raise no event.
    if (col == 0 || row == 0) return;
    const CString name = GetValueRowCol(row, 0);
    if (cwini* item = winifind(dlg_->section(), name.GetString())) winigridevent(item, event, this, row, col);
}

BOOL cwinidlg::cwinigridwnd::OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) {
    notify(row, col, "lbuttonclick");
    return CGXGridWnd::OnLButtonClickedRowCol(row, col, flags, pt);
}

BOOL cwinidlg::cwinigridwnd::OnLButtonDblClkRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) {
    notify(row, col, "pdialog");
    return CGXGridWnd::OnLButtonDblClkRowCol(row, col, flags, pt);
}

void cwinidlg::cwinigridwnd::OnModifyCell(ROWCOL row, ROWCOL col) {
    // The base class goes first here, while the click handlers above send their event before the
    // base class acts.
    CGXGridWnd::OnModifyCell(row, col);
    notify(row, col, "postlbuttonclick");
}

BOOL cwinidlg::cwinigridwnd::PreTranslateMessage(MSG* msg) {
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MOUSEWHEEL: {
        ::dlog("GRID MESSAGE:%x", msg->message);
        ROWCOL row = 0, col = 0;
        // Messages arrive here before the grid acts on them. A key press that moves to another row
        // therefore still finds the old row, and the key release that follows finds the new one.
        if (!GetCurrentCell(row, col)) break;
        char name[200];
        strncpyz(name, GetValueRowCol(row, 0).GetString());
        ::dlog("keyname[%s]", name);
        if (!name[0]) break;
        if (CWnd* reset = dlg_->GetDlgItem(kresetrow)) {
            // Large enough for any name: at most 199 characters plus the 14 fixed ones and the
            // terminator make 214.
            char caption[260];
            std::snprintf(caption, sizeof caption, "Reset '%s' Value", name);
            reset->SetWindowText(caption);
            reset->EnableWindow(TRUE);
        }
        break;
    }
    default: break;
    }
    return CGXGridWnd::PreTranslateMessage(msg);
}

// ---- the dialog ----

BEGIN_MESSAGE_MAP(cwinidlg, CDialog)
    ON_LBN_SELCHANGE(cwinidlg::ksections, &cwinidlg::OnSectionChange)
    ON_BN_CLICKED(cwinidlg::kresetsection, &cwinidlg::OnResetSection)
    ON_BN_CLICKED(cwinidlg::kresetrow, &cwinidlg::OnResetRow)
    ON_BN_CLICKED(cwinidlg::klocal, &cwinidlg::OnLocalSettings)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

cwinidlg::cwinidlg(CWnd* parent) : CDialog(static_cast<UINT>(IDD), parent) {}

cwinidlg::~cwinidlg() = default;

void cwinidlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, ksections, list_);
}

CString cwinidlg::rowname(ROWCOL row) const { return grid_.GetValueRowCol(row, 0); }

BOOL cwinidlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches list_; the list cannot be used before it.
    CDialog::OnInitDialog();
    grid_.SubclassDlgItem(kgrid, this);
    grid_.Initialize();
    grid_.EnableIntelliMouse(TRUE);
    grid_.RegisterControl(GX_IDS_CTRL_CBS_DROPDOWNLIST, new CGXComboBox(&grid_));
    listsections();
    // Measures the entries, so it must follow listsections.
    fitsections();
    // Selecting from code sends no change notice, so the first section is loaded by hand. An empty
    // list gives LB_ERR and leaves the grid unfilled.
    if (list_.SetCurSel(0) != LB_ERR) {
        CString first;
        list_.GetText(0, first);
        strncpyz(section_, first.GetString());
        cgridlock lock(grid_);
        fillgrid();
    }
    if (CWnd* w = GetDlgItem(kresetrow)) w->EnableWindow(FALSE);
    return TRUE;
}

void cwinidlg::listsections() {
    list_.ResetContent();
    csae lister(&list_);
    winiwalk(lister);
}

void cwinidlg::fitsections() {
    // The widest name in the list's own font (the separator's dashes are
    // no name: a row of them may end at the edge).
    int widest = 0;
    {
        CClientDC dc(&list_);
        // A new device context starts with the system font, which would give wrong widths. The
        // earlier font goes back before the context is released.
        CFont* was = dc.SelectObject(list_.GetFont());
        for (int i = 0; i < list_.GetCount(); ++i) {
            CString name;
            list_.GetText(i, name);
            if (name != kwiniseparator)
                widest = std::max(widest, static_cast<int>(dc.GetTextExtent(name).cx));
        }
        dc.SelectObject(was);
    }
    // A row's margins either side, and the scroll bar a long list shows.
    constexpr int kmargins = 12;
    CRect list, inside;
    list_.GetWindowRect(&list);
    ScreenToClient(&list);
    list_.GetClientRect(&inside);
    const int frame = list.Width() - inside.Width();
    // The missing width: with a widest name of 200, a scroll bar of 17, a frame of 4 and a list
    // 180 wide, 200 + 12 + 17 + 4 - 180 gives 53.
    const int grow = widest + kmargins + ::GetSystemMetrics(SM_CXVSCROLL) + frame - list.Width();
    if (widest == 0 || grow <= 0) return;
    // The rectangle in list keeps the old right edge, which the loop below compares against. With
    // that edge at 200 and a growth of 53, a button at 210 moves to 263.
    list_.SetWindowPos(nullptr, 0, 0, list.Width() + grow, list.Height(), SWP_NOMOVE | SWP_NOZORDER);
    // The grid and the buttons right of the list move over; what spans the
    // dialog's width (its heading) grows.
    for (CWnd* w = GetWindow(GW_CHILD); w; w = w->GetWindow(GW_HWNDNEXT)) {
        // The handles are compared too, since GetWindow may return a different CWnd object for the
        // same window.
        if (w == &list_ || w->m_hWnd == list_.m_hWnd) continue;
        CRect at;
        w->GetWindowRect(&at);
        ScreenToClient(&at);
        if (at.left >= list.right)
            w->SetWindowPos(nullptr, at.left + grow, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        else if (at.right > list.right)
            w->SetWindowPos(nullptr, 0, 0, at.Width() + grow, at.Height(), SWP_NOMOVE | SWP_NOZORDER);
    }
    CRect outer;
    GetWindowRect(&outer);
    SetWindowPos(nullptr, 0, 0, outer.Width() + grow, outer.Height(), SWP_NOMOVE | SWP_NOZORDER);
    CenterWindow();
}

void cwinidlg::fillgrid() {
    // The lister appends below the last row, so the previous section's rows must go first.
    grid_.SetRowCount(0);
    grid_.SetColCount(1);
    const BOOL was = grid_.LockReadOnly(FALSE);
    grid_.SetValueRange(CGXRange(0, 0), "Setting Names");
    grid_.SetValueRange(CGXRange(0, 1), "Click Below to Change Settings");
    grid_.LockReadOnly(was);
    grid_.SetColWidth(0, 0, 180);
    // The values take the rest of the grid's width (250 when it is wider),
    // so their header is never behind its edge; a header wider than its
    // column wraps onto a second line.
    CRect client;
    grid_.GetClientRect(&client);
    const int rest = client.Width() - 180 - 2;
    // A client width of 400 leaves 218 for the values; 600 would leave 418 and gets 250, and so
    // does a width too small to leave anything.
    grid_.SetColWidth(1, 1, rest > 0 && rest < 250 ? rest : 250);
    const BOOL lock = grid_.LockReadOnly(FALSE);
    grid_.SetStyleRange(CGXRange(0, 0, 0, 1), CGXStyle().SetWrapText(TRUE));
    grid_.LockReadOnly(lock);
    // Comes after the column widths are set, because they decide where the headings wrap.
    grid_.ResizeRowHeightsToFit(CGXRange(0, 0, 0, 1), 0);
    if (grid_.GetRowHeight(0) < grid_.GetDefaultRowHeight())
        grid_.SetRowHeight(0, 0, grid_.GetDefaultRowHeight(), nullptr, 0);
    csae lister(&grid_, section_);
    winiwalk(lister);
}

// Works in two passes: all rows are validated before the first is assigned, so one refused value
// leaves the whole section unassigned.
bool cwinidlg::validateassign() {
    const ROWCOL rows = grid_.GetRowCount();
    for (ROWCOL r = 1; r <= rows; ++r) {
        cwini* item = winifind(section_, rowname(r).GetString());
        if (!item) continue;
        // On a refusal the current cell stays at the offending row.
        grid_.SetCurrentCell(r, 1);
        if (winigridevent(item, "validate", &grid_, r, 1) == 0) return false;
    }
    for (ROWCOL r = 1; r <= rows; ++r)
        if (cwini* item = winifind(section_, rowname(r).GetString()))
            winigridevent(item, "assign", &grid_, r, 1);
    return true;
}

void cwinidlg::OnSectionChange() {
    {
        cgridlock lock(grid_);
        const int sel = list_.GetCurSel();
        if (sel != LB_ERR) {
            // The list already shows the new section, while section_ still names the one in the
            // grid. The edits must be assigned before section_ changes, or they would be looked up
            // in the wrong section.
            if (validateassign()) {
                CString text;
                list_.GetText(sel, text);
                strncpyz(section_, text.GetString());
                fillgrid();
            } else {
                // Puts the selection back on the section still in the grid; this sends no new
                // change notice.
                list_.SetCurSel(list_.FindStringExact(-1, section_));
            }
        }
        // The button's caption may name a row of the section just left, so it stays disabled until
        // the grid names a row again.
        if (CWnd* w = GetDlgItem(kresetrow)) w->EnableWindow(FALSE);
    }
}

void cwinidlg::OnOK() {
    if (validateassign()) CDialog::OnOK();
}

void cwinidlg::OnResetSection() {
    const ROWCOL rows = grid_.GetRowCount();
    // Goes by the rows in the grid, so hidden items of the section keep their values. Nothing is
    // validated, and the refill below replaces edits not yet assigned.
    for (ROWCOL r = 1; r <= rows; ++r) winidefault(section_, rowname(r).GetString());
    cgridlock lock(grid_);
    const int sel = list_.GetCurSel();
    if (sel != LB_ERR) {
        CString text;
        list_.GetText(sel, text);
        strncpyz(section_, text.GetString());
    }
    fillgrid();
}

void cwinidlg::OnResetRow() {
    ROWCOL row = 0, col = 0;
    if (!grid_.GetCurrentCell(row, col) || row == 0) return;
    const CString name = rowname(row);
    if (cwini* item = winifind(section_, name.GetString())) {
        // The default is set first, since "init" then loads the cell from the setting.
        winidefault(section_, name.GetString());
        winigridevent(item, "init", &grid_, row, 1);
    }
    grid_.Redraw();
}

void cwinidlg::OnLocalSettings() { editprofiles(this); }

BOOL cwinidlg::OnHelpInfo(HELPINFO*) { return TRUE; }
