#pragma once
// The platform layer's wall clock (win32::set_wallclock_source) pointed at a
// test's own source for the life of the object, then back at the system
// clock. Header only: a suite that uses it links plat_win32.
#include "win32/clock.h"

namespace mxtest {

class WallClock {
public:
    explicit WallClock(win32::usec_source now) { win32::set_wallclock_source(now); }
    ~WallClock() { win32::set_wallclock_source(nullptr); }
    WallClock(const WallClock&) = delete;
    WallClock& operator=(const WallClock&) = delete;
};

}  // namespace mxtest
