/*
 * Passes window creation, destruction and text changes on to one optional set of callbacks. One
 * flag is shared by the three paths, so whatever a running callback triggers is dropped, not
 * queued.
 */
#include "mfc/wnd/observe.h"

namespace mx {
namespace {
window_observer g_observer;
bool g_inside = false;  // an observer that sets texts itself is not re-entered
}  // namespace

// Null puts back an empty observer, which turns reporting off.
void set_window_observer(const window_observer* o) noexcept { g_observer = o ? *o : window_observer{}; }

void observe_dialog_created(int template_id, HWND w) noexcept {
    if (!g_observer.dialog_created || g_inside) return;
    g_inside = true;
    g_observer.dialog_created(template_id, w);
    g_inside = false;
}
void observe_destroyed(HWND w) noexcept {
    if (!g_observer.destroyed || g_inside) return;
    g_inside = true;
    g_observer.destroyed(w);
    g_inside = false;
}
void observe_text(HWND w, const char* text) noexcept {
    if (!g_observer.text_set || g_inside) return;
    g_inside = true;
    g_observer.text_set(w, text ? text : "");
    g_inside = false;
}

}  // namespace mx
