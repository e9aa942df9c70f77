// cqvannotedlg: listing a chart's annotation tools and deleting the chosen.
#include "viewer/qvannotedlg.h"

#include "chart/model/tctools.h"
#include "client/client_ids.h"

// Fills a list with the texts of a chart's annotation tools and removes the selected ones when the
// dialog is confirmed. Each row carries its tool's index as item data, which links the list to the
// tools; the indexes hold only while the tool list is not changed elsewhere.
BEGIN_MESSAGE_MAP(cqvannotedlg, CDialog)
    ON_BN_CLICKED(IDC_QVANNOTE_SELALL, &cqvannotedlg::OnSelectAll)
    ON_BN_CLICKED(IDC_QVANNOTE_CLEARALL, &cqvannotedlg::OnClearAll)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

cqvannotedlg::cqvannotedlg(tchart::Tools* t, CWnd* parent)
    : CDialog(static_cast<UINT>(IDD), parent), tools(t) {}

BOOL cqvannotedlg::OnInitDialog() {
    CDialog::OnInitDialog();
    list.SubclassDlgItem(1201, this);
    SetWindowText("Select Annotations(s) to delete...");
    SetDlgItemText(IDOK, "Delete");
    // The list stays empty without tools, and OnOK tests the pointer again.
    if (!tools) return TRUE;
    for (int i = 0; i < tools->count(); ++i) {
        const tchart::Tool& t = tools->tool(i);
        if (t.kind() != kannotation) continue;
        const int row = list.AddString(t.text.c_str());
        // Row and index differ as soon as other tools lie between: annotations at 1 and 3 become
        // rows 0 and 1.
        list.SetItemData(row, static_cast<DWORD_PTR>(i));
    }
    return TRUE;
}

void cqvannotedlg::OnSelectAll() {
    for (int i = 0; i < list.GetCount(); ++i) list.SetSel(i, TRUE);
}

void cqvannotedlg::OnClearAll() {
    int rows[kmaxsel];
    const int n = list.GetSelItems(kmaxsel, rows);
    for (int i = 0; i < n; ++i) list.SetSel(rows[i], FALSE);
}

void cqvannotedlg::OnOK() {
    int rows[kmaxsel];
    const int n = list.GetSelItems(kmaxsel, rows);
    // From the last row up: the lower tools keep their indexes.
    for (int i = n - 1; i >= 0 && tools; --i) {
        const int index = static_cast<int>(list.GetItemData(rows[i]));
        if (index >= 0 && index < tools->count()) tools->remove(index);
    }
    CDialog::OnOK();
}

BOOL cqvannotedlg::OnHelpInfo(HELPINFO*) { return TRUE; }
