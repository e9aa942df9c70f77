#pragma once
// PRIVATE to the platform targets and the test kit: the drag in progress
// inside COleDataSource::DoDragDrop. User simulation drives it through the
// same steps a real drop over our windows takes.
#include "mfc/wnd/afxole.h"

namespace mx {

// A DoDragDrop is running.
bool drag_active() noexcept;
// The mouse button that started it: MK_LBUTTON, MK_RBUTTON or MK_MBUTTON.
DWORD drag_button() noexcept;
// The pointer is over window w at its client point with key state keys:
// leaves the target entered before when another one is under it, enters
// the target registered at w or its nearest ancestor and asks it. Answers
// that target's effect; none over a window without one, a dead window or
// when no drag runs.
DROPEFFECT drag_hover(HWND w, POINT client, DWORD keys);
// Ends the drag: a drop at the last point (button released) or a cancel
// (Escape). Nothing when no drag runs.
void drag_finish(bool drop);

}  // namespace mx
