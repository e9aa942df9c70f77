#pragma once
// svcworksheet (worksheets service): what the core uses of the worksheet grid and its views. The core
// declares an operation here when it comes to use one; the subsystem
// installs its implementation from a static object. See svc.h.
#include "core/svc/svc.h"

class svcworksheet {
public:
    virtual ~svcworksheet() = default;
    // The classes of the application's worksheet template: 0 and out
    // filled, or -1 (out untouched) when the subsystem has none yet.
    virtual int docclasses(svc::docclasses& out);
    // The worksheet formula switch: while it is set, new worksheet grids
    // are set up without the formula engine. Set, clear, and its state
    // (0 or 1; the null service: 0, and set and clear do nothing).
    virtual void setnoformula();
    virtual void clearnoformula();
    virtual int noformula();
    // Loads a downloaded worksheet output into the worksheet view (type,
    // name A, name B, mode 0 a new sheet, 1 the active sheet, 2 the active
    // sheet cleared): 0 or a negative code (the null service: -1).
    virtual int loadsheet(const char* type, const char* namea, const char* nameb, int mode);
};

namespace svc {
// The installed service, else the null one.
svcworksheet& worksheet() noexcept;
// Installs impl; null puts the null service back.
void install(svcworksheet* impl) noexcept;
}  // namespace svc
