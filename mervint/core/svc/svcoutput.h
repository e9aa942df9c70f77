#pragma once
// svcoutput (query output service): what the core uses of the output manager, the popup alerts and the command executor. The core
// declares an operation here when it comes to use one; the subsystem
// installs its implementation from a static object. See svc.h.
class svcoutput {
public:
    virtual ~svcoutput() = default;
};

namespace svc {
// The installed service, else the null one.
svcoutput& output() noexcept;
// Installs impl; null puts the null service back.
void install(svcoutput* impl) noexcept;
}  // namespace svc
