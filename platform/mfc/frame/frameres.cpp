// Lookups of menus, accelerators and ribbons over the registered sets.
#include "mfc/frame/frameres.h"

#include <strings.h>

#include "mfc/base/resources.h"

namespace mx {
namespace {
// Finds menus, accelerator tables and ribbons by walking the registered resource sets in order.
// Each lookup passes search a function that scans one set's table, and the first non-null answer
// ends the walk, so an earlier set hides a later one with the same id. Results point into the
// registered tables, so callers must not free them.
template <class F>
auto search(F f) -> decltype(f(static_cast<const frame_resources*>(nullptr))) {
    const resource_set* sets[32];
    std::size_t n = resource_sets(sets, 32);
    // Both bounds are tested so that a count above 32 cannot run past the array.
    for (std::size_t i = 0; i < n && i < 32; ++i)
        if (sets[i]->frame)
            if (auto r = f(sets[i]->frame)) return r;
    return nullptr;
}
}  // namespace

const menu_res* find_menu(int id) noexcept {
    return search([id](const frame_resources* f) -> const menu_res* {
        for (std::size_t i = 0; i < f->menu_count; ++i)
            if (f->menus[i].id == id) return &f->menus[i];
        return nullptr;
    });
}
const menu_res* find_menu(const char* name) noexcept {
    // strcasecmp needs two real strings, so a null name is turned away here and unnamed menus are
    // skipped in the scan.
    if (!name) return nullptr;
    return search([name](const frame_resources* f) -> const menu_res* {
        for (std::size_t i = 0; i < f->menu_count; ++i)
            if (f->menus[i].name && strcasecmp(f->menus[i].name, name) == 0) return &f->menus[i];
        return nullptr;
    });
}
const accel_table_res* find_accelerators(int id) noexcept {
    return search([id](const frame_resources* f) -> const accel_table_res* {
        for (std::size_t i = 0; i < f->accel_count; ++i)
            if (f->accels[i].id == id) return &f->accels[i];
        return nullptr;
    });
}
const ribbon_res* find_ribbon(int id) noexcept {
    return search([id](const frame_resources* f) -> const ribbon_res* {
        for (std::size_t i = 0; i < f->ribbon_count; ++i)
            if (f->ribbons[i].id == id) return &f->ribbons[i];
        return nullptr;
    });
}

}  // namespace mx
