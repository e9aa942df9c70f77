// cmacdepdlg: the import confirmation.
#include "udexpr/cmacdepdlg.h"

#include <cstdio>

#include "client/client_ids.h"
#include "mfc/wnd/ddx.h"
#include "textutil/strings.h"
#include "textutil/words.h"

// Builds a two-column confirmation: the names to be written, and beside them the ones that replace
// something. The constructor copies the caller's texts into fixed buffers, OnInitDialog makes the
// columns before fill adds rows, and the mode then decides whether the import wording replaces the
// template's.
static_assert(cmacdepdlg::IDD == IDD_MACDEP);

BEGIN_MESSAGE_MAP(cmacdepdlg, CDialogEx)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

cmacdepdlg::cmacdepdlg(const char* exprs, const char* dups, const char* mode, CWnd* parent)
    : CDialogEx(static_cast<UINT>(IDD), parent), list(-1) {
    strncpyz(exprs_, exprs);
    strncpyz(dups_, dups);
    strncpyz(mode_, mode);
}

cmacdepdlg::~cmacdepdlg() = default;

void cmacdepdlg::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, klist, list);
}

BOOL cmacdepdlg::OnHelpInfo(HELPINFO*) { return TRUE; }

BOOL cmacdepdlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    list.insertcolumn(0, "User-Defined Expression", 'l', -1, 0);
    list.insertcolumn(1, "Duplicate Expression", 'l', -1, 0);
    fill();
    // Measured after fill, so a vertical scroll bar brought by the rows is already taken off the
    // width being halved.
    CRect rc;
    list.GetClientRect(&rc);
    list.SetColumnWidth(0, rc.Width() / 2);
    list.SetColumnWidth(1, rc.Width() / 2);
    if (streq(mode_, kimportmode)) {
        SetDlgItemText(kfollowing, "Following Expression's will be imported to file");
        if (dups_[0]) SetDlgItemText(kduplicates, "Duplicates Found, will overwrite existing Expression's");
        SetDlgItemText(IDOK, "Proceed to Import");
    }
    return TRUE;
}

// Rows of the first 20 names of the shown part of the list, in ascending
// order; the duplicates written beside their rows.
void cmacdepdlg::fill() {
    char shown[kshown];
    alignas(4) char space[4 * kmaxnames * 4 + kshown + 256];
    cwords words(space, sizeof space, "ld 1 word 20 wosp 2000");
    strncpyz(shown, exprs_);
    int n = words.split(shown);
    for (int i = 0; i < n && i < kmaxnames; ++i) {
        const char* name = words.word(i);
        // A name given twice gets one row, which lets the second pass find its row by name alone.
        if (!name || list.findbytext(name) >= 0) continue;
        char record[kshown + 40];
        std::snprintf(record, sizeof record, "|~|%d||%s", i, name);
        list.addrow(record, 0, 1, -1);
    }
    list.sortbycolumn(0, 1, 0, -1);
    if (!dups_[0]) {
        list.lockcolumn(1, 0);
        return;
    }
    strncpyz(shown, dups_);
    int d = words.split(shown);
    for (int i = 0; i < d && i < kmaxnames; ++i) {
        const char* name = words.word(i);
        if (!name) continue;
        // Sorting has moved the rows, so the row is looked up by name: "|beta|alpha" with
        // duplicate "|alpha" marks row 0. A duplicate whose name has no row is passed over.
        int row = list.findbytext(name);
        if (row >= 0) list.setcell(row, 1, list.getitemdata(row), name, -2);
    }
}
