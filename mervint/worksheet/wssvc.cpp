// The worksheet service: the formula switch, the worksheet template's
// classes and the loading of worksheet data into the worksheet view,
// installed from a static object.
#include "core/svc/svcworksheet.h"
#include "mainwnd/cchildfrm.h"
#include "worksheet/asgrid.h"
#include "worksheet/asview.h"
#include "worksheet/awschildframe.h"

namespace {

int noformula_ = 0;

class worksheetsvc : public svcworksheet {
public:
    worksheetsvc() { svc::install(this); }
    int docclasses(svc::docclasses& out) override {
        out = {RUNTIME_CLASS(cdoc), RUNTIME_CLASS(cawschildframe), RUNTIME_CLASS(casview)};
        return 0;
    }
    void setnoformula() override { wsformula::set(1); }
    void clearnoformula() override { wsformula::set(0); }
    int noformula() override { return wsformula::get(); }
    int loadsheet(const char* type, const char* namea, const char* nameb, int mode) override {
        casview* view = casview::get();
        return view ? view->loadsheet(type, namea, nameb, mode) : -1;
    }
};

worksheetsvc service;

}  // namespace

namespace wsformula {
void set(int on) noexcept { noformula_ = on ? 1 : 0; }
int get() noexcept { return noformula_; }
}  // namespace wsformula
