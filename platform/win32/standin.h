#pragma once
// Stand-in top-level windows: a layer that stands in for another running
// application (the office engine) registers that application's main window
// class, so that FindWindowA finds it, IsWindow answers TRUE and
// ShowWindow shows or hides the application through the callback. A
// stand-in has no widget. Its handle has generation 0, which no window of
// the window table ever has, so the two never name the same thing.
#include "win32/types.h"

namespace win32 {

using standin_show_fn = void (*)(bool visible);

// A new stand-in of the class; null when 4,096 are registered.
HWND standin_add(const char* wndclass, standin_show_fn show) noexcept;
// Forgets the stand-in; its handle then names nothing.
void standin_remove(HWND w) noexcept;
// The newest stand-in of a class (ASCII case ignored), or null.
HWND standin_find(const char* wndclass) noexcept;
bool standin_is(HWND w) noexcept;
// Calls the stand-in's callback; false for a handle that is none.
bool standin_show(HWND w, bool visible) noexcept;

}  // namespace win32
