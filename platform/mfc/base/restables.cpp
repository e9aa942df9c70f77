// Lookups of dialog templates and assets over the registered resource sets.
#include "mfc/base/restables.h"

#include <algorithm>

#include "mfc/base/resources.h"

namespace mx {
namespace {

bool same_nocase(const char* a, const char* b) noexcept {
    // A null text equals nothing, not even another null.
    if (!a || !b) return false;
    for (; *a && *b; ++a, ++b) {
        char ca = *a, cb = *b;
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<char>(cb - 'A' + 'a');
        if (ca != cb) return false;
    }
    return *a == *b;
}

constexpr std::size_t kMaxSets = 16;

}  // namespace

const dlg_template* find_dialog(int id) noexcept {
    const resource_set* sets[kMaxSets];
    // The count covers all registered sets, but at most 16 pointers are stored; with 18 sets the
    // loop must still stop at 16.
    std::size_t n = std::min(resource_sets(sets, kMaxSets), kMaxSets);
    for (std::size_t i = 0; i < n; ++i) {
        const dlg_template* b = sets[i]->dialogs;
        const dlg_template* e = b + sets[i]->dialog_count;
        // A set may come without dialogs, leaving this table null.
        if (!b) continue;
        const dlg_template* it =
            std::lower_bound(b, e, id, [](const dlg_template& t, int v) { return t.id < v; });
        // The search gives the first id not below the wanted one: looking for 105 among 100 and
        // 110 lands on 110, which must not be returned.
        if (it != e && it->id == id) return it;
    }
    return nullptr;
}

const asset_res* find_asset(const char* type, int id, const char* name) noexcept {
    const resource_set* sets[kMaxSets];
    std::size_t n = std::min(resource_sets(sets, kMaxSets), kMaxSets);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < sets[i]->asset_count; ++k) {
            const asset_res& a = sets[i]->assets[k];
            // A null type accepts assets of every type.
            if (type && !same_nocase(a.type, type)) continue;
            // A given name takes precedence and id is then ignored. Without one, named assets are
            // passed over, so their placeholder id of 0 never matches.
            if (name ? (a.name && same_nocase(a.name, name)) : (!a.name && a.id == id)) return &a;
        }
    }
    return nullptr;
}

std::size_t dialog_templates(const dlg_template** out, std::size_t max) noexcept {
    const resource_set* sets[kMaxSets];
    std::size_t n = std::min(resource_sets(sets, kMaxSets), kMaxSets);
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < sets[i]->dialog_count; ++k) {
            // A null out or a full array only stops the storing, so a caller can learn the total
            // first and then fetch.
            if (out && count < max) out[count] = &sets[i]->dialogs[k];
            ++count;
        }
    return count;
}

}  // namespace mx
