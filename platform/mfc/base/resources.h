#pragma once
// Resource sets: constant tables that the resource generator writes per set
// ("common", "client", "notifier"). A program registers its sets at
// start-up; lookups search them in registration order.
#include <cstddef>

#include "win32/types.h"

namespace mx {

struct string_res {
    UINT id;
    const char* text;  // UTF-8 or single-byte bytes, as written in the source
};

struct resource_set {
    const char* name;
    const string_res* strings;  // sorted by id
    std::size_t string_count;
};

// Adds a set (kept by pointer; sets are static tables). Adding the same set
// twice has no effect.
void add_resource_set(const resource_set* set) noexcept;
// Forgets every set (for tests).
void reset_resource_sets() noexcept;
// The text of string id, or null.
const char* find_string(UINT id) noexcept;

}  // namespace mx

// Copies string id into buf (size characters with the terminator) and
// answers the characters copied; 0 when missing or when buf is unusable.
int LoadStringA(HINSTANCE module, UINT id, LPSTR buf, int size) noexcept;
inline int LoadString(HINSTANCE m, UINT id, LPSTR b, int n) noexcept { return LoadStringA(m, id, b, n); }
