// casinsert: the insert dialog of the worksheet grid.
#include "worksheet/asinsert.h"

#include "client/client_ids.h"
#include "mfc/wnd/ddx.h"

static_assert(casinsert::IDD == IDD_WSINSERT);

casinsert::casinsert(int r, int c) : CDialog(static_cast<UINT>(IDD), nullptr), rows(r), cols(c) {}

casinsert::~casinsert() = default;

BOOL casinsert::OnInitDialog() {
    CDialog::OnInitDialog();
    // Each opening starts with "at the selection", whatever where held before.
    CheckRadioButton(katstart, katlast, katsel);
    return TRUE;
}

void casinsert::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    // Each range check must directly follow the exchange of its own field, since the framework
    // puts the focus on the last exchanged control when the check fails.
    DDX_Text(dx, krows, rows);
    DDV_MinMaxInt(dx, rows, 0, kmax);
    DDX_Text(dx, kcols, cols);
    DDV_MinMaxInt(dx, cols, 0, kmax);
}

void casinsert::OnOK() {
    // Read before the base call, which may close the dialog.
    const int checked = GetCheckedRadioButton(katstart, katlast);
    where = checked == katstart ? 1 : checked == katlast ? 2 : 0;
    CDialog::OnOK();
}
