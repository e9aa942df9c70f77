// The core's query service in the client: put and send of the one queue
// manager, installed from a static object.
#include "core/svc/svcquery.h"
#include "query/cqmngr.h"

namespace {

class queueservice final : public svcquery {
public:
    int queueput(const char* cmd) override { return getqmngr().put(cmd); }
    int queuesend() override { return getqmngr().qq.send(); }
};

struct installer {
    queueservice service;
    installer() noexcept { svc::install(&service); }
    ~installer() { svc::install(static_cast<svcquery*>(nullptr)); }
} install;

}  // namespace
