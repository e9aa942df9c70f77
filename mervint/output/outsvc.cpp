// The output subsystem's side of the core's output service: the output
// template's classes (cdoc, coutchildframe, coutview) and the unit walk,
// installed while static objects are made.
#include "core/vu/cvusvc.h"
#include "mainwnd/cchildfrm.h"
#include "output/outchildframe.h"
#include "output/outview.h"

namespace {

class outputservice final : public cvu::unitsvc {
public:
    int docclasses(svc::docclasses& out) override {
        out = {RUNTIME_CLASS(cdoc), RUNTIME_CLASS(coutchildframe), RUNTIME_CLASS(coutview)};
        return 0;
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
