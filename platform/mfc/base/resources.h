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

struct dlg_template;
struct asset_res;
struct frame_resources;

struct resource_set {
    const char* name;
    const string_res* strings;  // sorted by id
    std::size_t string_count;
    const dlg_template* dialogs = nullptr;  // sorted by id
    std::size_t dialog_count = 0;
    const asset_res* assets = nullptr;
    std::size_t asset_count = 0;
    const frame_resources* frame = nullptr;  // menus, accelerators, ribbons (mfc/frame/frameres.h)
};

// The registered sets, in registration order.
std::size_t resource_sets(const resource_set** out, std::size_t max) noexcept;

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
