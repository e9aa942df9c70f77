#pragma once
// svcoutput (query output service): what the core uses of the output manager, the popup alerts and the
// command executor, and the New Outputs the application's start-up runs. The core declares an operation
// here when it comes to use one; the subsystem installs its implementation from a static object. See
// svc.h.
#include "core/svc/svc.h"

class CWnd;

namespace cvu {
class cv;
}

class svcoutput {
public:
    virtual ~svcoutput() = default;
    // The classes of the application's output template: 0 and out
    // filled, or -1 (out untouched) when the subsystem has none yet.
    virtual int docclasses(svc::docclasses& out);
    // The view units of one list ("outdu", "awsdu", "qddu"; "" every
    // unit), newest first: fn gets each unit and its kind name and answers
    // 0 to go on. The next unit is taken before fn runs, so fn may destroy
    // the unit it was given (only that one). The number of units visited,
    // or -1 for a null fn or when the subsystem has none yet.
    using unitvisit = int (*)(void* data, cvu::cv* unit, const char* kind);
    virtual int walkunits(const char* list, unitvisit fn, void* data);
    // The popup-alert manager: its notifier timer started (0 or -1), ended.
    virtual int startalerts();
    virtual void endalerts();
    // The output queue dialog, modal, on the two queue files (outputs and
    // aggregate outputs): its answer, -1 when there is none.
    virtual int outqueuedlg(const char* outq, const char* aggoutq, int flag, CWnd* parent);
    // "New Outputs": the server's queue fetched and the queue dialog shown
    // on it; startup 1 for the previous session's outputs at start-up
    // (the waiting window shown, the UI marked busy meanwhile). 0 when the
    // dialog was shown, else -1.
    virtual int newoutputs(int startup);
};

namespace svc {
// The installed service, else the null one.
svcoutput& output() noexcept;
// Installs impl; null puts the null service back.
void install(svcoutput* impl) noexcept;
}  // namespace svc
