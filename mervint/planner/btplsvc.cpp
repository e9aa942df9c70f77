// The planner service: the "batchplan" template's classes, the planner
// found through its view, plan-mode commands, the queue refresh and the
// pop-up part. Installed from a static object.
#include "app/cwinappex.h"
#include "core/svc/svcplanner.h"
#include "mainwnd/cchildfrm.h"
#include "planner/btplchildframe.h"
#include "planner/btpldlg.h"
#include "planner/btplview.h"
#include "planner/legenddlg.h"

namespace {

// The planner view when its document is open; opens nothing.
cbtplview* openview() {
    CDocTemplate* t = theapp.plannertemplate();
    CFrameWnd* f = t ? theapp.findframe(t) : nullptr;
    return f ? dynamic_cast<cbtplview*>(f->GetActiveView()) : nullptr;
}

class plannersvc final : public svcplanner {
public:
    int docclasses(svc::docclasses& out) override {
        out = {RUNTIME_CLASS(cdoc), RUNTIME_CLASS(cbtplchildframe), RUNTIME_CLASS(cbtplview)};
        return 0;
    }
    cbtpldlg* findplanner() override {
        cbtplview* v = cbtplview::get();
        return v && v->dlg.GetSafeHwnd() ? &v->dlg : nullptr;
    }
    int addcmds(cbtpldlg* planner, const char* cmd) override {
        if (!planner || !planner->GetSafeHwnd()) return -1;
        planner->addcmds(cmd);
        return 0;
    }
    void refresh() override {
        if (cbtplview* v = cbtplview::get(); v && v->dlg.GetSafeHwnd()) v->dlg.refresh();
    }
    void hidepopup() override {
        cbtplview* v = openview();
        if (v && v->dlg.GetSafeHwnd() && v->dlg.findshown()) v->dlg.hidefinds();
    }
    int legenddlg(CWnd* parent) override {
        clegenddlg dlg(parent);
        return static_cast<int>(dlg.DoModal());
    }
};

struct installer {
    plannersvc service;
    installer() noexcept { svc::install(&service); }
    ~installer() {
        if (&svc::planner() == &service) svc::install(static_cast<svcplanner*>(nullptr));
    }
} install;

}  // namespace
