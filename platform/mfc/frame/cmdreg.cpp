// The registered commands: the list and its part of the route.
#include "mfc/frame/cmdreg.h"

namespace mx {

namespace {
// Constant initialisation sets this before any constructor runs, so no entry registered at
// start-up is lost.
constinit const cmdreg* head = nullptr;
}  // namespace

cmdreg::cmdreg(UINT id, runfn run, updatefn update) noexcept
    : id_(id), run_(run), update_(update), next_(head) {
    // New entries go in front, so find returns the latest of several with the same id.
    head = this;
}

const cmdreg* cmdreg::find(UINT id) noexcept {
    for (const cmdreg* e = head; e; e = e->next_)
        if (e->id_ == id) return e;
    return nullptr;
}

BOOL cmd_registered(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
    const cmdreg* e = cmdreg::find(id);
    if (!e) return FALSE;
    if (code == CN_UPDATE_COMMAND_UI) {
        if (!e->update_ || !extra) return FALSE;
        e->update_(static_cast<CCmdUI*>(extra));
        return TRUE;
    }
    if (code != CN_COMMAND || !e->run_) return FALSE;
    // A caller passing info only learns that a handler exists; the command is not run.
    if (!info) e->run_();
    return TRUE;
}

}  // namespace mx
