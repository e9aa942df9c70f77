#pragma once
// The debug log's process-wide state, shared by its source files.
#include <cstddef>
#include <cstdint>

namespace tu::dlogstate {

constexpr int kWork = 20000;  // line and format work buffers
constexpr int kArgMax = 199;  // longest target or template
constexpr int kPool = 20000;  // text pool

struct Settings {
    int on = 0;
    int depth = 0;
    char target[kArgMax + 1] = "";
    char tmpl[kArgMax + 1] = "u_il_oN";
    char lineend[3] = "\n";
    bool markset = false;
    std::int64_t mark = 0;  // microseconds of the last time field
    int poolpos = 0;
    std::uintptr_t stacklo = 0;  // 0: unset
    std::uintptr_t stackhi = 0;
};

// Constant-initialised, so that the test of the switch in every trace call
// is one load and nothing runs before main.
extern constinit Settings g_settings;
inline Settings& settings() noexcept { return g_settings; }
char* pool() noexcept;

// Records a stack position for dlogstack.
void note_stack(std::uintptr_t at) noexcept;

// Writes n bytes to the current target: standard output or error through
// stdio, a file opened for this write only. Failures drop the bytes.
void emit(const char* bytes, std::size_t n) noexcept;

}  // namespace tu::dlogstate
