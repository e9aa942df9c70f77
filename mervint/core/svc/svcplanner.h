#pragma once
// svcplanner (batch planner service): what the core uses of the planner and the command history. The core
// declares an operation here when it comes to use one; the subsystem
// installs its implementation from a static object. See svc.h.
#include "core/svc/svc.h"

class cbtpldlg;
class CWnd;

class svcplanner {
public:
    virtual ~svcplanner() = default;
    // The classes of the application's planner template: 0 and out
    // filled, or -1 (out untouched) when the subsystem has none yet.
    virtual int docclasses(svc::docclasses& out);
    // The planner component of the batch-plan view (a document opened when
    // there is none), or null when it cannot be reached.
    virtual cbtpldlg* findplanner();
    // Hands a command to the planner, which appends its lines when it is a
    // query command. 0 or -1.
    virtual int addcmds(cbtpldlg* planner, const char* cmd);
    // The planner's queue refresh (the ribbon switched to its tab); the
    // null service does nothing.
    virtual void refresh();
    // Hides the planner's pop-up part (its pages' find windows) when an
    // open planner shows it; opens nothing. The null service does nothing.
    virtual void hidepopup();
    // The legend dialog "Legend Information", modal over parent: its
    // answer, -1 when there is none.
    virtual int legenddlg(CWnd* parent);
};

namespace svc {
// The installed service, else the null one.
svcplanner& planner() noexcept;
// Installs impl; null puts the null service back.
void install(svcplanner* impl) noexcept;
}  // namespace svc
