#pragma once
// Watching the window core from outside (the test kit's transcript): an
// observer hears of every dialog built from a template (its controls
// made, before OnInitDialog), every window that dies, and every text a program sets on
// a window (WM_SETTEXT, as asked, before the window handles it).
#include "win32/types.h"

namespace mx {

struct window_observer {
    void (*dialog_created)(int template_id, HWND w) = nullptr;
    void (*destroyed)(HWND w) = nullptr;  // the record still exists
    void (*text_set)(HWND w, const char* text) = nullptr;
};

// Null removes the observer; the observer is copied.
void set_window_observer(const window_observer* o) noexcept;

// Called by the core.
void observe_dialog_created(int template_id, HWND w) noexcept;
void observe_destroyed(HWND w) noexcept;
void observe_text(HWND w, const char* text) noexcept;

}  // namespace mx
