#pragma once
// Start and end of the grid kit in a program.
#include "grid/core/gxdefs.h"

// Initialises the kit once (registers the grid window class "GXWND" when
// the view layer is linked). Safe to call more than once.
void GXInit();
// Records that worksheet functions were asked for; the formula engine that
// serves them comes with the worksheet grids.
void GXEnableWorksheetFunctions();
// The termination hook: the kit forgets its start-up state.
void GXTerminate();

namespace gx {
bool initialised() noexcept;
bool worksheet_functions_enabled() noexcept;
// The view layer's part of GXInit (set by plat_grid; no Qt here).
void set_init_hook(void (*hook)()) noexcept;
}  // namespace gx
