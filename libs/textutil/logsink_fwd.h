#pragma once
// Forward declaration of the log sink base clxl::cbase (textutil/logsink.h),
// for headers that only pass a sink along by pointer. Include this instead
// of reopening namespace clxl; a file that calls a sink includes logsink.h.

namespace clxl {
class cbase;
}  // namespace clxl
