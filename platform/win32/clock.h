#pragma once
// The one source of "now" for the libraries and the client: a monotonic
// clock in microseconds (for differences only), the 32-bit millisecond tick
// count and the wall-clock time. Tests can replace either clock.
#include <cstdint>
#include <ctime>

namespace win32 {

// Microseconds of CLOCK_MONOTONIC (or of the test clock).
std::int64_t monotonic_usec() noexcept;
// Milliseconds of the monotonic clock cut to 32 bits (GetTickCount).
std::uint32_t tickcount() noexcept;
// Seconds since the epoch, as time(nullptr) (or of the test clock).
std::time_t unixtime() noexcept;
// Wall-clock time with microseconds: seconds since the epoch and the
// microseconds within that second.
void wallclock(std::time_t* seconds, int* usec) noexcept;

// Test hooks: a function answering the monotonic microseconds, and one
// answering the wall-clock time in microseconds since the epoch. A null
// function restores the real clock.
using usec_source = std::int64_t (*)();
void set_monotonic_source(usec_source fn) noexcept;
void set_wallclock_source(usec_source fn) noexcept;

}  // namespace win32
