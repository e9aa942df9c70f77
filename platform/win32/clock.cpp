/*
 * Answers time queries from a monotonic and a wall clock. Each has an atomic function pointer that
 * replaces it when set; while the pointer is null, the system clock is read.
 */
#include "win32/clock.h"

#include <atomic>
#include <sys/time.h>

namespace win32 {
namespace {

std::atomic<usec_source> g_mono{nullptr};
std::atomic<usec_source> g_wall{nullptr};

std::int64_t real_mono() noexcept {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

std::int64_t real_wall() noexcept {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

std::int64_t wall_usec() noexcept {
    usec_source fn = g_wall.load(std::memory_order_relaxed);
    return fn ? fn() : real_wall();
}

}  // namespace

std::int64_t monotonic_usec() noexcept {
    usec_source fn = g_mono.load(std::memory_order_relaxed);
    return fn ? fn() : real_mono();
}

std::uint32_t tickcount() noexcept {
    // Wraps to 0 after 2^32 ms, about 49.7 days, so differences need unsigned subtraction.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(monotonic_usec() / 1000));
}

std::time_t unixtime() noexcept {
    std::int64_t us = wall_usec();
    return static_cast<std::time_t>(us >= 0 ? us / 1000000 : -((-us + 999999) / 1000000));
}

void wallclock(std::time_t* seconds, int* usec) noexcept {
    std::int64_t us = wall_usec();
    // Rounds towards minus infinity to keep the microseconds in 0..999999: us = -1 gives s = -1
    // and usec 999999.
    std::int64_t s = us >= 0 ? us / 1000000 : -((-us + 999999) / 1000000);
    if (seconds) *seconds = static_cast<std::time_t>(s);
    if (usec) *usec = static_cast<int>(us - s * 1000000);
}

void set_monotonic_source(usec_source fn) noexcept { g_mono.store(fn); }
void set_wallclock_source(usec_source fn) noexcept { g_wall.store(fn); }

}  // namespace win32
