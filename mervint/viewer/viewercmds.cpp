// The commands the viewer owns, registered for the frames' routes
// (mfc/frame/cmdreg.h), both always enabled:
// - "Select Layout Template" (ID_SELREPCHART_LAYOUT), the viewer template
//   wizard over the main window;
// - "Load Layout Template" (ID_LOADREPCHART_LAYOUT): a layout chosen, every
//   report window closed (declining changes nothing), the choice stored as
//   the start-up layout and its windows opened; a layout that does not load
//   offers the default one.
#include <cstdio>

#include "app/cwinappex.h"
#include "client/client_ids.h"
#include "core/svc/svcviewer.h"
#include "mfc/frame/cmdreg.h"
#include "mfc/wnd/winapp.h"
#include "settings/cwini.h"
#include "viewer/cqvstcreatedlg.h"

namespace {

constexpr int kname = cwinappex::kname;
constexpr char kfailedtemplate[] = "Failed to Load Selected Template\nContinue Loading Default Template?";

void selectlayout() {
    cqvstcreatedlg dlg(AfxGetMainWnd());
    dlg.DoModal();
}

// The report document has a window open.
bool haswindows() {
    CDocument* doc = theapp.repdoc();
    return doc && doc->GetFirstViewPosition() != nullptr;
}

void loadlayout() {
    char name[kname] = {};
    int user = 0;
    if (svc::viewer().chooselayout(theapp.getmainfrm(), name, kname, &user) != IDOK) return;
    freezereports = 0;
    theapp.applyfreeze();
    // Every report window closes first; declining keeps everything.
    for (int guard = 0; haswindows(); ++guard) {
        if (guard > 0 || svc::viewer().closewindows(theapp.repdoc(), nullptr, 1) != 0) {
            if (haswindows()) return;
        }
    }
    char id[kname + 8];
    std::snprintf(id, sizeof id, user ? "USER-%s" : "ZANT-%s", name);
    winisettext("On_Merovanix_Start_Up", "ReportChartTemplate", id);
    if (theapp.loadlayout(id) == -1 && AfxMessageBox(kfailedtemplate, MB_YESNO) == IDYES)
        theapp.loaddefaultlayout();
    svc::viewer().updatesinglelayout(theapp.repdoc());
}

void enabled(CCmdUI* ui) { ui->Enable(TRUE); }

const mx::cmdreg kselectlayout(ID_SELREPCHART_LAYOUT, &selectlayout, &enabled);
const mx::cmdreg kloadlayout(ID_LOADREPCHART_LAYOUT, &loadlayout, &enabled);

}  // namespace
