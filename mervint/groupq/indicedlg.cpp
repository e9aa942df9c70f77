// cindicedlg: the index selection box.
#include "groupq/indicedlg.h"

#include "core/appobjects.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"

BEGIN_MESSAGE_MAP(cindicedlg, CDialog)
    ON_LBN_SELCHANGE(cindicedlg::klist, &cindicedlg::OnSelChange)
    ON_LBN_DBLCLK(cindicedlg::klist, &cindicedlg::OnDblClk)
END_MESSAGE_MAP()

namespace {
constexpr char kindex[] = "indbkey";
constexpr char knamecol[] = "index_name";
constexpr char kcodecol[] = "index_code";
}  // namespace

cindicedlg::cindicedlg(CWnd* parent) : CDialog(kidd, parent) {}

cindicedlg::~cindicedlg() = default;

void cindicedlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, klist, list);
}

BOOL cindicedlg::OnInitDialog() {
    CDialog::OnInitDialog();
    crecol::cmaster& m = mindbkgrd;
    if (!m.isloaded()) return TRUE;
    const int ndx = m.findndx(kindex), name = m.findcol(knamecol), value = m.findcol(kcodecol);
    if (ndx >= 0 && name >= 0 && value >= 0 && m.openndx(ndx) == 0) {
        CWaitCursor wait;
        for (int rc = m.first(ndx); rc == 0; rc = m.next(ndx)) {
            const char* text = m.getstr(name);
            // The list sorts its rows: the code goes where the name landed.
            const int at = list.AddString(text ? text : "");
            if (at >= 0) list.SetItemData(at, static_cast<DWORD_PTR>(m.getsi(value)));
        }
        m.closendx(ndx);
    }
    if (list.GetCount() == 0) {
        AfxMessageBox(knone);
        EndDialog(IDCANCEL);
    }
    return TRUE;
}

void cindicedlg::OnSelChange() {
    const int row = list.GetCurSel();
    if (row >= 0) code = static_cast<long>(list.GetItemData(row));
}

void cindicedlg::OnOK() {
    const int row = list.GetCurSel();
    if (row < 0) return;
    code = static_cast<long>(list.GetItemData(row));
    EndDialog(IDOK);
}
