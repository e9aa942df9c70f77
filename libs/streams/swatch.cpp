// The stopwatch.
#include "streams/swatch.h"

#include "win32/clock.h"

namespace {
std::uint32_t span(const swatch* sw) noexcept {
    return static_cast<std::uint32_t>(sw->stop) - static_cast<std::uint32_t>(sw->start);
}
}  // namespace

int swstart(swatch* sw) noexcept {
    if (!sw) return -1;
    sw->start = static_cast<int>(win32::tickcount());
    sw->spare0 = 0;
    return 0;
}

int swpause(swatch* sw) noexcept {
    if (!sw) return -1;
    sw->stop = static_cast<int>(win32::tickcount());
    sw->spare1 = 0;
    return 0;
}

int swmilli(const swatch* sw) noexcept { return sw ? static_cast<int>(span(sw)) : 0; }

// Computed in unsigned 32-bit arithmetic: wraps like a 32-bit product instead
// of overflowing a signed int after about 35 minutes.
int swmicro(const swatch* sw) noexcept { return sw ? static_cast<int>(span(sw) * 1000u) : 0; }

int swdelta(const swatch* sw) noexcept { return sw ? swmilli(sw) / 1000 : 0; }
