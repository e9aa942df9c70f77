// CToolTipCtrl over the widgets' own tooltips.
#include "mfc/wnd/tooltipctrl.h"

#include <QWidget>

#include "mfc/wnd/qtbridge.h"

// Only remembers the parent's handle; AddTool refuses every window until this has succeeded.
BOOL CToolTipCtrl::Create(CWnd* parent, DWORD) {
    if (!parent || !parent->GetSafeHwnd()) return FALSE;
    parent_ = parent->GetSafeHwnd();
    return TRUE;
}

void CToolTipCtrl::apply(HWND tool, const std::string& text) const {
    mx::window_record* r = mx::table_get(tool);
    // While inactive the widget gets an empty tooltip, which shows nothing; the text itself stays
    // in tools_ for Activate to put back.
    if (r && r->widget) r->widget->setToolTip(active_ ? QString::fromUtf8(text.c_str()) : QString());
}

void CToolTipCtrl::Activate(BOOL active) {
    active_ = active ? TRUE : FALSE;
    for (auto it = tools_.begin(); it != tools_.end();) {
        // Tools whose windows have died are dropped here, at each switch on or off.
        if (!::IsWindow(it->first)) {
            it = tools_.erase(it);
            continue;
        }
        apply(it->first, it->second);
        ++it;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* window, LPCSTR text) {
    if (!parent_ || !window || !window->GetSafeHwnd()) return FALSE;
    const HWND w = window->GetSafeHwnd();
    // Adding the same window again replaces its text.
    tools_[w] = text ? text : "";
    apply(w, tools_[w]);
    return TRUE;
}

void CToolTipCtrl::GetText(CString& text, CWnd* window) const {
    text = "";
    if (!window) return;
    const auto it = tools_.find(window->GetSafeHwnd());
    // An unknown or destroyed window leaves the text empty.
    if (it != tools_.end() && ::IsWindow(it->first)) text = it->second.c_str();
}
