#pragma once
// The stopwatch: millisecond tick counts (win32::tickcount) and intervals.
// Intervals are differences of 32-bit ticks, right across a wrap of the
// counter as long as the interval is shorter than about 24 days.
#include <cstdint>

struct swatch {
    int spare0 = 0;
    int start = 0;
    int spare1 = 0;
    int stop = 0;
};

int swstart(swatch* sw) noexcept;        // start := now; 0
int swpause(swatch* sw) noexcept;        // stop := now; 0
int swmilli(const swatch* sw) noexcept;  // stop - start
int swmicro(const swatch* sw) noexcept;  // (stop - start) * 1000, wrapping
int swdelta(const swatch* sw) noexcept;  // (stop - start) / 1000
