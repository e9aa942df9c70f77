#pragma once
// svcmainwnd (main window service): what the core uses of the main frame, the navigator and the login dialog. The core
// declares an operation here when it comes to use one; the subsystem
// installs its implementation from a static object. See svc.h.
class svcmainwnd {
public:
    virtual ~svcmainwnd() = default;
};

namespace svc {
// The installed service, else the null one.
svcmainwnd& mainwnd() noexcept;
// Installs impl; null puts the null service back.
void install(svcmainwnd* impl) noexcept;
}  // namespace svc
