#pragma once
// eesvc (Expression Explorer service): this subsystem's implementation of
// the core's explorer service (core/svc/svcexplorer.h), installed by a
// static object of the library, so that the report viewer's "Report Data
// Descriptions" runs the Expression Explorer (ceedlg) in the program.
#include "core/svc/svcexplorer.h"

namespace udexpr {
// The installed service object (tests put it back after a fake).
svcexplorer& explorerservice() noexcept;
}  // namespace udexpr
