#pragma once
// PRIVATE to plat_mfc: painting on request.
#include "win32/types.h"

namespace mx {

// Paints the window and its children now and returns after the paint.
// Redraw switched off (SetRedraw(FALSE)) on the window or an ancestor does
// not stop it: the flag stops paints from invalidation and the loop only.
// A window under LockWindowUpdate stays unpainted.
void paint_now(HWND w);

}  // namespace mx
