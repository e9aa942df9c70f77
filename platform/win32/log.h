#pragma once
// Log lines of the platform layer. The client connects the hook to its debug
// log at start-up; without a hook the lines are dropped.
namespace win32 {

using log_hook = void (*)(const char* line);
// Sets the hook (null: drop lines). Also the reset for tests.
void set_log_hook(log_hook fn) noexcept;
// Formats one line (at most 1999 characters) and hands it to the hook.
void logf(const char* fmt, ...) noexcept __attribute__((format(printf, 1, 2)));

}  // namespace win32
