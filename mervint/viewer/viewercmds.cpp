// The commands the viewer owns, registered for the frames' routes
// (mfc/frame/cmdreg.h): "Select Layout Template" (ID_SELREPCHART_LAYOUT),
// the viewer template wizard over the main window, always enabled.
#include "client/client_ids.h"
#include "mfc/frame/cmdreg.h"
#include "mfc/wnd/winapp.h"
#include "viewer/cqvstcreatedlg.h"

namespace {

void selectlayout() {
    cqvstcreatedlg dlg(AfxGetMainWnd());
    dlg.DoModal();
}

void enabled(CCmdUI* ui) { ui->Enable(TRUE); }

const mx::cmdreg kselectlayout(ID_SELREPCHART_LAYOUT, &selectlayout, &enabled);

}  // namespace
