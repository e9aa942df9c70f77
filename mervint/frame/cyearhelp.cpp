// cyearhelp: the date help window over its two masters.
#include "frame/cyearhelp.h"

#include <cstdio>
#include <cstring>

#include "client/client_ids.h"
#include "mfc/wnd/ddx.h"
#include "textutil/strings.h"

// Shows the help for one dialog key in two linked views: fill lists the components, and selecting
// a row leads through OnItemChanged to showkey, which fills the grid. The help key travels in the
// list's second column, which is given zero width. The window must be created first, since
// OnInitDialog attaches the controls and loads both masters; fill and showkey return -1 without
// it. Each of the two opens the indexes it needs and closes them before it returns.
static_assert(cyearhelp::IDD == IDD_YEARHELP);

namespace {

constexpr int kcell = 200;

// A master's index and columns by name; false when any is missing.
struct cols3 {
    // -1 stands for not found, so fill tests with >= 0 before it uses a value; 0 is a valid
    // position.
    int ndx = -1, a = -1, b = -1, c = -1;
};

}  // namespace

BEGIN_MESSAGE_MAP(cyearhelp, CDialog)
    ON_WM_HELPINFO()
    ON_NOTIFY(LVN_ITEMCHANGED, cyearhelp::klist, &cyearhelp::OnItemChanged)
END_MESSAGE_MAP()

cyearhelp::cyearhelp(const char* dlgmaster, const char* helpmaster, CWnd* parent)
    : CDialog(static_cast<UINT>(IDD), parent), dlgmaster_(dlgmaster), helpmaster_(helpmaster), list_(-1) {}

cyearhelp::~cyearhelp() = default;

// Changes only the stored key; the views keep their old content until fill runs.
void cyearhelp::setkey(const char* key) noexcept { strncpyz(key_, key); }

void cyearhelp::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, klist, list_);
}

BOOL cyearhelp::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches list_ to its control, so it must come
    // before the first use of list_.
    CDialog::OnInitDialog();
    SetWindowText("Help on Date/s");

    list_.SetExtendedStyle(list_.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    list_.insertcolumn(0, "Trigger Components", 'l', -1, 0);
    list_.insertcolumn(1, "", 'l', -1, 0);
    LOGFONT lf{};
    if (CFont* own = list_.GetFont())
        own->GetLogFont(&lf);
    else
        strncpyz(lf.lfFaceName, "MS Sans Serif");
    lf.lfHeight = 16;
    // The control uses the font without owning it, so font_ is a member that lives as long as the
    // dialog object.
    if (font_.CreateFontIndirect(&lf)) list_.SetFont(&font_);

    grid_.SubclassDlgItem(kgrid, this);
    grid_.Initialize();
    grid_.SetRowCount(0);
    grid_.SetColCount(2);
    grid_.SetValueRange(CGXRange(0, 1), "Input");
    grid_.SetValueRange(CGXRange(0, 2), "Description");
    grid_.SetColWidth(0, 0, 20);
    grid_.SetColWidth(1, 1, 150);
    grid_.SetColWidth(2, 2, 300);
    grid_.SetScrollBarMode(SB_BOTH, GX_SCROLLBAR_AUTOMATIC);

    dlgmaster_.load();
    helpmaster_.load();
    return TRUE;
}

int cyearhelp::fill() {
    if (!m_hWnd) return -1;
    list_.DeleteAllItems();
    clearrows();
    int result = 0;
    cols3 d, h;
    if (!key_[0] || !dlgmaster_.isloaded()) {
        result = -1;
    } else {
        d.ndx = dlgmaster_.findndx("guidlgk2");
        d.a = dlgmaster_.findcol("gui_dlg");
        d.b = dlgmaster_.findcol("gui_key");
        h.ndx = helpmaster_.findndx("guihlpk2");
        h.a = helpmaster_.findcol("guihlp_key");
        h.b = helpmaster_.findcol("guihlp_input");
        if (d.ndx >= 0) dlgmaster_.openndx(d.ndx);
        if (h.ndx >= 0) helpmaster_.openndx(h.ndx);
        if (d.ndx >= 0 && d.a >= 0 && d.b >= 0) {
            // Starts at the first record not below the key and walks on in index order; the first
            // record with another dialog key ends the run.
            for (int r = dlgmaster_.findge(d.ndx, key_, 0); r == 0; r = dlgmaster_.next(d.ndx)) {
                const char* dlg = dlgmaster_.getstr(d.a);
                if (!dlg || !strieq(dlg, key_)) break;
                if (h.ndx < 0 || h.a < 0 || h.b < 0) {
                    result = -1;
                    break;
                }
                char helpkey[kcell];
                strncpyz(helpkey, dlgmaster_.getstr(d.b));
                if (helpmaster_.findge(h.ndx, helpkey, 0, "") != 0) continue;
                const char* found = helpmaster_.getstr(h.a);
                // The lookup can land on a later key when helpkey is absent, so the key found is
                // compared. A component without help is left out of the list.
                if (!found || !strieq(found, helpkey)) continue;
                char input[kcell];
                strncpyz(input, helpmaster_.getstr(h.b));
                char record[3 * kcell + 40];
                // Two texts of at most 199 characters, the number and the separators stay well
                // below the 640 bytes of record.
                std::snprintf(record, sizeof record, "|~|%d||%s~%s", list_.GetItemCount(), input, helpkey);
                list_.addrow(record, 0, 1, -2);
            }
        }
        // The selection sends LVN_ITEMCHANGED at once, so showkey fills the grid from inside this
        // call and moves the help master's position. Reads that depend on that position belong
        // above it.
        if (list_.GetItemCount() > 0)
            list_.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        if (d.ndx >= 0) dlgmaster_.closendx(d.ndx);
        if (h.ndx >= 0) helpmaster_.closendx(h.ndx);
    }
    CRect rc;
    list_.GetClientRect(&rc);
    // Measured at each fill because a vertical scroll bar narrows the client area.
    list_.SetColumnWidth(0, rc.Width());
    list_.SetColumnWidth(1, 0);
    return result;
}

int cyearhelp::showkey(const char* key) {
    if (!m_hWnd) return -1;
    grid_.LockUpdate(TRUE);
    clearrows();
    if (!key || !*key) {
        grid_.LockUpdate(FALSE);
        grid_.Redraw();
        return -1;
    }
    // The cells are read-only to the user; the program writes them.
    const BOOL locked = grid_.LockReadOnly(FALSE);
    const int ndx = helpmaster_.findndx("guihlpk2");
    const int kcol = helpmaster_.findcol("guihlp_key");
    const int icol = helpmaster_.findcol("guihlp_input");
    const int dcol = helpmaster_.findcol("guihlp_desc");
    if (ndx >= 0) helpmaster_.openndx(ndx);
    if (ndx >= 0 && kcol >= 0 && icol >= 0 && dcol >= 0) {
        int matched = 0;
        for (int r = helpmaster_.findge(ndx, key, 0, ""); r == 0; r = helpmaster_.next(ndx)) {
            const char* k = helpmaster_.getstr(kcol);
            if (!k || !strieq(k, key)) break;
            // A key with three records therefore gives two rows, and a key with one record gives
            // none, which is why the row count is tested before the heights are fitted.
            if (matched++ == 0) continue;  // the first names the component
            char input[kcell], desc[kcell];
            strncpyz(input, helpmaster_.getstr(icol));
            strncpyz(desc, helpmaster_.getstr(dcol));
            const ROWCOL row = grid_.GetRowCount() + 1;
            grid_.SetRowCount(row);
            grid_.SetValueRange(CGXRange(row, 1), input);
            grid_.SetValueRange(CGXRange(row, 2), desc);
        }
        if (matched > 0) {
            if (grid_.GetRowCount() > 0)
                grid_.ResizeRowHeightsToFit(CGXRange().SetRows(1, grid_.GetRowCount()));
            grid_.SetStyleRange(CGXRange().SetTable(), CGXStyle().SetReadOnly(TRUE));
        }
    }
    if (ndx >= 0) helpmaster_.closendx(ndx);
    grid_.LockReadOnly(locked);
    grid_.LockUpdate(FALSE);
    grid_.Redraw();
    return 0;
}

void cyearhelp::clearrows() {
    if (grid_.GetRowCount() < 1) return;
    // showkey leaves the whole table read-only, so the lock is lifted for the removal and then put
    // back as it was, also when showkey has already lifted it.
    const BOOL locked = grid_.LockReadOnly(FALSE);
    grid_.RemoveRows(1, grid_.GetRowCount());
    grid_.LockReadOnly(locked);
}

void cyearhelp::OnItemChanged(NMHDR* hdr, LRESULT* result) {
    auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
    if (result) *result = 0;
    // Moving the selection also reports the row that loses it; only the row that gains it may fill
    // the grid.
    if (!nm || nm->iItem < 0 || !(nm->uChanged & LVIF_STATE) || !(nm->uNewState & LVIS_SELECTED)) return;
    char key[kkey];
    list_.getitemtext(key, nm->iItem, 1);
    showkey(key);
}

void cyearhelp::OnOK() {}
// Does not call the base, whose EndDialog is meant for modal dialogs; the window and its loaded
// masters stay ready for the next showing.
void cyearhelp::OnCancel() { ShowWindow(SW_HIDE); }
BOOL cyearhelp::OnHelpInfo(HELPINFO*) { return TRUE; }
