#pragma once
// svcviewer (report and chart viewer service): what the core uses of the chart language, the report language, the viewer and the technical charts. The core
// declares an operation here when it comes to use one; the subsystem
// installs its implementation from a static object. See svc.h.
namespace cev {
class cdbi;
}

class svcviewer {
public:
    virtual ~svcviewer() = default;
    // The host data interface of the expression checks (the viewer's
    // cthedbi), or null when there is none: the checks then use the base
    // interface, which knows no names.
    virtual cev::cdbi* hostdbi();
};

namespace svc {
// The installed service, else the null one.
svcviewer& viewer() noexcept;
// Installs impl; null puts the null service back.
void install(svcviewer* impl) noexcept;
}  // namespace svc
