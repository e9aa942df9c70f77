// The output subsystem's side of the core's output service: the output
// template's classes (cdoc, coutchildframe, coutview), the unit walk, the
// popup alerts (opqmngr), the output queue dialog and New Outputs
// (newoutputs.h), installed while static objects are made. The managers
// and the executor become the global state's alerts, outputs and exec
// objects when first used.
#include "core/cglob.h"
#include "core/vu/cvusvc.h"
#include "mainwnd/cchildfrm.h"
#include "output/outchildframe.h"
#include "output/newoutputs.h"
#include "output/opqmngr.h"
#include "output/outexec.h"
#include "output/outqdlg.h"
#include "output/outview.h"
#include "textutil/dlog.h"

namespace {

class outputservice final : public cvu::unitsvc {
public:
    int docclasses(svc::docclasses& out) override {
        out = {RUNTIME_CLASS(cdoc), RUNTIME_CLASS(coutchildframe), RUNTIME_CLASS(coutview)};
        return 0;
    }
    int startalerts() override {
        installobjects();
        const int rc = getopqmngr().init();
        dlog("alerts started");
        return rc;
    }
    void endalerts() override {
        getopqmngr().fini();
        dlog("alerts ended");
    }
    int outqueuedlg(const char* outq, const char* aggoutq, int flag, CWnd* parent) override {
        installobjects();
        coutqmngrdlg dlg(outq, aggoutq, flag, parent);
        const int rc = static_cast<int>(dlg.DoModal());
        if (rc == IDOK) dlg.showpicked();
        return rc;
    }
    int newoutputs(int startup) override { return outq::newoutputs(startup); }

private:
    static void installobjects() {
        glob.install(&getopqmngr());
        glob.install(&getcopmngr());
        if (!glob.exec()) glob.install(&getcmdexec());
    }
};

struct installer {
    outputservice service;
    installer() noexcept { svc::install(&service); }
    ~installer() {
        if (&svc::output() == &service) svc::install(static_cast<svcoutput*>(nullptr));
    }
} install;

}  // namespace
