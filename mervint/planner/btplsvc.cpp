// The planner service: plan-mode commands reach the planner list. Installed
// from a static object; finding the planner through its view comes with
// the planner view.
#include "core/svc/svcplanner.h"
#include "planner/btpldlg.h"

namespace {

class plannersvc : public svcplanner {
public:
    plannersvc() { svc::install(this); }
    int addcmds(cbtpldlg* planner, const char* cmd) override {
        if (!planner || !planner->GetSafeHwnd()) return -1;
        planner->addcmds(cmd);
        return 0;
    }
};

plannersvc service;

}  // namespace
