// caggproxdlg: the month-proximity dialog.
#include "aggregate/aggproxdlg.h"

#include "mfc/wnd/ddx.h"

// Edits a month-proximity record in a modal dialog through a working copy. Opening copies the
// caller's record into values, the data exchange moves values to and from six edit fields, and
// editproximity writes them back only when the dialog ends with IDOK, so cancelling leaves the
// record unchanged.
IMPLEMENT_DYNAMIC(caggproxdlg, CDialogEx)

BEGIN_MESSAGE_MAP(caggproxdlg, CDialogEx)
END_MESSAGE_MAP()

caggproxdlg::caggproxdlg(monthproximity& record, CWnd* parent) : CDialogEx(kidd, parent), caller(record) {}

caggproxdlg::~caggproxdlg() {
    if (GetSafeHwnd()) DestroyWindow();
}

void caggproxdlg::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    int v[6] = {values.annualback,  values.annualforward, values.halfback,
                values.halfforward, values.quarterback,   values.quarterforward};
    static constexpr int kids[6] = {kannualback,  kannualforward, khalfback,
                                    khalfforward, kquarterback,   kquarterforward};
    for (int i = 0; i < 6; ++i) DDX_Text(dx, kids[i], v[i]);
    // The initializer is positional, so v, kids and the record's members must keep the same order.
    values = {v[0], v[1], v[2], v[3], v[4], v[5]};
}

BOOL caggproxdlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    values = caller;
    UpdateData(FALSE);
    return TRUE;
}

// Can be const because it writes through the caller reference, so that record must outlive the
// dialog.
void caggproxdlg::copyback() const noexcept {
    caller.annualback = values.annualback;
    caller.annualforward = values.annualforward;
    caller.halfback = values.halfback;
    caller.halfforward = values.halfforward;
    caller.quarterback = values.quarterback;
    caller.quarterforward = values.quarterforward;
}

int editproximity(monthproximity& record, CWnd* parent) {
    caggproxdlg dlg(record, parent);
    const int rc = static_cast<int>(dlg.DoModal());
    if (rc == IDOK) dlg.copyback();
    return rc;
}
