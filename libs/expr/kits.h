#pragma once
// The library's kits: the top directories hung into the root's slots 2-7
// ("evk-core", "evk-ctrl", "evk-math", "evk-stdio", "evk-swatch",
// "evk-string"), and the state the kits keep for the whole run.
#include <cstdio>

#include "expr/kit.h"
#include "streams/swatch.h"

namespace cev {

extern kitdir_t kittopcore;    // "DL-evkcore"
extern kitdir_t kittopctrl;    // unnamed
extern kitdir_t kittopmath;    // "DL-evkmath"
extern kitdir_t kittopstdio;   // "DL-evkstdio"
extern kitdir_t kittopswatch;  // "DL-evkswatch"
extern kitdir_t kittopstring;  // "dir-evkstring"

// The 200 stopwatches of "evk-swatch", shared by all programs.
inline constexpr int kStopwatches = 200;
extern swatch stopwatches[kStopwatches];

// Streams that "fopen" opened and that are still open; "fclose", "fseek",
// "ftell", "freadline" and "fprintf" accept only these and the three
// standard streams.
int kitstreamknown(std::FILE* f) noexcept;
// Test hook: closes every stream "fopen" left open; the number closed.
int kitstreamreset() noexcept;

// Deepest nesting of "eval" inside "eval".
inline constexpr int kEvalDepth = 32;
// The value "eval" gives when the text cannot be compiled or run.
inline constexpr int kEvalFailed = -823939;

}  // namespace cev
