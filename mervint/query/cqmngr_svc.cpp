// The core's query service in the client: put and send of the one queue
// manager, the saved state of a query dialog and its exchange labels,
// installed from a static object.
#include "core/svc/svcquery.h"
#include "query/cqdialog.h"
#include "query/cqmngr.h"

namespace {

class queueservice final : public svcquery {
public:
    int queueput(const char* cmd) override { return getqmngr().put(cmd); }
    int queuesend() override { return getqmngr().qq.send(); }
    // The dialog's own savestate, its name and text bounded as the state
    // file's records are (200 and 20000 characters).
    int getstate(cvu::cv* unit, char* name, int nsize, char* state, int ssize) override {
        auto* dlg = dynamic_cast<cqdialog*>(unit);
        if (!dlg) return -1;
        return dlg->savestate(name, nsize < cqdialog::ktextsize ? nsize : cqdialog::ktextsize, state,
                              ssize < cqdialog::kcmdmax ? ssize : cqdialog::kcmdmax);
    }
    // The dialog rewrites its own labels (the view-unit verb
    // "setexchcaptions"; a dialog without such labels ignores it).
    void exchangechanged(cvu::cv* unit) override {
        if (unit) cvu::cmd(unit, "setexchcaptions");
    }
};

struct installer {
    queueservice service;
    installer() noexcept { svc::install(&service); }
    ~installer() { svc::install(static_cast<svcquery*>(nullptr)); }
} install;

}  // namespace
