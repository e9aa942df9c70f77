/*
 * Formats log lines into a fixed buffer, cutting longer ones, and passes them to an atomically
 * stored hook that may change while threads log.
 */
#include "win32/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace win32 {
namespace {
std::atomic<log_hook> g_hook{nullptr};
}

void set_log_hook(log_hook fn) noexcept { g_hook.store(fn); }

void logf(const char* fmt, ...) noexcept {
    log_hook fn = g_hook.load();
    if (!fn || !fmt) return;
    char line[2000];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(line, sizeof line, fmt, ap);
    va_end(ap);
    fn(line);
}

}  // namespace win32
