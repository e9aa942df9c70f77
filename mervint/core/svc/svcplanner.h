#pragma once
// svcplanner (batch planner service): what the core uses of the planner and the command history. The core
// declares an operation here when it comes to use one; the subsystem
// installs its implementation from a static object. See svc.h.
class svcplanner {
public:
    virtual ~svcplanner() = default;
};

namespace svc {
// The installed service, else the null one.
svcplanner& planner() noexcept;
// Installs impl; null puts the null service back.
void install(svcplanner* impl) noexcept;
}  // namespace svc
