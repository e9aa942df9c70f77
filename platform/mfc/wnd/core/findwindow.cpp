// FindWindowA over the stand-ins and the top-level windows of the table,
// and the small window calls a caller makes on what it found.
#include <QWidget>

#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/winmsg.h"
#include "win32/path.h"
#include "win32/standin.h"
#include "win32/ui.h"

HWND FindWindowA(LPCSTR wndclass, LPCSTR title) {
    if (wndclass && !title)
        if (HWND s = win32::standin_find(wndclass)) return s;
    for (HWND w : mx::table_all()) {
        const mx::window_record* r = mx::table_get(w);
        if (!r || r->parent) continue;
        if (wndclass && !win32::name_ieq(r->wndclass.c_str(), wndclass)) continue;
        // The title must match exactly, case included, while the class above is compared through
        // name_ieq.
        if (title) {
            char text[512];
            if (GetWindowTextA(w, text, sizeof text) < 0 || std::string(text) != title) continue;
        }
        return w;
    }
    return nullptr;
}

BOOL UpdateWindow(HWND w) {
    if (win32::standin_is(w)) return TRUE;
    const mx::window_record* r = mx::table_get(w);
    if (!r) return FALSE;
    // repaint() paints before it returns, where update() would only queue a paint. A record
    // without a widget still counts as success.
    if (r->widget) r->widget->repaint();
    return TRUE;
}

BOOL SetForegroundWindow(HWND w) {
    if (win32::standin_is(w)) return TRUE;
    const mx::window_record* r = mx::table_get(w);
    if (!r) return FALSE;
    if (r->widget) {
        // Both calls act on the top-level window around the widget, so a child's handle brings its
        // whole window forward.
        r->widget->window()->raise();
        r->widget->window()->activateWindow();
    }
    return TRUE;
}

BOOL BringWindowToTop(HWND w) {
    if (win32::standin_is(w)) return TRUE;
    const mx::window_record* r = mx::table_get(w);
    if (!r) return FALSE;
    // Changes the stacking order only; activation is left to SetForegroundWindow.
    if (r->widget) r->widget->window()->raise();
    return TRUE;
}
