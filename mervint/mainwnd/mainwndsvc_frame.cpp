// mainwndsvc: the main frame, the query template's classes and the
// start-up query.
#include "mainwnd/cchildfrm.h"
#include "mainwnd/cmainfrm.h"
#include "mainwnd/cpanedlg.h"
#include "mainwnd/cqdview.h"
#include "mainwnd/mainwndsvc.h"

int mainwndsvc::docclasses(svc::docclasses& out) {
    out = {RUNTIME_CLASS(cdoc), RUNTIME_CLASS(cchildfrm), RUNTIME_CLASS(cqdview)};
    return 0;
}

CFrameWnd* mainwndsvc::newmainframe() { return new cmainfrm; }

int mainwndsvc::startquery(CFrameWnd* queryframe, const char* title) {
    auto* frame = dynamic_cast<cchildfrm*>(queryframe);
    if (!frame || !title) return 0;
    const int group = cqdview::findquerygroup(title);
    if (group < 0 || group >= cmfcoutlookbar::kpanes || !frame->navbar.panes[group]) return 0;
    frame->showgroup(group);
    frame->navbar.panes[group]->selectitem(title, -1, 0);
    return 1;
}
