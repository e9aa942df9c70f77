// Depth-first walk of key-value node lists with a three-phase callback.
#include "values/kvnode.h"

namespace ckv {

// Visits a list completely before going deeper: phase 0, phase 1 for the nodes, phase 2, then the
// children of live directories. A callback result other than k ends the loops, but phase 2 still
// runs and its result decides whether to descend.
int nkwalk(const nk_t* f, int n, int d, int m, nkwalk_cb c, void* u, int k) noexcept {
    if (!c) return k;
    int v = c(u, f, d, 0, k);
    const nk_t* node = f;
    for (int i = 0; i < n && v == k && node; ++i, node = node->next()) v = c(u, node, d, 1, v);
    v = c(u, f, d, 2, v);
    // A negative m sets no depth limit; with m 1 and d 0 only the first list is visited.
    if (m >= 0 && d + 1 >= m) return v;
    node = f;
    for (int i = 0; i < n && v == k && node; ++i, node = node->next()) {
        if ((node->fl & (NKF_LIVE | NKF_DIR)) != (NKF_LIVE | NKF_DIR)) continue;
        const nk_dir* dir = reinterpret_cast<const nk_dir*>(node);
        v = nkwalk(dir->child, dir->count, d + 1, m, c, u, v);
    }
    return v;
}

}  // namespace ckv
