// cbasedlg: the resizable base of the pane dialogs.
#include "core/cbasedlg.h"

BEGIN_MESSAGE_MAP(cbasedlg, CDialogEx)
    ON_WM_SIZE()
END_MESSAGE_MAP()

cbasedlg::cbasedlg(UINT id, CWnd* parent) : CDialogEx(id, parent), id_(id) {}

cbasedlg::~cbasedlg() = default;

ardlgentry* cbasedlg::getentries() { return entries_; }
int* cbasedlg::getcountptr() { return &count_; }
int cbasedlg::getcapacity() { return capacity_; }

BOOL cbasedlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    // Builds the table from the children as they stand; the first size
    // message places them.
    if (int* count = getcountptr()) {
        *count = 0;
        ardlgonsize(getentries(), count, getcapacity(), m_hWnd, 0, 0);
    }
    return TRUE;
}

void cbasedlg::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    if (!m_hWnd || !getentries() || !getcountptr()) return;
    ardlgonsize(getentries(), getcountptr(), getcapacity(), m_hWnd, cx, cy);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}
