// mainwndsvc: the main frame, the query template's classes and the
// start-up query.
#include <string>

#include "mainwnd/cchildfrm.h"
#include "mainwnd/cmainfrm.h"
#include "mainwnd/cpanedlg.h"
#include "mainwnd/cqdview.h"
#include "mainwnd/mainwndsvc.h"
#include "mainwnd/querykinds.h"

int mainwndsvc::docclasses(svc::docclasses& out) {
    out = {RUNTIME_CLASS(cdoc), RUNTIME_CLASS(cchildfrm), RUNTIME_CLASS(cqdview)};
    return 0;
}

CFrameWnd* mainwndsvc::newmainframe() { return new cmainfrm; }

// The title is a navigator text as the start-up picker stores it (any
// case: "Execute ZANT / User Batches" shows as "Execute Zant / User
// Batches"); the navigator's map turns it into the item name the dialog is
// registered under, spelt as the table spells it, so the pane finds its
// row, the history its entry and the view its dialog. A title that is no
// navigator text but an item name is taken as one.
int mainwndsvc::startquery(CFrameWnd* queryframe, const char* title) {
    auto* frame = dynamic_cast<cchildfrm*>(queryframe);
    if (!frame || !title) return 0;
    const char* item = qkinds::disptoitemi(title);
    if (!item) {
        const int kind = qkinds::find(title);
        if (kind < 0) return 0;
        item = querykinds[kind].item;
    }
    const std::string name = item;
    const int group = cqdview::findquerygroup(name.c_str());
    if (group < 0 || group >= cmfcoutlookbar::kpanes || !frame->navbar.panes[group]) return 0;
    frame->showgroup(group);
    frame->navbar.panes[group]->selectitem(name.c_str(), -1, 0);
    return 1;
}
