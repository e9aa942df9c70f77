#pragma once
// svcquery (query framework service): what the core uses of the query queue, the query dialogs and their factory. The core
// declares an operation here when it comes to use one; the subsystem
// installs its implementation from a static object. See svc.h.
class svcquery {
public:
    virtual ~svcquery() = default;
};

namespace svc {
// The installed service, else the null one.
svcquery& query() noexcept;
// Installs impl; null puts the null service back.
void install(svcquery* impl) noexcept;
}  // namespace svc
