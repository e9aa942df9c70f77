// Visual managers: the chosen class and the Office 2007 style, stored.
#include "mfc/frame/visualmgr.h"

#include <memory>

#include "mfc/wnd/qtbridge.h"

// Keeps one process-wide manager object and one Office 2007 style behind static methods.
// SetDefaultManager builds the manager from a runtime class, GetInstance hands it out, and reset
// drops the stored choices. Storing a manager or a style repaints nothing; RedrawAll is a separate
// call.
IMPLEMENT_DYNCREATE(CMFCVisualManager, CObject)
IMPLEMENT_DYNCREATE(CMFCVisualManagerOfficeXP, CMFCVisualManager)
IMPLEMENT_DYNCREATE(CMFCVisualManagerWindows, CMFCVisualManagerOfficeXP)
IMPLEMENT_DYNCREATE(CMFCVisualManagerOffice2003, CMFCVisualManagerOfficeXP)
IMPLEMENT_DYNCREATE(CMFCVisualManagerVS2005, CMFCVisualManagerOffice2003)
IMPLEMENT_DYNCREATE(CMFCVisualManagerVS2008, CMFCVisualManagerVS2005)
IMPLEMENT_DYNCREATE(CMFCVisualManagerOffice2007, CMFCVisualManagerOffice2003)
IMPLEMENT_DYNCREATE(CMFCVisualManagerWindows7, CMFCVisualManagerWindows)

BOOL CMFCVisualManagerWindows::m_b3DTabsXPTheme = FALSE;

namespace {
std::unique_ptr<CMFCVisualManager> g_manager;
CMFCVisualManagerOffice2007::Style g_style = CMFCVisualManagerOffice2007::Office2007_LunaBlue;
}  // namespace

void CMFCVisualManager::SetDefaultManager(const CRuntimeClass* cls) {
    if (!cls || !cls->IsDerivedFrom(RUNTIME_CLASS(CMFCVisualManager))) return;
    CObject* obj = cls->CreateObject();
    auto* m = dynamic_cast<CMFCVisualManager*>(obj);
    // A null obj also ends here, and deleting null does nothing, so a failed creation leaves the
    // current manager in place.
    if (!m) {
        delete obj;
        return;
    }
    // Deletes the previous manager, so a pointer taken from GetInstance earlier must not be used
    // after this.
    g_manager.reset(m);
}

CMFCVisualManager* CMFCVisualManager::GetInstance() {
    if (!g_manager) g_manager = std::make_unique<CMFCVisualManager>();
    return g_manager.get();
}

void CMFCVisualManager::RedrawAll() {
    // update() only queues a paint; the drawing happens later, in the event loop.
    for (HWND w : mx::table_all())
        if (mx::window_record* r = mx::table_get(w))
            if (r->widget && r->widget->isWindow()) r->widget->update();
}

void CMFCVisualManager::reset() {
    g_manager.reset();
    g_style = CMFCVisualManagerOffice2007::Office2007_LunaBlue;
    CMFCVisualManagerWindows::m_b3DTabsXPTheme = FALSE;
}

BOOL CMFCVisualManagerOffice2007::SetStyle(Style style, LPCSTR) {
    g_style = style;
    return TRUE;
}

CMFCVisualManagerOffice2007::Style CMFCVisualManagerOffice2007::GetStyle() noexcept { return g_style; }
