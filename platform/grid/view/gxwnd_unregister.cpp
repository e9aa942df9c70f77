// CGXGridWnd: taking a registered cell control out again.
#include "grid/view/gxwnd.h"

BOOL CGXGridWnd::UnregisterControl(WORD id) {
    auto it = controls_.find(id);
    if (it == controls_.end()) return FALSE;
    const registered r = it->second;
    controls_.erase(it);
    if (r.owned) delete r.ctl;
    Redraw(GX_INVALIDATE);
    return TRUE;
}

BOOL CGXGridWnd::IsControlRegistered(WORD id) const { return controls_.count(id) ? TRUE : FALSE; }
