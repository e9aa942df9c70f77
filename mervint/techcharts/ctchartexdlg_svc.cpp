// ctchartexdlg: the chart viewer's operations of the viewer service, set
// while static objects are made. The application keeps the one viewer it
// has made for the rest of the run.
#include "core/svc/svcviewer.h"
#include "techcharts/ctchartexdlg.h"

namespace {

ctchartexdlg* viewer(CWnd* dlg) { return dynamic_cast<ctchartexdlg*>(dlg); }

CWnd* make() { return new ctchartexdlg(nullptr); }

int create(CWnd* dlg, CWnd* parent) {
    ctchartexdlg* v = viewer(dlg);
    if (!v) return FALSE;
    // A window already made (a nested request during its start-up) stands.
    if (v->m_hWnd) return TRUE;
    return v->create(parent) == 0 ? TRUE : FALSE;
}

int fromsel(CWnd* dlg, CGXGridCore* grid, int awsdata, const char* sheet) {
    ctchartexdlg* v = viewer(dlg);
    return v ? v->chartfromsel(grid, awsdata, sheet) : -1;
}

int plotrcs(CWnd* dlg, cwrcs* store, int flag1, int, int type) {
    ctchartexdlg* v = viewer(dlg);
    if (!v || !store) return -1;
    return v->chartfromrcs(store, 0, flag1, type);
}

int visible(CWnd* dlg) {
    ctchartexdlg* v = viewer(dlg);
    return v && v->m_hWnd && v->IsWindowVisible() ? 1 : 0;
}

int show(CWnd* dlg) {
    ctchartexdlg* v = viewer(dlg);
    if (!v || !v->m_hWnd) return -1;
    v->ShowWindow(SW_SHOW);
    return 0;
}

int hidecontrols(CWnd* dlg) {
    ctchartexdlg* v = viewer(dlg);
    if (!v || !v->m_hWnd) return -1;
    for (UINT id : {ctchartexdlg::klabeltype, ctchartexdlg::ktype, ctchartexdlg::klabelseries,
                    ctchartexdlg::krow, ctchartexdlg::kcolumn, ctchartexdlg::kdateaxis})
        if (CWnd* w = v->GetDlgItem(static_cast<int>(id))) w->ShowWindow(SW_HIDE);
    return 0;
}

int importchart(CWnd* dlg) {
    ctchartexdlg* v = viewer(dlg);
    if (!v || !v->m_hWnd) return -1;
    v->OnFileImportOutput();
    return 0;
}

struct installer {
    installer() noexcept {
        svcviewer::chartexhooks = {&make,    &create, &fromsel,      &plotrcs,
                                   &visible, &show,   &hidecontrols, &importchart};
    }
    ~installer() { svcviewer::chartexhooks = {}; }
} install;

}  // namespace
